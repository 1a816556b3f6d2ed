// The levels of the computer player: their names, the easy level's
// mistakes (each a fixed pattern, none a pointless pick), and what every
// level does alike: it concedes a game it cannot go on with, and only such
// a game.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/random.h"
#include "bot/bot_picks.h"
#include "bot/bot_player.h"
#include "bot/bot_policy.h"
#include "bot/level_choice.h"
#include "rules/board.h"
#include "rules/combat.h"
#include "tests/support/bot_games.h"
#include "tests/support/positions.h"

namespace {

// Strengths as the shipped pieces have them.
constexpr int STRENGTH[PIECE_COUNT] = {6, 4, 5, 7, 5, 5, 4, 5, 5, 2, 5, 4, 3, 2, 3, 1, 5, 6};

TEST(BotLevelNames, ReadAndWritten) {
    for (BotLevel level : ALL_LEVELS) {
        BotLevel read = LEVEL_NORMAL;
        EXPECT_TRUE(parse_bot_level(bot_level_name(level), read));
        EXPECT_EQ(level, read);
    }
    EXPECT_STREQ("easy", bot_level_name(LEVEL_EASY));
    EXPECT_STREQ("normal", bot_level_name(LEVEL_NORMAL));
    EXPECT_STREQ("hard", bot_level_name(LEVEL_HARD));
    for (const char* bad : {"", "Easy", "hardest", "norm", "2"}) {
        BotLevel read = LEVEL_HARD;
        EXPECT_FALSE(parse_bot_level(bad, read)) << bad;
        EXPECT_EQ(LEVEL_HARD, read) << "left as it was";
    }
}

class BotLevels : public BoardPosition {
protected:
    BotLevels() {
        clear_position(g);
        for (int i = 0; i < PIECE_COUNT; ++i) {
            g.pieces[i].value = STRENGTH[i];
            s.roster[i].target.brightness = 1;
        }
        // Every fight card +1, but for the few a case raises.
        for (int k = 0; k < CARD_COUNT; ++k) g.cards[k].value = 1;
    }
    // What a player of the level picks now; its own generator from seed.
    PickView decide(BotLevel level, uint32_t seed) {
        RandomState own{seed};
        BotMemory memory{};
        observe_game(memory, inst, own);
        const std::vector<Pick> picks = list_picks(inst, memory, *scratch);
        EXPECT_FALSE(picks.empty());
        if (picks.empty()) return PickView{PICK_ACKNOWLEDGE, -1, -1, -1, -1, -1};
        std::vector<PickView> views;
        for (const Pick& p : picks) views.push_back(p.view);
        PolicyMemory policy{};
        reset_policy_memory(policy);
        LevelMemory level_memory{};
        return views[choose_level_pick(level, inst, memory, build_bot_view(inst, memory), views, policy, level_memory,
                                       own)];
    }
    std::unique_ptr<Instance> scratch = std::make_unique<Instance>();
};

// The easy level's patterns, each in a position where the normal level
// does otherwise; the same whatever its own generator draws.
TEST_F(BotLevels, EasyMistakesFollowPatterns) {
    struct Case {
        const char* name;
        std::function<void()> setup;
        PickKind kind;
        int piece, region, card;  // -1: any
    };
    const Case cases[] = {
        {"the highest card, although +1 wins as well",
         [this] {
             g.cards[4].value = 3;
             g.cards[2].value = 2;
             put_pieces(g, 7, {3});  // 7 against 3: any card wins
             put_pieces(g, 4, {12});
             put_pieces(g, 0, {9});
             put_pieces(g, 15, {8});
             move_piece(g, 3, 4, 10);
         },
         PICK_CARD, -1, -1, 4},
        {"attacked, the key piece goes on to the cards instead of slipping aside",
         [this] {
             play_as(1);
             put_pieces(g, 7, {0});
             put_pieces(g, 4, {9, 12});
             put_pieces(g, 0, {10});
             put_pieces(g, 15, {8});
             move_piece(g, 0, 4, 10);
             choose_target(g, 0, 9);
         },
         PICK_GO_ON, -1, -1, -1},
        {"the guard lets the jumper pass",
         [this] {
             put_pieces(g, 7, {1});
             put_pieces(g, 11, {5});
             put_pieces(g, 4, {12});
             put_pieces(g, 0, {9});
             set_seen_by_opponent(g, 12, false);
             set_seen_by_opponent(g, 9, false);
             g.current_side = 1;
             move_piece(g, 12, 11, 10);
         },
         PICK_DECLINE, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setup();
        for (uint32_t seed : {1u, 2u, 3u, 4u}) {
            const PickView p = decide(LEVEL_EASY, seed);
            EXPECT_EQ(c.kind, p.kind);
            if (c.card >= 0) {
                EXPECT_EQ(c.card, p.card);
            }
        }
        const PickView normal = decide(LEVEL_NORMAL, 1);
        EXPECT_FALSE(normal.kind == c.kind && (c.card < 0 || normal.card == c.card))
            << "the normal level makes the same pick: no mistake shown";
        clear_position(g);
        play_as(0);
        for (int i = 0; i < PIECE_COUNT; ++i) g.pieces[i].value = STRENGTH[i];
        for (int k = 0; k < CARD_COUNT; ++k) g.cards[k].value = 1;
    }
}

// A move that wins at once is never among the easy level's stray moves.
TEST_F(BotLevels, EasyNeverMissesAWinningMove) {
    play_as(1);
    g.current_side = 1;
    put_pieces(g, 13, {9});
    put_pieces(g, 15, {2, 3});
    put_pieces(g, 11, {15, 16});
    put_pieces(g, 14, {8});
    put_pieces(g, 0, {10, 11});
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        const PickView p = decide(LEVEL_EASY, seed);
        EXPECT_EQ(PICK_MOVE, p.kind);
        EXPECT_EQ(9, p.piece);
        EXPECT_EQ(15, p.region);
    }
}

// Whole games of the easy level against the normal one, with sides
// alternating: the easy level's set-up is the same every game, about one
// turn in three (and never none) it does not make the normal level's
// move, and it never makes a pick the normal level finds pointless while
// a sensible one is there.
TEST(BotLevelGames, EasyPlaysItsPatternAndNoPointlessPick) {
    int set_ups_seen[2] = {0, 0};
    int turns = 0, strays = 0, pointless = 0;
    int last_game = -1;
    BotGameHooks hooks;
    hooks.before_act = [&](BotGamePlayers& p, int i) {
        if (i != 0) return;
        const Instance& inst = *p.inst[0];
        BotPlayer& bot = *p.bots[0];
        const GameState& g = inst.game;
        if (g.phase == PHASE_TURN && bot.games_finished != last_game) {
            last_game = bot.games_finished;
            const int own = inst.local_side;
            std::vector<int> expected(PIECE_COUNT, -1);
            if (own == 0) {
                expected = {11, 13, 15, 10, 15, 15, 14, 15, 12};
            } else {
                expected = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, -2, -2, 0, 0, 0, 0, -2, -2};
            }
            for (int piece = own * SIDE_PIECES; piece < own * SIDE_PIECES + SIDE_PIECES; ++piece) {
                const int at = g.pieces[piece].place;
                if (expected[piece] == -2) EXPECT_TRUE(at >= 2 && at <= 5) << "piece " << piece << " at " << at;
                else EXPECT_EQ(expected[piece], at) << "piece " << piece;
            }
            ++set_ups_seen[own];
        }
        std::vector<Pick> picks = list_picks(inst, bot.memory, *bot.scratch);
        if (picks.empty() || !game_in_progress(g) || inst.scene().buttons[BUTTON_UNDO_ACCEPT].visible) return;
        std::vector<PickView> views;
        for (const Pick& pick : picks) views.push_back(pick.view);
        const BotView view = build_bot_view(inst, bot.memory);
        PolicyMemory policy = bot.policy;
        LevelMemory level_memory = bot.level_memory;
        RandomState rng = bot.rng;
        const int easy = choose_level_pick(LEVEL_EASY, inst, bot.memory, view, views, policy, level_memory, rng);
        policy = bot.policy;
        rng = bot.rng;
        const std::vector<double> scores = score_sensible_picks(view, views, policy, rng);
        bool sensible_there = false;
        int best = 0;
        for (size_t k = 0; k < scores.size(); ++k) {
            sensible_there = sensible_there || scores[k] >= POINTLESS_SCORE;
            if (scores[k] > scores[best]) best = static_cast<int>(k);
        }
        if (sensible_there && scores[easy] < POINTLESS_SCORE) ++pointless;
        int moves = 0;
        for (const PickView& v : views) moves += v.kind == PICK_MOVE;
        if (g.phase == PHASE_TURN && moves > 1) {
            ++turns;
            if (views[easy].kind != views[best].kind || views[easy].piece != views[best].piece ||
                views[easy].region != views[best].region)
                ++strays;
        }
    };
    BotSettings easy = quick_settings(4, 500, LEVEL_EASY);
    easy.first_token = FIRST_TOKEN_ALTERNATE;
    const BotGamesResult r = play_bot_games(easy, quick_settings(4, 501, LEVEL_NORMAL), hooks);
    EXPECT_EQ(4, r.games[0]);
    EXPECT_EQ(2, set_ups_seen[0]);
    EXPECT_EQ(2, set_ups_seen[1]);
    EXPECT_EQ(0, pointless);
    EXPECT_GT(turns, 40);
    EXPECT_GT(strays * 100, turns * 15) << strays << " of " << turns;
    EXPECT_LT(strays * 100, turns * 60) << strays << " of " << turns;
}

