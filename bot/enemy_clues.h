// What the moves of the enemy's face-down pieces tell about who they are.
//
// Shared core, fed with the player's view (bot/bot_view.h) after every
// line its instance applies, never with the game state. A few roles can
// do what no other can, and a piece seen doing it is one of them:
//
//   - side 0: an attack on a region beside its own is Sidelong Pell's
//     (piece 4); an attack on a region that is no step away is Kite Rider
//     Vay's or Causeway Runner Dessa's (pieces 5, 6);
//   - side 1: an attack sideways or one step back is Crabwise Dunn's
//     (piece 17);
//   - side 1, attacked: a defender that steps aside before the cards is
//     the key piece (piece 9), an attacker that pulls back before them is
//     Eelskin Nessa (piece 11).
//
// Pieces shown face up and fallen ones the view names itself; the clues
// only narrow the pieces it does not name.
#pragma once

#include <cstdint>

#include "bot/bot_view.h"

struct EnemyClues {
    int game_number;                 // the game the clues are about, 0 none
    uint32_t may_be[PIECE_COUNT];    // by view id: a bit per identity it may have
    int last_place[PIECE_COUNT];     // by view id, at the last view
    int last_owner[REGION_COUNT];    // at the last view
    int last_phase;
    int last_current_side;
};

void reset_enemy_clues(EnemyClues& clues, const BotView& view);
// The view after one more line: narrows what moved enemies may be.
void note_enemy_clues(EnemyClues& clues, const BotView& view);
// The identities enemy view id x may have by its moves alone (every piece
// of its side when nothing is known).
uint32_t clue_mask(const EnemyClues& clues, const BotView& view, int x);
