/*
 * Holds the board's fixed region graph and the rules for placing and moving pieces on it.
 * init_board copies the BOARD links into each region of a GameState. The predicates read those
 * links and each region's occupant list, whose first entry decides the owner. The occupant helpers
 * keep that list ordered, and move_piece applies a move and then ends the turn, asks for a target,
 * starts a fight through begin_combat or begins an interception. A scene report follows each
 * change.
 */
#include "rules/board.h"

#include "app/instance.h"
#include "rules/combat.h"
#include "rules/roles.h"
#include "app/trace.h"
#include "rules/scene_reports.h"
#include "rules/turns.h"

namespace {

// Marks a missing link in BOARD; one_of never matches it, so a target of -1 is never taken for a
// neighbour.
constexpr int NONE = -1;

// Static data of one region: where it is drawn, how many pieces fit, and its links. An up link
// always leads to a higher row (region 0 at row 0 goes up to 1 and 2), and a down link to a lower
// one.
struct RegionLinks {
    int row, column, capacity;
    int up_a, up_b, up_c;
    int down_a, down_b;
    int beside_a, beside_b;
};

// Row 0 is side 1's end, row 6 side 0's. The links are directed: only
// regions 4, 11 and 12 have an up_c, so only side 1 can take those steps.
const RegionLinks BOARD[REGION_COUNT] = {
    {0, 6, 4, 1, 2, NONE, NONE, NONE, NONE, NONE},
    {1, 4, 2, 3, 4, NONE, 0, NONE, 2, NONE},
    {1, 8, 2, 4, 5, NONE, 0, NONE, 1, NONE},
    {2, 2, 2, 6, 7, NONE, 1, NONE, 4, NONE},
    {2, 6, 2, 7, 8, 11, 1, 2, 3, 5},
    {2, 10, 2, 8, 9, NONE, 2, NONE, 4, NONE},
    {3, 0, 1, 10, NONE, NONE, 3, NONE, NONE, NONE},
    {3, 4, 1, 10, 11, NONE, 3, 4, NONE, NONE},
    {3, 8, 1, 11, 12, NONE, 4, 5, NONE, NONE},
    {3, 12, 1, 12, NONE, NONE, 5, NONE, NONE, NONE},
    {4, 2, 2, 13, NONE, NONE, 6, 7, 11, NONE},
    {4, 6, 2, 13, 14, 10, 7, 8, 10, 12},
    {4, 10, 2, 14, NONE, 11, 8, 9, 11, NONE},
    {5, 4, 2, 15, NONE, NONE, 10, 11, 14, NONE},
    {5, 8, 2, 15, NONE, NONE, 11, 12, 13, NONE},
    {6, 6, 4, NONE, NONE, NONE, 13, 14, NONE, NONE},
};

bool valid_region(int region) { return region >= 0 && region < REGION_COUNT; }

// With capacity 2, a region holding 2 pieces is not free, so it takes no more of its own side.
bool is_free(const Region& r) { return r.count < r.capacity; }

// An empty region has owner -1, so it is never enemy-held.
bool enemy_held(const Region& r, int side) { return region_owner(r) == 1 - side; }

// value is tested against NONE first, so a NONE target cannot match a missing link that is also
// NONE.
bool one_of(int value, int a, int b) { return value != NONE && (value == a || value == b); }
bool one_of(int value, int a, int b, int c) { return value != NONE && (value == a || value == b || value == c); }

// The region the piece stands in, or -1 off the board.
int place_of(const GameState& g, int piece) {
    // An off-board place (-1) or any value outside 0-15 becomes NONE.
    const int p = g.pieces[piece].place;
    return valid_region(p) ? p : NONE;
}

bool beside(const Region& from, int target) { return one_of(target, from.beside_a, from.beside_b); }

// Piece 6 runs down the board through free regions not held by side 1 and
// strikes at the first side-1 region its chain reaches.
bool long_reach(const GameState& g, int from, int target) {
    // Flood fill along down links from the starting region. A pass that marks nothing ends the
    // loop, so there are at most REGION_COUNT passes. The target is tested before any free or
    // owner check, so a full target region still counts as reached. Example: from 8, whose down
    // links are 4 and 5, a target of 4 answers true on the first pass.
    bool marked[REGION_COUNT] = {};
    marked[from] = true;
    for (bool grew = true; grew;) {
        grew = false;
        for (int m = 0; m < REGION_COUNT; ++m) {
            if (!marked[m]) continue;
            const int downs[2] = {g.regions[m].down_a, g.regions[m].down_b};
            for (int d : downs) {
                if (d == target) return true;
                if (!valid_region(d) || marked[d]) continue;
                const Region& r = g.regions[d];
                if (is_free(r) && region_owner(r) != 1) {
                    marked[d] = true;
                    grew = true;
                }
            }
        }
    }
    return false;
}

bool special_reach(const GameState& g, int piece, int from, int target) {
    const Region& p = g.regions[from];
    const Region& t = g.regions[target];
    switch (piece) {
    // The first three pieces strike only at a region side 1 holds; the back strike only at one
    // side 0 holds. Any other piece has no extra reach.
    case PIECE_SIDEWAYS_STRIKE: return beside(p, target) && region_owner(t) == 1;
    case PIECE_LONE_STRIKE: return t.count == 1 && region_owner(t) == 1;
    case PIECE_LONG_RUN: return region_owner(t) == 1 && long_reach(g, from, target);
    case PIECE_BACK_STRIKE:
        if (region_owner(t) != 0) return false;
        // from being one of the target's up links means the piece strikes back along a link the
        // target would step up.
        return beside(p, target) || one_of(from, t.up_a, t.up_b);
    default: return false;
    }
}

// Whether from lies one step back of target for side: the target is where
// the piece would have come from.
bool one_step_back(const Region& target, int from, int side) {
    // Example: a side-1 piece at 7 retreating to 3 is allowed, since region 3's up links are 6 and
    // 7.
    return side == 1 ? one_of(from, target.up_a, target.up_b) : one_of(from, target.down_a, target.down_b);
}

}  // namespace

