// Worlds other than the true one: the game record with the enemy's hidden
// pieces given other identities.
//
// Shared core. Relabelling moves everything that belongs to where a piece
// stands and how it is shown (its region and place in the occupant list,
// its part in a fight, its pose) to another identity, while each identity
// keeps what it is (name, strength, picture). Applied to the enemy's
// face-down pieces, it makes a world its player cannot tell from the
// true one; the fairness tests build such worlds, and the hard level
// plays its sampled worlds on them (bot/level_hard.h).
#pragma once

#include "rules/game_state.h"

// new_identity[p]: the identity the piece now called p takes; a
// permutation of the pieces that maps each side onto itself. False (and
// nothing changed) when it is not one.
bool relabel_pieces(GameState& g, const int new_identity[PIECE_COUNT]);