// A side whose pieces cannot move (side 0's pieces in side 1's home, its
// special cards spent) cannot go on: every level concedes. With one piece
// that can still move, none does.
TEST_F(BotLevels, EveryLevelConcedesOnlyAGameItCannotGoOn) {
    for (const bool stuck : {true, false}) {
        for (BotLevel level : ALL_LEVELS) {
            SCOPED_TRACE(std::string(bot_level_name(level)) + (stuck ? ": stuck" : ": a move left"));
            clear_position(g);
            play_as(0);
            for (int i = 0; i < PIECE_COUNT; ++i) {
                g.pieces[i].value = STRENGTH[i];
                s.roster[i].target.brightness = 1;
            }
            put_pieces(g, 0, {0, 1, 2});
            if (!stuck) put_pieces(g, 13, {3});
            put_pieces(g, 5, {9, 10});
            g.cards[9].used = 1;
            g.cards[10].used = 1;
            BotPlayer bot;
            start_bot_player(bot, quick_settings(0, 9, level), inst, 0);
            FILE* sink = std::tmpfile();
            bot.out = sink;
            bot_observe(bot, inst, 0, false);
            sent.clear();
            EXPECT_TRUE(bot_act(bot, inst, 1000));
            std::fclose(sink);
            EXPECT_EQ(stuck, sent == "V\n") << sent;
        }
    }
}

}  // namespace
