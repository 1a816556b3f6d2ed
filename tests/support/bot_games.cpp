/*
 * Runs whole bot-versus-bot games in one process, one bot per instance of a TwoInstances pair,
 * with a fake clock that advances 10 ms per step. Each step delivers every queued line to each
 * instance and lets its bot observe it, then compares the two games once both queues are empty,
 * then lets each bot act once while counting silent picks and stalls. The loop ends when both bots
 * are finished, when the games differ, or when a step moves nothing after a test failure. The
 * tallies and the transcript are copied out at the end.
 */
#include "tests/support/bot_games.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "bot/bot_picks.h"
#include "tests/support/fake_clock.h"

BotSettings quick_settings(int games, uint32_t seed, BotLevel level, bool random_policy) {
    BotSettings s;
    s.think_ms = 0;
    s.games = games;
    s.seed = seed;
    s.level = level;
    s.random_policy = random_policy;
    s.token_patience_ms = 0;
    return s;
}

BotGamesResult play_bot_games(BotSettings player0, BotSettings player1, const BotGameHooks& hooks) {
    BotGamesResult out{};
    TwoInstances two;
    two.start();
    Instance* inst[2] = {&two.server(), &two.client()};
    BotPlayer bots[2];
    // Bot output goes to an anonymous temporary file, which is closed before returning.
    FILE* sink = std::tmpfile();
    int32_t now = 0;
    // A first_token of -1 in player0 means none was named, so the server takes the chance token.
    // The client's own choice is cleared, so it only completes the server's.
    if (player0.first_token == -1) player0.first_token = BUTTON_TOKEN_CHANCE;
    player1.first_token = -1;
    // The client completes the server's choice: it waits until that has
    // arrived (the server chooses at once), as it would wait for a person.
    player1.token_patience_ms = 1000;
    const BotSettings settings[2] = {player0, player1};
    for (int i = 0; i < 2; ++i) {
        bots[i].out = sink;
        start_bot_player(bots[i], settings[i], *inst[i], now);
    }
    BotGamePlayers players{two, {inst[0], inst[1]}, {&bots[0], &bots[1]}};
    // The bound of 400000 steps (4000 s of fake time) only stops a game that never finishes.
    for (int step = 0; step < 400000; ++step) {
        now += 10;
        // The game's clock (an undo request's hold, an offer's time) runs
        // with the players'.
        set_clock_ms(static_cast<uint32_t>(now));
        bool moved = false;
        for (int i = 0; i < 2; ++i) {
            while (two.deliver_one(*inst[i])) {
                bot_observe(bots[i], *inst[i], now, true);
                moved = true;
            }
        }
        // The games are compared only with both queues empty, because lines in flight leave them
        // briefly apart. The hook runs only when they match.
        if (two.pending(*inst[0]) == 0 && two.pending(*inst[1]) == 0) {
            const std::string diff = two.difference();
            EXPECT_EQ("", diff);
            if (!diff.empty()) break;
            if (hooks.between_steps) hooks.between_steps(players);
        }
        for (int i = 0; i < 2; ++i) {
            if (hooks.before_act) hooks.before_act(players, i);
            // Whether the bot had picks is read before it acts. A step where it had picks yet sent
            // nothing can then count as a stall.
            const bool had_picks = !list_picks(*inst[i], bots[i].memory, *bots[i].scratch).empty();
            const int made = bots[i].picks_made;
            const bool sent = bot_act(bots[i], *inst[i], now);
            if (sent) moved = true;
            if (bots[i].picks_made > made && !sent) ++out.silent_picks[i];
            // Only a grant the peer would drop is held back.
            const bool held_back = inst[i]->scene().buttons[BUTTON_UNDO_ACCEPT].visible && !bots[i].offer_answerable;
            // The client waits for the server's token, as it would for a person's.
            const bool awaits_token = i == 1 && inst[i]->game.phase == PHASE_FIRST_PLAYER &&
                                      inst[i]->game.tokens[ROLE_SERVER] == -1;
            // Held-back grants, the client awaiting the server's token, and a finished bot are not
            // stalls.
            if (had_picks && !sent && !held_back && !awaits_token && !bot_finished(bots[i], *inst[i], now))
                ++out.stalls[i];
        }
        if (bot_finished(bots[0], *inst[0], now) && bot_finished(bots[1], *inst[1], now)) break;
        // After a failure, a step with nothing delivered and nothing sent would repeat until the
        // bound, so the loop stops.
        if (!moved && testing::Test::HasFailure()) break;
    }
    for (int i = 0; i < 2; ++i) {
        out.games[i] = bots[i].games_finished;
        out.wins[i][0] = bots[i].wins[0];
        out.wins[i][1] = bots[i].wins[1];
        out.picks[i] = bots[i].picks_made;
        out.refused[i] = bots[i].picks_refused;
    }
    restore_clock();
    out.transcript = two.transcript();
    std::fclose(sink);
    return out;
}
