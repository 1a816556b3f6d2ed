// Fights: defender's options, fixed match-ups, cards, resolution and what
// follows a result.
//
// Shared deterministic core. Every action runs alike on both instances
// (where the player acted and where its message arrives); only pictures
// depend on local_side. Actions assume the phase in which the click
// handler offers them and do not check it.
#pragma once

#include "rules/game_state.h"

// Starts the fight of attacker against its opponent. Side 1 decides first
// (phase 6) whenever it has an option; otherwise the fixed match-ups and
// piece 7's first strike apply at once and the cards are chosen (phase 2)
// or the result is shown (phase 3).
void begin_combat(GameState& g, int attacker);
void choose_target(GameState& g, int attacker, int defender);
void decline_intercept(GameState& g);
void intercept_jump(GameState& g);
// Leaving phase 6 this way, piece 7's first strike still applies.
void substitute_defender(GameState& g);
void ability_move(GameState& g, int piece, int region, int slot);
// card -1 in phase 6: side 1 goes on to the cards. Leaving phase 6, the
// match-ups and first strike apply before any card counts.
void choose_card(GameState& g, int side, int card);
void fight_without_cards(GameState& g);
void resolve_combat(GameState& g);
void acknowledge(GameState& g, int side);
void finish_combat(GameState& g);
// Hides the pieces off the board and fades their roster entries; pictures
// only, so the receiver of a message may run it on its own.
void retire_fallen_pieces(GameState& g);
bool pair_together(const GameState& g);
