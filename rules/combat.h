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
// (phase 6) whenever it has a real choice; otherwise the fixed match-ups and
// piece 7's first strike apply at once and the cards are chosen (phase 2)
// or the result is shown (phase 3).
void begin_combat(GameState& g, int attacker);
void choose_target(GameState& g, int attacker, int defender);
void decline_intercept(GameState& g);
// Stopping piece 9 ends the game at once.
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
// No fight, nothing chosen, nothing pending: play begins from here. A game
// that ended by a concession may have ended in a fight, and a line that
// crossed the concession was applied on the peer's screen only: nothing of
// that fight may reach the next game.
void clear_fight(GameState& g);
// Tells the scene to hide the pieces off the board and fade their roster
// entries; it changes nothing of the record, so the receiver of a message
// may run it on its own.
void retire_fallen_pieces(const GameState& g);
// The card is spent (a fight card crossed out, a special card gone).
void spend_card(GameState& g, int card);
bool pair_together(const GameState& g);
// Side 1 may not choose a fight card while side 0 still has to decide
// first: piece 16 chooses last, and side 0's piece 0 may fight without
// cards. A card chosen by both at the same time would resolve the fight on
// one instance and be cancelled on the other. Until side 0's card arrives,
// side 1 waits (local_may_act: its cursor and status say so). Only the
// card choice itself is at risk: in the defender's option (phase 6) side 0
// cannot act.
bool side1_waits_for_side0(const GameState& g);
