/*
 * Checks a game record or an instance against the rules that must hold between any two actions,
 * and returns the first broken one as text, or an empty string when all hold. A Report keeps only
 * the first failure. check_fields tests single values and flags, check_objects tests each piece,
 * card and region record on its own, and check_board cross-checks occupant lists against piece
 * places, sides, capacity and deployment zones. check_board runs only after the earlier checks
 * pass, because it uses values they have already bounded as array indices.
 * instance_invariant_violation adds the instance's own fields and every restorable snapshot.
 */
#include "rules/invariants.h"

#include <cstdarg>
#include <cstdio>

#include "app/instance.h"
#include "rules/roles.h"

namespace {

// Both bounds are inclusive: within(5, 0, 5) is true and within(-1, 0, 5) is false.
bool within(int v, int low, int high) { return v >= low && v <= high; }
bool is_piece(int v) { return within(v, 0, PIECE_COUNT - 1); }
bool is_region(int v) { return within(v, 0, REGION_COUNT - 1); }
bool is_flag(int v) { return v == 0 || v == 1; }

// Keeps the first broken invariant; later checks are skipped cheaply.
struct Report {
    std::string first;

    bool ok() const { return first.empty(); }

    // Every call after the first failure is ignored, so the stored message names the earliest
    // broken invariant in check order. vsnprintf cuts messages longer than 255 characters. The
    // attribute's indices 2 and 3 count the implicit this, which lets GCC or Clang check each
    // format string against its arguments.
    void fail(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        if (!first.empty()) return;
        char text[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        first = text;
    }

    void value(const char* what, int v, int low, int high) {
        if (!within(v, low, high)) fail("%s = %d, not in %d..%d", what, v, low, high);
    }
    void range(const char* what, int index, int v, int low, int high) {
        if (!within(v, low, high)) fail("%s[%d] = %d, not in %d..%d", what, index, v, low, high);
    }
    void flag(const char* what, int index, int v) {
        if (!is_flag(v)) fail("%s[%d] = %d, not a flag", what, index, v);
    }
};

void check_fields(Report& r, const GameState& g) {
    r.value("phase", g.phase, PHASE_TURN, PHASE_WAITING);
    r.value("current_side", g.current_side, 0, 1);
    r.value("after_ack", g.after_ack, AFTER_ACK_FINISH_FIGHT, AFTER_ACK_NEW_CHOICE);
    r.value("game_seed", g.game_seed, 0, 1023);
    r.value("server_side", g.server_side, 0, 1);
    r.value("intercept_piece", g.intercept_piece, -1, PIECE_COUNT - 1);
    // -1 means no piece. piece_side is only called once the value is known to be a piece index.
    if (g.intercept_piece >= 0 && piece_side(g.intercept_piece) != 1)
        r.fail("intercept_piece %d is not a piece of side 1", g.intercept_piece);
    r.value("attacker", g.attacker, -1, PIECE_COUNT - 1);
    r.value("defender", g.defender, -1, PIECE_COUNT - 1);
    r.value("battle_region", g.battle_region, -1, REGION_COUNT - 1);
    // -1 means no fighter. Otherwise each fighter must be a piece of its own side, from the lower
    // or the upper half of the piece indices.
    if (g.fighter_side0 != -1) r.value("fighter_side0", g.fighter_side0, 0, SIDE_PIECES - 1);
    if (g.fighter_side1 != -1) r.value("fighter_side1", g.fighter_side1, SIDE_PIECES, PIECE_COUNT - 1);
    const struct {
        const char* name;
        int value;
    } flags[] = {{"region_card_pending", g.region_card_pending}, {"card_returned", g.card_returned},
                 {"first_fight", g.first_fight},                 {"substituted", g.substituted},
                 {"undo_valid", g.undo_valid},                   {"conceded", g.conceded}};
    for (const auto& f : flags)
        if (!is_flag(f.value)) r.fail("%s = %d, not a flag", f.name, f.value);
    for (int s = 0; s < 2; ++s) {
        r.flag("side_done", s, g.side_done[s]);
        r.flag("retreat_allowed", s, g.retreat_allowed[s]);
        r.range("to_deploy", s, g.to_deploy[s], 0, SIDE_PIECES);
        // The only card a side may keep is its own choose-again card. For example, side 1 may keep
        // only CARD_AGAIN_SIDE1 (19) or -1.
        if (g.kept_card[s] != -1 && g.kept_card[s] != CARD_AGAIN[s])
            r.fail("kept_card[%d] = %d, not -1 or %d", s, g.kept_card[s], CARD_AGAIN[s]);
        if (g.server_wins[s] < 0 || g.server_losses[s] < 0) r.fail("score of side %d below zero", s);
        if (g.tokens[s] != -1) r.range("tokens", s, g.tokens[s], 0, TOKEN_COUNT - 1);
    }
    // Each side's own fight card, -1 none.
    for (int s = 0; s < 2; ++s) {
        const int c = g.side_choice[s];
        if (c == -1) continue;
        // c / SIDE_CARDS gives the card's owning side, which must be s, and the card must also be
        // one of that side's fight cards.
        if (!within(c, 0, CARD_COUNT - 1) || c / SIDE_CARDS != s || card_number(c) >= FIGHT_CARDS)
            r.fail("side_choice[%d] = %d, not a fight card of side %d", s, c, s);
    }
    if (g.phase == PHASE_CARD_MOVE && !g.retreat_allowed[0] && !g.retreat_allowed[1])
        r.fail("phase 4 with no side allowed to move");
    // Who sees a piece: both sides' bits at most, its owner's always.
    for (int p = 0; p < PIECE_COUNT; ++p)
        if (g.shown[p] > 3 || !piece_shown_to(g, p, piece_side(p)))
            r.fail("shown[%d] = %d, not seen by its owner or not two sides", p, g.shown[p]);
}

void check_objects(Report& r, const GameState& g) {
    for (int i = 0; i < PIECE_COUNT; ++i) {
        const Piece& p = g.pieces[i];
        // A piece's side is fixed by its index, so a record that disagrees has been corrupted.
        if (p.side != piece_side(i)) r.fail("pieces[%d].side = %d", i, p.side);
        if (!within(p.place, -1, REGION_COUNT - 1)) r.fail("pieces[%d].place = %d", i, p.place);
        if (!within(p.opponent, -1, PIECE_COUNT - 1)) r.fail("pieces[%d].opponent = %d", i, p.opponent);
        // is_piece skips the -1 meaning no opponent before piece_side is called.
        if (is_piece(p.opponent) && piece_side(p.opponent) == p.side)
            r.fail("pieces[%d] engaged with piece %d of its own side", i, p.opponent);
    }
    for (int k = 0; k < CARD_COUNT; ++k) {
        const Card& c = g.cards[k];
        if (!is_flag(c.used)) r.fail("cards[%d].used = %d, not a flag", k, c.used);
        // A card's side is fixed by its index, like a piece's.
        if (c.side != k / SIDE_CARDS) r.fail("cards[%d].side = %d", k, c.side);
    }
    for (int i = 0; i < REGION_COUNT; ++i) {
        const Region& reg = g.regions[i];
        // The continue skips the occupant scan, which would index past the array with a count out
        // of range.
        if (!within(reg.count, 0, MAX_OCCUPANTS)) {
            r.fail("regions[%d].count = %d, not in 0..%d", i, reg.count, MAX_OCCUPANTS);
            continue;
        }
        // Past the count nothing is listed, so two records of one board
        // are equal byte for byte.
        for (int k = reg.count; k < MAX_OCCUPANTS; ++k)
            if (reg.occupants[k] != -1) r.fail("regions[%d].occupants[%d] = %d past the count", i, k, reg.occupants[k]);
    }
}

// The fight phases run from PHASE_CHOOSE_TARGET to PHASE_DEFENDER_OPTION inclusive.
bool in_fight(const GameState& g) { return g.phase >= PHASE_CHOOSE_TARGET && g.phase <= PHASE_DEFENDER_OPTION; }

void check_board(Report& r, const GameState& g) {
    // Counts how often each piece appears across all regions. A count above one is a duplicate,
    // and a zero for a piece that has a region as its place means it is missing from that region's
    // list.
    int listed[PIECE_COUNT] = {};
    // The loop stops at the first failure, since the later checks in it rely on the earlier ones.
    for (int i = 0; i < REGION_COUNT && r.ok(); ++i) {
        const Region& reg = g.regions[i];
        int sides[2] = {0, 0};
        for (int k = 0; k < reg.count; ++k) {
            const int p = reg.occupants[k];
            if (!is_piece(p)) {
                r.fail("regions[%d].occupants[%d] = %d, not a piece", i, k, p);
                // The function returns here because p indexes listed and pieces, and an
                // out-of-range p would read outside both arrays.
                return;
            }
            if (listed[p]++) r.fail("piece %d listed twice", p);
            if (g.pieces[p].place != i)
                r.fail("regions[%d]: piece %d listed but its place is %d", i, p, g.pieces[p].place);
            sides[piece_side(p)] += 1;
        }
        // The fight region is the region where the piece in g.attacker stands during a fight
        // phase.
        const bool fight_region =
            in_fight(g) && is_piece(g.attacker) && g.pieces[g.attacker].place == i;
        // capacity + 1 is the absolute limit in every phase. The stricter limit of capacity
        // follows below.
        if (reg.count > reg.capacity + 1)
            r.fail("regions[%d] holds %d pieces, capacity %d", i, reg.count, reg.capacity);
        if (sides[0] && sides[1]) {
            if (!fight_region) {
                r.fail("regions[%d] holds pieces of both sides outside a fight (phase %d)", i, g.phase);
            } else if (reg.occupants[reg.count - 1] != g.attacker || sides[piece_side(g.attacker)] != 1) {
                r.fail("regions[%d]: the attacker %d does not stand alone behind the enemies", i, g.attacker);
            }
        }
        // A region may hold one piece over its capacity only in the fight region or during the
        // deployment.
        const bool over_allowed = fight_region || g.phase == PHASE_DEPLOYMENT;
        if (reg.count > reg.capacity && !over_allowed)
            r.fail("regions[%d] holds %d pieces over its capacity %d (phase %d)", i, reg.count, reg.capacity,
                   g.phase);
    }
    for (int p = 0; p < PIECE_COUNT && r.ok(); ++p) {
        // This is the reverse of the listing check: a piece whose place is a region must appear in
        // that region's occupants.
        if (is_region(g.pieces[p].place) && !listed[p])
            r.fail("piece %d stands in region %d but is not listed there", p, g.pieces[p].place);
    }
    // The checks of pieces still off the board and of deployment zones apply only during the
    // deployment.
    if (g.phase != PHASE_DEPLOYMENT) return;
    int off_board[2] = {0, 0};
    for (int p = 0; p < PIECE_COUNT; ++p) {
        const int place = g.pieces[p].place;
        const int side = piece_side(p);
        if (place == -1) {
            off_board[side] += 1;
        } else if (side == 1 ? place > 5 : place < 10) {
            r.fail("piece %d deployed outside its zone, in region %d", p, place);
        }
    }
    // Each side's to_deploy must equal its count of pieces with place -1.
    for (int s = 0; s < 2; ++s)
        if (off_board[s] != g.to_deploy[s])
            r.fail("to_deploy[%d] = %d but %d pieces wait off the board", s, g.to_deploy[s], off_board[s]);
}

}  // namespace

std::string game_invariant_violation(const GameState& g) {
    // check_fields and check_objects both run on every record. The Report ignores any failure
    // after the first.
    Report r;
    check_fields(r, g);
    check_objects(r, g);
    // The board of the first-player choice is the last game's (or none)
    // and is not looked at before the deployment lays it out afresh.
    if (r.ok() && g.phase <= PHASE_DEPLOYMENT) check_board(r, g);
    return r.first;
}

std::string instance_invariant_violation(const Instance& inst) {
    Report r;
    // remote_side must be the other side: local_side 0 requires remote_side 1.
    r.value("local_side", inst.local_side, 0, 1);
    if (inst.remote_side != 1 - inst.local_side)
        r.fail("remote_side %d beside local_side %d", inst.remote_side, inst.local_side);
    r.value("selected_piece", inst.selected_piece, -1, PIECE_COUNT - 1);
    // The function returns before the game checks when the instance's own fields are already
    // broken.
    if (!r.ok()) return r.first;
    std::string broken = game_invariant_violation(inst.game);
    if (!broken.empty()) return broken;
    for (int s = 0; s < 2; ++s) {
        // Only snapshots marked undo_valid can be restored, so only those are checked. A failure
        // is prefixed with "snapshot s: ".
        if (!inst.snapshots[s].undo_valid) continue;
        broken = game_invariant_violation(inst.snapshots[s]);
        if (!broken.empty()) return "snapshot " + std::to_string(s) + ": " + broken;
    }
    return "";
}
