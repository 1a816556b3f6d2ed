/*
 * Relabels a game record by a permutation. After checking that new_identity maps each side onto
 * itself with no repeats, it builds the new piece table. Where each piece stands moves to its new
 * index, while that index keeps its own strength and index fields. Every stored piece reference is
 * then renamed.
 */
#include "bot/level_world.h"

#include <cstring>

namespace {

bool is_piece(int p) { return p >= 0 && p < PIECE_COUNT; }

void relabel(int32_t& ref, const int new_identity[PIECE_COUNT]) {
    if (is_piece(ref)) ref = new_identity[ref];
}

// What a piece is, whoever stands where.
void keep_identity(Piece& to, const Piece& identity) {
    to.value = identity.value;
    to.index = identity.index;
}

}  // namespace

bool relabel_pieces(GameState& g, const int new_identity[PIECE_COUNT]) {
    bool taken[PIECE_COUNT] = {};
    for (int p = 0; p < PIECE_COUNT; ++p) {
        const int q = new_identity[p];
        // Every check runs before g changes, so a false return leaves the record as it was.
        if (!is_piece(q) || taken[q] || piece_side(q) != piece_side(p)) return false;
        taken[q] = true;
    }
    Piece moved[PIECE_COUNT];
    for (int p = 0; p < PIECE_COUNT; ++p) {
        const int q = new_identity[p];
        std::memcpy(&moved[q], &g.pieces[p], sizeof moved[q]);
        keep_identity(moved[q], g.pieces[q]);
        relabel(moved[q].opponent, new_identity);
    }
    std::memcpy(g.pieces, moved, sizeof moved);
    for (Region& r : g.regions)
        for (int k = 0; k < r.count && k < MAX_OCCUPANTS; ++k) relabel(r.occupants[k], new_identity);
    relabel(g.attacker, new_identity);
    relabel(g.defender, new_identity);
    relabel(g.fighter_side0, new_identity);
    relabel(g.fighter_side1, new_identity);
    relabel(g.intercept_piece, new_identity);
    return true;
}
