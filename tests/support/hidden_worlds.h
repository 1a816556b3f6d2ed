// Worlds a computer player cannot tell from the one it plays in: the
// enemy's face-down pieces that it has never seen take one another's
// identities (bot/level_world.h), in the game and in both undo snapshots,
// and the player's memory follows, so every view id still names the piece
// standing where it stood. Built for the fairness tests: with the same
// view, a player must make the same choice in every such world.
#pragma once

#include <memory>
#include <vector>

#include "app/instance.h"
#include "bot/bot_player.h"

// The enemy pieces on the board that inst's player has never seen face up
// (by its memory), in index order.
std::vector<int> hidden_enemy_pieces(const Instance& inst, const BotMemory& memory);

struct HiddenWorld {
    std::unique_ptr<Instance> inst;
    BotMemory memory;
    int moved;  // hidden pieces whose identity changed
};

// A copy of inst in which the hidden enemy pieces take identities in an
// order drawn from rng (never the true one while there are two or more).
HiddenWorld make_hidden_world(const Instance& inst, const BotMemory& memory, RandomState& rng);

// A player at another instance that decides exactly as `from` would now:
// the same settings, memories and own generator state.
void copy_player_mind(BotPlayer& to, const BotPlayer& from, Instance& at);
