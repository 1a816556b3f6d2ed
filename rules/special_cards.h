// Special cards: scout (9), recall (10), second move (20), return (21).
//
// Shared deterministic core.
#pragma once

#include "rules/game_state.h"

// Whether the card may be played now; card 21 waits while a second move
// (card 20) is pending. Numbers other than 9, 10, 20, 21 are always allowed.
bool can_play_special_card(const GameState& g, int card);
void play_special_card(GameState& g, int card);
// Phase 8: shows the region's pieces to the scout; the turn goes on.
void apply_region_card(GameState& g, int region);
