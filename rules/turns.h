// End of turn, end of game, concession, undo and the status and score
// texts.
//
// Shared deterministic core.
#pragma once

#include <cstddef>

#include "rules/game_state.h"

void end_turn(GameState& g);
bool check_game_over(GameState& g);
void concede(GameState& g, int winner);
bool undo_available(const GameState& g, int side);
void show_undo_offer(GameState& g);
void apply_undo(GameState& g, int side);
const char* status_text(const GameState& g);
// The score line; a score format without exactly nine integer conversions
// is shown as it stands. The result lives in a buffer owned by the module.
const char* score_text(const GameState& g);