// Only the links, capacity and half are set. count and occupants are left as they are;
// clear_region empties a region.
void init_board(GameState& g) {
    for (int i = 0; i < REGION_COUNT; ++i) {
        Region& r = g.regions[i];
        const RegionLinks& b = BOARD[i];
        r.index = i;
        r.up_a = b.up_a;
        r.up_b = b.up_b;
        r.up_c = b.up_c;
        r.down_a = b.down_a;
        r.down_b = b.down_b;
        r.beside_a = b.beside_a;
        r.beside_b = b.beside_b;
        r.capacity = b.capacity;
        // Rows 0-3 give 1: region 9 (row 3) is in the lower half, region 10 (row 4) is not.
        r.lower_half = b.row <= 3 ? 1 : 0;
    }
    report_to_scene(SceneReportKind::BOARD_SET_UP);
}

BoardCell board_cell(int region) {
    // An out-of-range region gets column 0, row 0 rather than an error.
    if (!valid_region(region)) return {0, 0};
    return {BOARD[region].column, BOARD[region].row};
}

bool remove_occupant(Region& region, int piece) {
    // Both bounds are tested, so a count above MAX_OCCUPANTS cannot carry the loop past the array.
    for (int i = 0; i < region.count && i < MAX_OCCUPANTS; ++i) {
        if (region.occupants[i] != piece) continue;
        // Later entries shift left to keep their order, which matters because occupants[0] decides
        // region_owner.
        for (int j = i; j + 1 < region.count && j + 1 < MAX_OCCUPANTS; ++j)
            region.occupants[j] = region.occupants[j + 1];
        region.count -= 1;
        // The slot freed at the end goes back to -1.
        if (region.count >= 0 && region.count < MAX_OCCUPANTS) region.occupants[region.count] = -1;
        return true;
    }
    // Not found: the list is not touched.
    trace_puts("Oh No!!!");
    return false;
}

bool insert_occupant(Region& region, int piece, int slot) {
    // A sixth piece has no entry to go to; the rules never send one there.
    if (region.count < 0 || region.count >= MAX_OCCUPANTS) return false;
    // Slot is clamped: with count 2, slot 5 becomes 2 (appended) and slot -3 becomes 0 (in front,
    // so the piece now decides the owner).
    if (slot < 0) slot = 0;
    if (slot > region.count) slot = region.count;
    // Shifts right from the end; the check above keeps index count below MAX_OCCUPANTS.
    for (int j = region.count; j > slot; --j) region.occupants[j] = region.occupants[j - 1];
    region.occupants[slot] = piece;
    region.count += 1;
    return true;
}

void clear_region(Region& region) {
    region.count = 0;
    for (int& o : region.occupants) o = -1;
}

int slot_in_region(const GameState& g, int piece) {
    const Piece& p = g.pieces[piece];
    // Off the board, or not found in its region's list, gives 0, the same as the first entry.
    if (p.place < 0 || p.place >= REGION_COUNT) return 0;
    const Region& r = g.regions[p.place];
    for (int i = 0; i < r.count && i < MAX_OCCUPANTS; ++i)
        if (r.occupants[i] == piece) return i;
    return 0;
}

void take_piece(GameState& g, int piece, bool quick) {
    Piece& p = g.pieces[piece];
    // A piece already off the board causes no report.
    if (p.place == -1) return;
    if (p.place >= 0 && p.place < REGION_COUNT) remove_occupant(g.regions[p.place], piece);
    p.place = -1;
    report_to_scene(SceneReportKind::PIECE_TAKEN, piece, quick ? 1 : 0);
}

