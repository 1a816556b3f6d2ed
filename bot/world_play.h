// Playing a world forward: a game record the computer player's search owns,
// on which it runs the real rule actions.
//
// Shared core. The record is one the player made (a sampled world), never
// the live game, and the actions run with a scratch instance active, so
// nothing of the live instance (its shared random sequence, snapshots,
// log) changes. Where a fight asks someone to choose, both sides make the
// likely choice: the key piece steps aside or takes its bodyguard, the
// guard strikes a jumper, each side plays its highest plain fight card.
#pragma once

#include <vector>

#include "rules/game_state.h"

struct WorldMove {
    int piece;
    int region;
};

// The game has ended in g; winner is then its winner's side.
bool world_over(const GameState& g, int& winner);
// Runs the fight under way (if any) to its end with the likely choices;
// true when the record is back in a turn or the game is over.
bool settle_world(GameState& g);
// Every move of the turn for side (its pieces on the board).
std::vector<WorldMove> world_moves(const GameState& g, int side);
// The move and what follows until the next turn or the end of the game.
void play_world_move(GameState& g, const WorldMove& m);
