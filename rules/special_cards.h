// Special cards: scout (9), recall (10), second move (20), return (21).
//
// Shared deterministic core.
#pragma once

#include "rules/game_state.h"

bool can_play_special_card(const GameState& g, int card);
void play_special_card(GameState& g, int card);
void apply_region_card(GameState& g, int region);