void rotate_stack(GameState& g, int region) {
    if (!valid_region(region)) return;
    Region& r = g.regions[region];
    // An empty region is left alone; a single piece rotates onto itself but is still reported.
    if (r.count <= 0) return;
    const int first = r.occupants[0];
    // Example: [a, b, c] becomes [b, c, a], so the owner is now b's side.
    for (int i = 0; i + 1 < r.count; ++i) r.occupants[i] = r.occupants[i + 1];
    r.occupants[r.count - 1] = first;
    report_to_scene(SceneReportKind::STACK_REORDERED, region);
}

void confront_where_standing(GameState& g, int piece) {
    Piece& p = g.pieces[piece];
    // Any earlier engagement is cleared first. A count of 2 in a region this side does not own
    // means one enemy at the front plus this piece.
    p.opponent = -1;
    if (valid_region(p.place)) {
        const Region& r = g.regions[p.place];
        if (region_owner(r) != p.side && r.count == 2) p.opponent = r.occupants[0];
    }
    report_to_scene(SceneReportKind::PIECE_CONFRONTS, piece);
}

void move_to_region(GameState& g, int piece, int region, int slot) {
    Piece& p = g.pieces[piece];
    if (valid_region(p.place)) {
        remove_occupant(g.regions[p.place], piece);
        report_to_scene(SceneReportKind::REGION_CHANGED, p.place);
    }
    Region& a = g.regions[region];
    p.opponent = -1;
    // Ownership is read after the piece has left its old region.
    if (region_owner(a) == 1 - p.side) {
        // Behind the enemies, so the region stays theirs until the fight.
        insert_occupant(a, piece, a.count);
        // Two pieces after the insert means one enemy: engaged with it. With more, no opponent is
        // set, and move_piece asks for a target instead.
        if (a.count == 2) p.opponent = a.occupants[0];
    } else {
        insert_occupant(a, piece, slot);
    }
    p.place = region;
    report_to_scene(SceneReportKind::PIECE_MOVED, piece, region);
}

int region_owner(const Region& region) {
    if (region.count <= 0) return -1;
    const int first = region.occupants[0];
    if (first < 0 || first >= PIECE_COUNT) return -1;
    return piece_side(first);
}

// Side 1 gets 4 places in region 0 and 1 in each of 1-5, and side 0 the mirror in 15 and 10-14: 9
// per side. Every other region gets 0.
int deployment_quota(int region, int side) {
    if (side == 1) {
        if (region == 0) return 4;
        if (region >= 1 && region <= 5) return 1;
    } else if (side == 0) {
        if (region == 15) return 4;
        if (region >= 10 && region <= 14) return 1;
    }
    return 0;
}

bool can_deploy_to(const GameState& g, int piece, int region) {
    if (!valid_region(region)) return false;
    const int side = g.pieces[piece].side;
    const bool in_zone = side == 1 ? region <= 5 : region >= 10;
    // One over capacity is accepted; the ready button waits until it is put right.
    return in_zone && g.regions[region].count <= g.regions[region].capacity;
}

bool can_move_to(const GameState& g, int piece, int region) {
    if (!valid_region(region)) return false;
    const int from = place_of(g, piece);
    if (from == NONE) return false;
    const int side = g.pieces[piece].side;
    const Region& p = g.regions[from];
    const Region& t = g.regions[region];
    // A region that is not this side's (enemy or empty) always has room; one of its own side only
    // while it is free.
    const bool room = region_owner(t) != side || is_free(t);
    if (room) {
        // Side 1 steps along up links and side 0 along down links. Example: a side-1 piece at 4
        // may step to 7, 8 or 11.
        const bool step = side == 1 ? one_of(region, p.up_a, p.up_b, p.up_c) : one_of(region, p.down_a, p.down_b);
        if (step) return true;
    }
    // Special reach is tried even when there is no room for an ordinary step.
    return special_reach(g, piece, from, region);
}

bool can_retreat_to(const GameState& g, int piece, int region) {
    if (!valid_region(region)) return false;
    const int from = place_of(g, piece);
    if (from == NONE) return false;
    const int side = g.pieces[piece].side;
    const Region& t = g.regions[region];
    return !enemy_held(t, side) && is_free(t) && one_step_back(t, from, side);
}

bool can_step_sideways_to(const GameState& g, int piece, int region) {
    if (!valid_region(region)) return false;
    const int from = place_of(g, piece);
    if (from == NONE) return false;
    const Region& t = g.regions[region];
    return !enemy_held(t, g.pieces[piece].side) && is_free(t) && beside(g.regions[from], region);
}

bool can_escape_sideways(const GameState& g, int piece) {
    const int from = place_of(g, piece);
    if (from == NONE) return false;
    const Region& p = g.regions[from];
    // A NONE neighbour fails valid_region inside can_step_sideways_to.
    const int sides[2] = {p.beside_a, p.beside_b};
    for (int s : sides)
        if (can_step_sideways_to(g, piece, s)) return true;
    return false;
}

