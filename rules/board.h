// The board graph and every rule about where a piece may go, and the move
// of a turn.
//
// Shared deterministic core. The predicates are pure; the mouse evaluates
// them before acting, the receiver of a message applies the action as it
// comes.
#pragma once

#include "rules/game_state.h"

void init_board(GameState& g);

// Side of the first occupant, -1 when empty.
int region_owner(const Region& region);
int deployment_quota(int region, int side);
// Every predicate answers false for a region outside 0-15 (a click that
// misses the board passes -1); the movement predicates also for a piece
// off the board.
bool can_deploy_to(const GameState& g, int piece, int region);
bool can_move_to(const GameState& g, int piece, int region);
bool can_retreat_to(const GameState& g, int piece, int region);
bool can_step_sideways_to(const GameState& g, int piece, int region);
bool can_escape_sideways(const GameState& g, int piece);
bool has_retreat(const GameState& g, int piece);
bool in_enemy_region(const GameState& g, int piece);
bool faces_several_enemies(const GameState& g, int piece);

// The move of a turn, the recall move and a fight's continuation.
// True when it stopped in phase 1 for the choice of a target.
bool move_piece(GameState& g, int piece, int region, int slot);
// Who sees a piece that has just moved: engaged with one enemy, both
// fighters are shown; moved anywhere but among enemies, it is hidden from
// the opponent again (its place in the stack is not told).
void mark_seen_after_move(GameState& g, int piece, bool among_enemies);
