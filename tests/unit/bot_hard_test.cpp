// The hard level's parts: the clues that moves give about face-down enemy
// pieces, the identities it draws for them, the fights it plays forward on
// a world, and its search, which must leave the live instance as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/random.h"
#include "bot/bot_picks.h"
#include "bot/bot_policy.h"
#include "bot/bot_view.h"
#include "bot/enemy_clues.h"
#include "bot/level_choice.h"
#include "bot/level_hard.h"
#include "bot/world_play.h"
#include "tests/support/positions.h"

namespace {

// Strengths as the shipped pieces have them.
constexpr int STRENGTH[PIECE_COUNT] = {6, 4, 5, 7, 5, 5, 4, 5, 5, 2, 5, 4, 3, 2, 3, 1, 5, 6};

uint32_t ids(std::initializer_list<int> identities) {
    uint32_t m = 0;
    for (int i : identities) m |= 1u << i;
    return m;
}

constexpr uint32_t SIDE0 = 0x1ffu;
constexpr uint32_t SIDE1 = 0x1ffu << SIDE_PIECES;

class BotHard : public BoardPosition {
protected:
    BotHard() {
        for (int i = 0; i < PIECE_COUNT; ++i) {
            g.pieces[i].value = STRENGTH[i];
            s.roster[i].target.brightness = 1;
        }
        for (int k = 0; k < CARD_COUNT; ++k) g.cards[k].value = 1;
    }
    // A view of the empty board (its links are the board's), played as side.
    BotView board_view(int side) {
        play_as(side);
        BotMemory memory{};
        RandomState own{5};
        observe_game(memory, inst, own);
        BotView v = build_bot_view(inst, memory);
        v.game_number = 1;
        return v;
    }
    std::unique_ptr<Instance> scratch = std::make_unique<Instance>();
};

// Each case: the enemy piece with view id `who` goes from one region to
// another after a view in phase `phase` (the enemy to move); the player's
// side holds the region it goes to. What the clue leaves it may be.
TEST_F(BotHard, CluesFromMovesOnlySomePiecesMake) {
    struct Case {
        const char* name;
        int local_side;
        int phase;
        int who, from, to;
        uint32_t may_be;
    };
    const Case cases[] = {
        {"side 0 attacks sideways: Sidelong Pell", 1, PHASE_TURN, 4, 11, 10, ids({4})},
        {"side 0 attacks a region no step away: Vay or Dessa", 1, PHASE_TURN, 4, 15, 7, ids({5, 6})},
        {"side 0 steps forward: anyone", 1, PHASE_TURN, 4, 13, 10, SIDE0},
        {"side 1 attacks sideways: Crabwise Dunn", 0, PHASE_TURN, 12, 13, 14, ids({17})},
        {"side 1 attacks one step back: Crabwise Dunn", 0, PHASE_TURN, 12, 10, 6, ids({17})},
        {"side 1 rides a channel: anyone", 0, PHASE_TURN, 12, 11, 10, SIDE1},
        {"side 1 steps aside when attacked: the key piece", 0, PHASE_DEFENDER_OPTION, 12, 10, 11, ids({9})},
        {"side 1 pulls back when its attack is met: Nessa", 0, PHASE_DEFENDER_OPTION, 12, 7, 4, ids({11})},
        {"a piece sent home after a fight: anyone", 1, PHASE_RESULT, 4, 7, 13, SIDE0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BotView before = board_view(c.local_side);
        const int enemy = 1 - c.local_side;
        before.phase = c.phase;
        before.current_side = c.phase == PHASE_TURN ? enemy : c.local_side;
        before.pieces[c.who].side = enemy;
        before.pieces[c.who].place = c.from;
        before.regions[c.to].owner = c.local_side;
        EnemyClues clues{};
        reset_enemy_clues(clues, before);
        EXPECT_EQ(enemy == 0 ? SIDE0 : SIDE1, clue_mask(clues, before, c.who)) << "nothing known yet";
        BotView after = before;
        after.phase = PHASE_CHOOSE_CARDS;
        after.pieces[c.who].place = c.to;
        note_enemy_clues(clues, after);
        EXPECT_EQ(c.may_be, clue_mask(clues, after, c.who));
        // A new game forgets.
        after.game_number += 1;
        note_enemy_clues(clues, after);
        EXPECT_EQ(enemy == 0 ? SIDE0 : SIDE1, clue_mask(clues, after, c.who));
    }
}

// Side 1's view ids 9 and 10 have been seen (as 12 and 15), the piece
// with view id 17 has fallen (identity 16 in the roster): the six others
// stand face down and take the six identities left, each once.
TEST_F(BotHard, DrawnIdentitiesAgreeWithTheView) {
    BotView v = board_view(0);
    const int regions[SIDE_PIECES] = {1, 2, 3, 4, 5, 6, 7, 8, -1};
    for (int x = SIDE_PIECES; x < PIECE_COUNT; ++x) {
        v.pieces[x] = ViewPiece{1, regions[x - SIDE_PIECES], -1};
        v.fallen[x] = false;
    }
    v.pieces[9].identity = 12;
    v.pieces[10].identity = 15;
    v.fallen[16] = true;
    const std::set<int> left = {9, 10, 11, 13, 14, 17};
    EnemyClues clues{};
    reset_enemy_clues(clues, v);

    struct Case {
        const char* name;
        uint32_t clue_13, clue_14;  // what view ids 13 and 14 may be by their moves
        int always_13;              // the identity view id 13 must get, -1 any
    };
    const Case cases[] = {
        {"no clue", SIDE1, SIDE1, -1},
        {"view id 13 attacked sideways", ids({17}), SIDE1, 17},
        {"clues that cannot both hold are dropped", ids({17}), ids({17}), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clues.may_be[13] = c.clue_13;
        clues.may_be[14] = c.clue_14;
        RandomState rng{3};
        std::set<int> seen_at_11;
        for (int draw = 0; draw < 200; ++draw) {
            int identity_of[PIECE_COUNT];
            ASSERT_TRUE(sample_identities(v, clues, rng, identity_of));
            std::set<int> given;
            for (int x = 0; x < PIECE_COUNT; ++x) {
                const bool hidden = x >= 11 && x <= 16;
                if (!hidden) {
                    EXPECT_EQ(-1, identity_of[x]) << "view id " << x;
                    continue;
                }
                EXPECT_EQ(1u, left.count(identity_of[x])) << "view id " << x << " got " << identity_of[x];
                given.insert(identity_of[x]);
            }
            EXPECT_EQ(left, given) << "each identity left once";
            if (c.always_13 >= 0) {
                EXPECT_EQ(c.always_13, identity_of[13]);
            }
            seen_at_11.insert(identity_of[11]);
        }
        const size_t expected = c.always_13 >= 0 ? left.size() - 1 : left.size();
        EXPECT_EQ(expected, seen_at_11.size()) << "view id 11 takes every identity it may have";
    }

    // One more face-down piece than identities left: no world fits.
    v.pieces[17].place = 9;
    int identity_of[PIECE_COUNT];
    RandomState rng{3};
    EXPECT_FALSE(sample_identities(v, clues, rng, identity_of));
}

// A move played forward on a record runs its fight to the end with the
// likely choices, and the turn passes.
TEST_F(BotHard, WorldMovesFightToTheEnd) {
    struct Case {
        const char* name;
        std::function<void()> setup;
        WorldMove move;
        std::vector<std::pair<int, int>> places;  // piece, region (-1 fallen) afterwards
    };
    const Case cases[] = {
        {"Grennet (7) beats Pike-Snare Ulla (3)",
         [this] {
             put_pieces(g, 7, {3});
             put_pieces(g, 4, {12});
             put_pieces(g, 0, {9});
         },
         {3, 4},
         {{3, 4}, {12, -1}}},
        {"Oda (6) falls to Crabwise Dunn (6 and a card against a card that adds as much)",
         [this] {
             put_pieces(g, 7, {0});
             put_pieces(g, 4, {17});
             put_pieces(g, 0, {9});
             g.cards[SIDE_CARDS + 4].value = 3;  // side 1's best card is higher
         },
         {0, 4},
         {{0, -1}, {17, 4}}},
        {"the key piece steps aside into the free region beside it",
         [this] {
             put_pieces(g, 7, {3});
             put_pieces(g, 4, {9});
         },
         {3, 4},
         {{3, 4}, {9, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_position(g);
        for (int i = 0; i < PIECE_COUNT; ++i) g.pieces[i].value = STRENGTH[i];
        for (int k = 0; k < CARD_COUNT; ++k) g.cards[k].value = 1;
        put_pieces(g, 15, {8});
        put_pieces(g, 0, {10, 11});
        c.setup();
        play_world_move(g, c.move);
        EXPECT_EQ(PHASE_TURN, g.phase);
        EXPECT_EQ(1, g.current_side);
        for (const auto& [piece, region] : c.places) EXPECT_EQ(region, g.pieces[piece].place) << "piece " << piece;
        EXPECT_EQ("", occupancy_problems(g));
    }
}

// The search plays its worlds with a scratch instance: the live instance's
// record, snapshots, shared random sequence, log and lines are as they
// were, and the pick is one of those listed.
TEST_F(BotHard, TheSearchLeavesTheLiveInstanceAlone) {
    put_pieces(g, 13, {3, 2});
    put_pieces(g, 11, {5});
    put_pieces(g, 10, {0});
    put_pieces(g, 15, {8});
    put_pieces(g, 7, {12});
    put_pieces(g, 4, {9, 10});
    put_pieces(g, 3, {15});
    put_pieces(g, 0, {11, 13});
    for (int i = SIDE_PIECES; i < PIECE_COUNT; ++i) set_seen_by_opponent(g, i, false);
    for (int fallen : {1, 4, 6, 7, 14, 16, 17}) s.roster[fallen].target.brightness = 0;
    g.cards[9].used = g.cards[10].used = 1;  // only moves are left: the search decides
    inst.snapshots[0] = g;
    g.random_state = 12345;
    RandomState own{8};
    BotMemory memory{};
    observe_game(memory, inst, own);
    const BotView view = build_bot_view(inst, memory);
    int identity_of[PIECE_COUNT];
    RandomState probe{1};
    ASSERT_TRUE(sample_identities(view, EnemyClues{}, probe, identity_of)) << "the search has worlds to play";

    const auto game_before = std::make_unique<GameState>(g);
    const auto snapshot_before = std::make_unique<GameState>(inst.snapshots[0]);
    const int newest_line = inst.log.newest;
    const std::vector<Pick> picks = list_picks(inst, memory, *scratch);
    std::vector<PickView> views;
    for (const Pick& p : picks) views.push_back(p.view);
    ASSERT_GT(views.size(), 2u);
    PolicyMemory policy{};
    reset_policy_memory(policy);
    LevelMemory level{};
    const int chosen = choose_level_pick(LEVEL_HARD, inst, memory, view, views, policy, level, own);
    ASSERT_GE(chosen, 0);
    ASSERT_LT(chosen, static_cast<int>(views.size()));
    EXPECT_EQ(PICK_MOVE, views[chosen].kind);
    EXPECT_EQ(0, std::memcmp(game_before.get(), &g, sizeof g)) << "the live record changed";
    EXPECT_EQ(0, std::memcmp(snapshot_before.get(), &inst.snapshots[0], sizeof g)) << "a snapshot changed";
    EXPECT_EQ(12345u, g.random_state) << "the shared sequence moved";
    EXPECT_EQ(newest_line, inst.log.newest) << "a line was logged";
    EXPECT_EQ("", sent);
    EXPECT_TRUE(pick_acts(inst, picks[chosen], *scratch));
}

}  // namespace
