#include "rules/setup.h"

#include <utility>

#include "app/instance.h"
#include "app/random.h"
#include "app/trace.h"
#include "rules/board.h"
#include "rules/combat.h"
#include "rules/game_events.h"
#include "rules/roles.h"
#include "rules/scene_reports.h"
#include "rules/turns.h"

namespace {

constexpr int HOME_QUOTA = 4;

int first_piece(int side) { return side * SIDE_PIECES; }
int home_region(int side) { return side == 1 ? SIDE1_HOME : SIDE0_HOME; }

// Pieces back to their sides and home places; the occupant lists are left
// alone (nothing of this is drawn before a game starts).
void reset_pieces(GameState& g) {
    for (int i = 0; i < PIECE_COUNT; ++i) {
        Piece& p = g.pieces[i];
        p.index = i;
        p.side = piece_side(i);
        p.place = home_region(p.side);
    }
    report_to_scene(SceneReportKind::PIECES_RESET);
}

// What the turns of the last game left: cards spent, whose turn it was,
// card 20's second move, the first strike, the record's undo flag. Play
// sets them anew; a new game starts with none of them.
void clear_turn(GameState& g) {
    for (Card& c : g.cards) c.used = 0;
    g.current_side = 0;
    g.region_card_pending = 0;
    g.first_fight = 0;
    g.undo_valid = 0;
}

// Every piece waits off the board to be placed; every region is empty.
void clear_lineup(GameState& g) {
    for (Piece& p : g.pieces) p.place = -1;
    for (Region& r : g.regions) clear_region(r);
    g.to_deploy[0] = g.to_deploy[1] = SIDE_PIECES;
}

// Whether every zone region of side holds exactly its quota.
bool deployment_complete(const GameState& g, int side) {
    for (int r = 0; r < REGION_COUNT; ++r) {
        const int quota = deployment_quota(r, side);
        if (quota > 0 && g.regions[r].count != quota) return false;
    }
    return true;
}

// The last pieces of a side go home by themselves once only the home
// region is left to fill, in an order drawn from the shared sequence.
void complete_deployment(GameState& g, int side) {
    const int home = home_region(side);
    Region& h = g.regions[home];
    if (g.to_deploy[side] != HOME_QUOTA - h.count || h.count > 2) return;
    // Each side's completion seeds the sequence afresh and leaves it as it
    // found it: the two players may complete in either order.
    const uint32_t kept = g.random_state;
    reseed_game_rng(g, 5 * side);
    for (int i = first_piece(side); i < first_piece(side) + SIDE_PIECES; ++i) {
        Piece& p = g.pieces[i];
        if (p.place != -1) continue;
        report_to_scene(SceneReportKind::PIECE_GOES_HOME_ITSELF, i);
        p.place = home;
        insert_occupant(h, i, random_below(g, h.count + 1));
        g.to_deploy[side] -= 1;
    }
    g.random_state = kept;
    report_to_scene(SceneReportKind::HOME_FILLED, home);
}

}  // namespace

void prepare_game_state(GameState& g) {
    instance().own_seed = own_random_below(1024);
    g.intercept_piece = -1;
    for (int s = 0; s < 2; ++s) g.server_wins[s] = g.server_losses[s] = 0;
}

void init_game_objects(GameState& g) {
    init_board(g);
    reset_pieces(g);
    report_to_scene(SceneReportKind::GAME_OBJECTS_SET_UP);
}

void begin_first_player_choice(GameState& g) {
    g.phase = PHASE_FIRST_PLAYER;
    report_to_scene(SceneReportKind::TOKENS_SHOWN);
    g.tokens[0] = g.tokens[1] = -1;
    // What the last game's result left: the next game sets it anew.
    g.after_ack = AFTER_ACK_FINISH_FIGHT;
    g.side_done[0] = g.side_done[1] = 0;
    refresh_turn_cursor(g);
}

bool choose_first_player(GameState& g, int who, int token) {
    if (who != 0 && who != 1) return false;
    Instance& inst = instance();
    const int local_role = role_of(inst.is_server);
    const int role = who == 1 ? local_role : 1 - local_role;
    g.tokens[role] = token;
    if (token >= 0 && token < TOKEN_COUNT) report_to_scene(SceneReportKind::TOKEN_CHOSEN, token);
    if (g.tokens[1 - role] == -1) {
        refresh_turn_cursor(g);
        return false;
    }
    const int local_token = g.tokens[local_role];
    const int remote_token = g.tokens[1 - local_role];
    int local_side = -1;
    if (local_token == BUTTON_TOKEN_SECOND && remote_token == BUTTON_TOKEN_FIRST) local_side = 1;
    else if (local_token == BUTTON_TOKEN_FIRST && remote_token == BUTTON_TOKEN_SECOND) local_side = 0;
    else if (local_token == BUTTON_TOKEN_CHANCE && remote_token == BUTTON_TOKEN_CHANCE)
        local_side = own_random_below(2);  // the server's draw decides; the client waits for "G"

    bool announce = false;
    if (local_side >= 0) {
        set_sides(g, local_side);
        announce = new_game_or_stop(g);
    } else {
        g.tokens[0] = g.tokens[1] = -1;
        report_to_scene(SceneReportKind::TOKENS_RESET);
    }
    refresh_turn_cursor(g);
    return announce;
}

