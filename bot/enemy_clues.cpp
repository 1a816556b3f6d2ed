/*
 * Narrows the identities each enemy view id may have by comparing each new view with the last one
 * kept. note_enemy_clues finds enemy pieces that moved from one region to another and asks told_by
 * what that move allows, given the phase and the side to move in the remembered view. It
 * intersects the answer with may_be, and remember then stores the new view for the next
 * comparison. clue_mask reads the result, falling back to the whole side.
 */
#include "bot/enemy_clues.h"

namespace {

bool valid_region(int r) { return r >= 0 && r < REGION_COUNT; }

uint32_t side_mask(int side) {
    uint32_t m = 0;
    // One bit per identity in the side's index range; for example, side 1 with nine pieces sets
    // bits 9 to 17.
    for (int i = side * SIDE_PIECES; i < side * SIDE_PIECES + SIDE_PIECES; ++i) m |= 1u << i;
    return m;
}

uint32_t bit(int identity) { return 1u << identity; }

// An ordinary step of a side-s piece (the channels of side 1 included).
bool ordinary_step(const BotView& v, int side, int from, int to) {
    const ViewRegion& r = v.regions[from];
    // Side 1 steps up and side 0 steps down; sideways moves are not ordinary steps.
    if (side == 1) return to == r.up[0] || to == r.up[1] || to == r.up[2];
    return to == r.down[0] || to == r.down[1];
}

bool beside(const BotView& v, int from, int to) {
    return v.regions[from].beside[0] == to || v.regions[from].beside[1] == to;
}

bool one_step_back(const BotView& v, int side, int from, int to) { return ordinary_step(v, side, to, from); }

void remember(EnemyClues& c, const BotView& v) {
    for (int x = 0; x < PIECE_COUNT; ++x) c.last_place[x] = v.pieces[x].place;
    for (int r = 0; r < REGION_COUNT; ++r) c.last_owner[r] = v.regions[r].owner;
    c.last_phase = v.phase;
    c.last_current_side = v.current_side;
}

// What an enemy's move from `from` to `to` tells, after the phase of the
// last view; every identity when it tells nothing.
uint32_t told_by(const EnemyClues& c, const BotView& v, int side, int from, int to) {
    const uint32_t all = side_mask(side);
    // An attack is a move in the side's own turn into a region the local side held at the last
    // view.
    if (c.last_phase == PHASE_TURN && c.last_current_side == side && c.last_owner[to] == v.local_side) {
        if (ordinary_step(v, side, from, to)) return all;
        if (side == 0) return beside(v, from, to) ? bit(4) : bit(5) | bit(6);
        return bit(17);
    }
    // Here side 1 answers an attack before the cards: a step aside marks piece 9, and a pull back
    // of one step marks piece 11.
    if (c.last_phase == PHASE_DEFENDER_OPTION && side == 1 && v.local_side == 0) {
        if (beside(v, from, to)) return bit(9);
        if (one_step_back(v, side, from, to)) return bit(11);
    }
    return all;
}

}  // namespace

void reset_enemy_clues(EnemyClues& clues, const BotView& view) {
    clues.game_number = view.game_number;
    for (int x = 0; x < PIECE_COUNT; ++x) clues.may_be[x] = side_mask(view.pieces[x].side);
    remember(clues, view);
}

void note_enemy_clues(EnemyClues& clues, const BotView& view) {
    // A new game or any deployment view starts from scratch, because set-up moves tell nothing.
    if (clues.game_number != view.game_number || view.phase == PHASE_DEPLOYMENT) {
        reset_enemy_clues(clues, view);
        return;
    }
    for (int x = 0; x < PIECE_COUNT; ++x) {
        const ViewPiece& p = view.pieces[x];
        const int from = clues.last_place[x];
        // Only enemy pieces that moved from one region to another count; pieces entering or
        // leaving the board are skipped.
        if (p.side != view.remote_side || !valid_region(from) || !valid_region(p.place) || from == p.place) continue;
        const uint32_t told = told_by(clues, view, p.side, from, p.place);
        // A clue that contradicts the others is dropped rather than leave
        // the piece with no identity at all.
        if (clues.may_be[x] & told) clues.may_be[x] &= told;
    }
    remember(clues, view);
}

uint32_t clue_mask(const EnemyClues& clues, const BotView& view, int x) {
    const uint32_t all = side_mask(view.pieces[x].side);
    if (clues.game_number != view.game_number) return all;
    const uint32_t m = clues.may_be[x] & all;
    // An empty mask falls back to the whole side rather than report that a piece has no identity.
    return m ? m : all;
}