bool has_retreat(const GameState& g, int piece) {
    // Tries all 16 regions; can_retreat_to rejects those not one step back.
    for (int r = 0; r < REGION_COUNT; ++r)
        if (can_retreat_to(g, piece, r)) return true;
    return false;
}

bool in_enemy_region(const GameState& g, int piece) {
    const int at = place_of(g, piece);
    return at != NONE && enemy_held(g.regions[at], g.pieces[piece].side);
}

bool faces_several_enemies(const GameState& g, int piece) {
    const int at = place_of(g, piece);
    if (at == NONE) return false;
    const Region& r = g.regions[at];
    // More than two pieces in a region not of this side: several may face the piece, so a target
    // must be chosen.
    return region_owner(r) != g.pieces[piece].side && r.count > 2;
}

bool move_piece(GameState& g, int piece, int region, int slot) {
    Piece& p = g.pieces[piece];
    const Region& guard_region = g.regions[GUARD_REGION];

    // Only side 1 jumps past the guard: side 0's piece 5 striking from 4
    // into 11 is an ordinary attack.
    int guard = NONE;
    // Interception needs a side-1 piece stepping from INTERCEPT_FROM to INTERCEPT_TO, side 0
    // holding GUARD_REGION, and PIECE_GUARD on the board. guard is whoever stands first there.
    if (p.side == 1 && p.place == INTERCEPT_FROM && region == INTERCEPT_TO && region_owner(guard_region) == 0 &&
        g.pieces[PIECE_GUARD].place != -1) {
        g.intercept_piece = piece;
        guard = guard_region.occupants[0];
    } else {
        // Cleared on every other move, so no interception carries over.
        g.intercept_piece = -1;
    }

    // finish_combat calls this with the attacker's own place after a fight, so its engagement is
    // worked out again without moving it.
    const bool already_there = p.place == region;
    if (already_there) {
        confront_where_standing(g, piece);
        mark_seen_after_move(g, piece, true);
    } else {
        // Measured before the move, while the target still has its earlier owner.
        const bool into_enemies = region_owner(g.regions[region]) == 1 - p.side;
        move_to_region(g, piece, region, slot);
        mark_seen_after_move(g, piece, into_enemies);
    }

    // A finished game stops here, without ending the turn or starting a fight.
    if (check_game_over(g)) return false;

    // Outside enemy ground the turn ends. A pending second-move card is reported as a further
    // move, and a piece that stayed put has its region redrawn.
    if (!in_enemy_region(g, piece)) {
        if (g.region_card_pending) report_to_scene(SceneReportKind::PIECE_MOVES_AGAIN, piece);
        else if (already_there) report_to_scene(SceneReportKind::REGION_CHANGED, region);
        end_turn(g);
        return false;
    }

    if (g.region_card_pending) {
        // A move that leads to a fight keeps the second-move card in hand.
        g.region_card_pending = 0;
        report_to_scene(SceneReportKind::CARD_BACK_TO_HAND, CARD_SECOND_MOVE);
    }

    // Without interception: several enemies stop in the target choice (the only true result),
    // otherwise the fight begins against p.opponent.
    if (g.intercept_piece == -1) {
        if (faces_several_enemies(g, piece)) {
            g.phase = PHASE_CHOOSE_TARGET;
            g.attacker = piece;
            g.battle_region = p.place;
            refresh_turn_cursor(g);
            return true;
        }
        begin_combat(g, piece);
        return false;
    }

    g.phase = PHASE_INTERCEPTION;
    hide_from_opponent(g, piece);
    // Only a valid opponent is hidden and passed on; else -1 goes to the scene.
    const int opponent = p.opponent >= 0 && p.opponent < PIECE_COUNT ? p.opponent : -1;
    if (opponent != -1) hide_from_opponent(g, opponent);
    g.attacker = piece;
    report_to_scene(SceneReportKind::INTERCEPTION_BEGINS, piece, opponent,
                    guard >= 0 && guard < PIECE_COUNT ? guard : -1);
    refresh_turn_cursor(g);
    return false;
}

// Moved into a region of three or more with no single opponent, the piece keeps its visibility
// unchanged.
void mark_seen_after_move(GameState& g, int piece, bool among_enemies) {
    const int opponent = g.pieces[piece].opponent;
    if (opponent >= 0 && opponent < PIECE_COUNT) {
        // Engaged with the one enemy there: both are shown.
        show_to_opponent(g, piece);
        show_to_opponent(g, opponent);
    } else if (!among_enemies) {
        // Moved among its own or into a free region: its new place in the
        // stack stays hidden from the opponent.
        hide_from_opponent(g, piece);
    }
}
