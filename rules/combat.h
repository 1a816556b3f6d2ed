// Fights: defender's options, fixed match-ups, cards, resolution and what
// follows a result.
//
// Shared deterministic core.
#pragma once

#include "rules/game_state.h"

void begin_combat(GameState& g, int attacker);
void choose_target(GameState& g, int attacker, int defender);
void decline_intercept(GameState& g);
void intercept_jump(GameState& g);
void substitute_defender(GameState& g);
void ability_move(GameState& g, int piece, int region, int slot);
void choose_card(GameState& g, int side, int card);
void fight_without_cards(GameState& g);
void resolve_combat(GameState& g);
void acknowledge(GameState& g, int side);
void finish_combat(GameState& g);
void retire_fallen_pieces(GameState& g);
bool pair_together(const GameState& g);