bool new_game_or_stop(GameState& g) {
    if (instance().is_server) {
        g.game_seed = instance().own_seed;
        seed_random(g, g.game_seed);
        start_new_game(g);
        return true;
    }
    g.phase = PHASE_WAITING;
    return false;
}

void receive_new_game(GameState& g, int side, int seed) {
    g.game_seed = seed;
    reseed_game_rng(g, 0);
    set_sides(g, side);
    start_new_game(g);
}

void start_new_game(GameState& g) {
    // A piece still held when the last game ended (its player was holding
    // it when the peer conceded) may belong to the other side now: the
    // deployment would deploy or swap it as if it were this player's.
    instance().selected_piece = -1;
    g.phase = PHASE_DEPLOYMENT;
    init_board(g);
    reset_pieces(g);
    // Nothing of a fight of the last game reaches this one: a concession
    // may have crossed a fight's lines, leaving them applied on one screen
    // only.
    clear_fight(g);
    clear_turn(g);
    report_to_scene(SceneReportKind::NEW_GAME_SET_UP);
    clear_lineup(g);
    report_to_scene(SceneReportKind::LINEUP_SET_UP);
    hide_all_pieces(g);
    g.side_done[0] = g.side_done[1] = 0;
    refresh_turn_cursor(g);
    report_sync_point();
}

void reseed_game_rng(GameState& g, int draws) {
    seed_random(g, g.game_seed);
    for (int i = 0; i < draws; ++i) random_below(g, 10);
}

void set_sides(GameState& g, int local_side) {
    Instance& inst = instance();
    inst.local_side = local_side;
    inst.remote_side = 1 - local_side;
    g.server_side = inst.is_server ? inst.local_side : inst.remote_side;
}

void deploy_piece(GameState& g, int piece, int region, int slot) {
    Piece& p = g.pieces[piece];
    const bool from_lineup = p.place == -1;
    if (p.place >= 0 && p.place < REGION_COUNT) {
        remove_occupant(g.regions[p.place], piece);
        report_to_scene(SceneReportKind::REGION_CHANGED, p.place);
    }
    insert_occupant(g.regions[region], piece, slot);
    p.place = region;
    report_to_scene(SceneReportKind::PIECE_PLACED, piece, region);
    if (from_lineup) g.to_deploy[p.side] -= 1;
    complete_deployment(g, p.side);
}

void swap_pieces(GameState& g, int a, int b) {
    Piece& pa = g.pieces[a];
    Piece& pb = g.pieces[b];
    const int ra = pa.place;
    const int rb = pb.place;
    if (ra < 0 || ra >= REGION_COUNT || rb < 0 || rb >= REGION_COUNT) return;
    const int sa = slot_in_region(g, a);
    const int sb = slot_in_region(g, b);
    g.regions[ra].occupants[sa] = b;
    g.regions[rb].occupants[sb] = a;
    pa.place = rb;
    pb.place = ra;
    report_to_scene(SceneReportKind::PIECES_SWAPPED, a, b);
}

void update_ready_button(GameState& g, int side) {
    if (side != 0 && side != 1) return;
    report_to_scene(SceneReportKind::READY_BUTTON, side, deployment_complete(g, side) ? 1 : 0);
}

void declare_ready(GameState& g, int button) {
    if (button != BUTTON_READY_SIDE0 && button != BUTTON_READY_SIDE1) return;
    report_to_scene(SceneReportKind::READY_DECLARED, button);
    g.side_done[button - BUTTON_READY_SIDE0] = 1;
    if (g.side_done[0] && g.side_done[1]) begin_play(g);
    else refresh_turn_cursor(g);
}

void begin_play(GameState& g) {
    Instance& inst = instance();
    for (Card& c : g.cards) c.used = 0;
    report_to_scene(SceneReportKind::CARDS_DEALT);
    g.region_card_pending = 0;
    g.current_side = 1;
    reseed_game_rng(g, 10);
    inst.snapshots[0].undo_valid = 0;
    inst.snapshots[1].undo_valid = 0;
    g.undo_valid = 1;
    end_turn(g);  // hands the first move to side 0 and takes its first snapshot
    report_to_scene(SceneReportKind::PLAY_BEGUN);
}
