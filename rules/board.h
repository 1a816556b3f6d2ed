// The board graph and every rule about where a piece may go, and the move
// of a turn.
//
// Shared deterministic core. The predicates are pure; the mouse evaluates
// them before acting, the receiver of a message applies the action as it
// comes.
#pragma once

#include "rules/game_state.h"

// The regions' links and capacities; no piece anywhere is touched.
void init_board(GameState& g);
// Where the board draws a region: its column (0-12, two per half region
// width) and row (0 side 1's end .. 6 side 0's).
struct BoardCell {
    int column, row;
};
BoardCell board_cell(int region);

// Removes piece from region's occupant list; prints "Oh No!!!" and leaves
// the list alone when it is not there. Returns whether it was found.
bool remove_occupant(Region& region, int piece);
// Inserts piece into the occupant list at slot (clamped to the end).
// A full list (MAX_OCCUPANTS) is left alone and false returned.
bool insert_occupant(Region& region, int piece, int slot);
// No piece in the region.
void clear_region(Region& region);
// The piece's entry in its region's list, 0 off the board.
int slot_in_region(const GameState& g, int piece);
// The piece leaves the board (nothing when it already has).
void take_piece(GameState& g, int piece, bool quick);
// The region's first piece goes to the end of its stack.
void rotate_stack(GameState& g, int region);
// The piece faces the enemies of the region it stands in: engaged when
// there is exactly one.
void confront_where_standing(GameState& g, int piece);
// The piece goes from where it stands into region: among its own at slot,
// behind the enemies (engaged when there is exactly one).
void move_to_region(GameState& g, int piece, int region, int slot);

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
