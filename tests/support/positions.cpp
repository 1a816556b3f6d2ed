/*
 * Builds test positions straight into a GameState and keeps the matching Scene in step: each
 * helper writes the record and its look together, and scene_for decides which scene that is.
 * clear_position has to come first, as in BoardPosition's constructor, because the other helpers
 * only add pieces, strengths and visibility. occupancy_problems checks the occupant lists against
 * the pieces' places. BoardPosition sets up the instance, traces and clock for a test and puts the
 * traces flag and clock back afterwards.
 */
#include "tests/support/positions.h"

#include <set>

#include "app/trace.h"
#include "rules/board.h"
#include "rules/setup.h"
#include "scene/arrange.h"
#include "scene/layout.h"
#include "tests/support/fake_clock.h"

Scene& scene_for(GameState& g) {
    // A record that is no instance's (a copy a test made) gets a scene of
    // its own that nothing looks at.
    static Scene unseen;
    // The match is by address, so a copy of the active game gets unseen even when its contents are
    // equal.
    return &g == &instance().game ? instance().scene() : unseen;
}

void clear_position(GameState& g) {
    Scene& s = scene_for(g);
    init_board(g);
    for (int i = 0; i < PIECE_COUNT; ++i) {
        Piece& p = g.pieces[i];
        GameObject& look = s.pieces[i];
        init_piece_visuals(look);
        // Index and side are written to both the record and the look so the two agree from the
        // start.
        p.index = look.index = i;
        p.side = look.side = piece_side(i);
        p.value = look.value = 0;
        p.place = -1;
        p.opponent = -1;
        look.visible = 1;
        look.key_count = 0;
    }
    for (Region& r : g.regions) clear_region(r);
    for (uint8_t& o : s.opened) o = 0;
    layout_cards(s);
    for (Card& c : g.cards) c.used = 0;
    for (CardLook& c : s.cards) {
        c.key_count = 0;
        c.target.brightness = 1;
    }
    // Every piece stands face up here, as the facts say.
    show_all_pieces(g);
    g.phase = PHASE_TURN;
    g.current_side = 0;
    g.intercept_piece = -1;
    g.region_card_pending = 0;
    g.first_fight = 1;
    g.attacker = g.defender = g.battle_region = -1;
    g.fighter_side0 = g.fighter_side1 = -1;
    g.side_choice[0] = g.side_choice[1] = -1;
    g.kept_card[0] = g.kept_card[1] = -1;
}

void set_seen_by_opponent(GameState& g, int piece, bool seen) {
    scene_for(g).pieces[piece].target.flip = seen ? 0 : 180;
    if (seen) show_to_opponent(g, piece);
    else hide_from_opponent(g, piece);
}

void put_pieces(GameState& g, int region, std::initializer_list<int> pieces) {
    Region& r = g.regions[region];
    Scene& s = scene_for(g);
    for (int piece : pieces) {
        insert_occupant(r, piece, r.count);
        g.pieces[piece].place = region;
        GameObject& look = s.pieces[piece];
        set_target_xy(look, s.regions[region].target.x, s.regions[region].target.y);
        look.key_count = 0;
    }
}

void set_strength(GameState& g, std::initializer_list<std::pair<int, int>> piece_values) {
    for (const auto& pv : piece_values) g.pieces[pv.first].value = scene_for(g).pieces[pv.first].value = pv.second;
}

std::string occupancy_problems(const GameState& g) {
    std::string problems;
    std::set<int> listed;
    for (int r = 0; r < REGION_COUNT; ++r) {
        const Region& region = g.regions[r];
        // With a count out of range the list cannot be read, so that region's occupants are not
        // checked at all.
        if (region.count < 0 || region.count > MAX_OCCUPANTS) {
            problems += "region " + std::to_string(r) + " count " + std::to_string(region.count) + "; ";
            continue;
        }
        for (int i = 0; i < region.count; ++i) {
            const int p = region.occupants[i];
            // The set insert fails for a piece listed before, which catches a piece in two lists
            // or twice in one; the place check catches a list that disagrees with the piece.
            if (p < 0 || p >= PIECE_COUNT || !listed.insert(p).second || g.pieces[p].place != r)
                problems += "region " + std::to_string(r) + " lists piece " + std::to_string(p) + "; ";
        }
    }
    // Second pass: every piece on the board must have turned up in some list, while pieces at -1
    // need none.
    for (int p = 0; p < PIECE_COUNT; ++p)
        if (g.pieces[p].place != -1 && !listed.count(p))
            problems += "piece " + std::to_string(p) + " missing from region " + std::to_string(g.pieces[p].place) + "; ";
    return problems;
}

// Members are built in declaration order, so g and s bind to inst and active_ makes inst active
// before the body runs; scene_for and clear_position therefore act on inst's game and scene.
BoardPosition::BoardPosition() : g(inst.game), s(inst.scene()), active_(inst), traces_were_on_(traces_enabled) {
    traces_enabled = false;
    set_clock_ms(0);
    inst.send_line = [this](const char* line) {
        sent += line;
        sent += '\n';
        return true;
    };
    // The side is set before clear_position because its card layout reads local_side.
    play_as(0);
    clear_position(g);
}

BoardPosition::~BoardPosition() {
    traces_enabled = traces_were_on_;
    restore_clock();
}

void BoardPosition::play_as(int side) {
    inst.local_side = side;
    inst.remote_side = 1 - side;
}

void attacker_falls(GameState& g) {
    put_pieces(g, 13, {1});
    put_pieces(g, 10, {17});
    put_pieces(g, 0, {9});
    put_pieces(g, 15, {3});
    set_strength(g, {{1, 1}, {17, 6}});
}

void guard_and_jumper(GameState& g) {
    put_pieces(g, 4, {12});
    put_pieces(g, 7, {1});
    put_pieces(g, 0, {9});
    put_pieces(g, 15, {3});
}

void show_at(SceneObject& obj, int left, int right, int top, int bottom, int depth) {
    obj.drawn = 1;
    obj.visible = 1;
    obj.screen_rect[0] = left;
    obj.screen_rect[1] = right;
    obj.screen_rect[2] = top;
    obj.screen_rect[3] = bottom;
    obj.depth = depth;
}
