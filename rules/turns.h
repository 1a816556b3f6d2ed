// End of turn, end of game, concession, undo and the status and score
// texts.
//
// Shared deterministic core.
#pragma once

#include <cstddef>

#include "rules/game_state.h"

void end_turn(GameState& g);
bool check_game_over(GameState& g);
// The game ends with winner's victory; acknowledgements given to a fight
// result on screen still count, and no undo is possible any more.
void concede(GameState& g, int winner);
// Whether the local player may concede now: while the game is in progress,
// except after acknowledging a result the peer has not yet acknowledged.
bool concede_offered(const GameState& g);
// Both undo snapshots invalid: a concession is never taken back.
void forbid_undo_after_concession();
// The peer's concession arrives after the game ended here (it crossed the
// end): no undo any more, and the result is settled as on the peer's
// screen. A game the peer won here counts for neither when this player
// conceded too (both conceded at once), else for this player (the peer
// conceded before this player's last action reached it).
void concession_after_game_over(GameState& g);
bool undo_available(const GameState& g, int side);
void apply_undo(GameState& g, int side);
const char* status_text(const GameState& g);
