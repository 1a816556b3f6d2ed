// Whole games between two computer players in one process, each at its
// own instance, through the real lines (tests/support/two_instances.h).
//
// Each step delivers what is queued, compares the two games whenever both
// queues are empty (a difference is a test failure), and lets each player
// act once. Hooks let a test look at a player's position before it acts
// and step in between steps (type a line, ask for an undo).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "bot/bot_player.h"
#include "tests/support/two_instances.h"

struct BotGamePlayers {
    TwoInstances& two;
    Instance* inst[2];
    BotPlayer* bots[2];
};

struct BotGameHooks {
    // Both queues empty and the games compared.
    std::function<void(BotGamePlayers&)> between_steps;
    // Player i is about to act (it may have nothing to do).
    std::function<void(BotGamePlayers&, int i)> before_act;
};

struct BotGamesResult {
    int games[2];
    int wins[2][2];       // [player][side]
    int picks[2];
    int refused[2];       // chosen picks the handler would not act on
    int silent_picks[2];  // picks made that sent no line
    int stalls[2];        // steps where the player had picks and made none
    std::vector<std::string> transcript;
};

// Settings for a player in these games: no think time, no patience.
BotSettings quick_settings(int games, uint32_t seed, BotLevel level, bool random_policy = false);

// Player 0 is the server and takes its token at once (the chance token
// unless its settings name one); player 1 completes the pair.
BotGamesResult play_bot_games(BotSettings player0, BotSettings player1, const BotGameHooks& hooks = {});
