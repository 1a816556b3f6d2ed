// Fairness of the computer player: it never reads a hidden identity. At
// each of its decisions along whole games, worlds it cannot tell from the
// true one are built by letting the enemy's never-seen face-down pieces
// take one another's identities; in each the player's view, the picks
// listed for it and its choice must be exactly those of the true world.
// Every level is held to this.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/random.h"
#include "bot/bot_picks.h"
#include "bot/bot_player.h"
#include "rules/invariants.h"
#include "tests/support/bot_games.h"
#include "tests/support/hidden_worlds.h"

namespace {

std::vector<PickView> views_of(const std::vector<Pick>& picks) {
    std::vector<PickView> views;
    for (const Pick& p : picks) views.push_back(p.view);
    return views;
}

bool same_views(const std::vector<PickView>& a, const std::vector<PickView>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
}

std::string describe(const PickView& p) {
    return std::string(pick_kind_name(p.kind)) + " piece " + std::to_string(p.piece) + " region " +
           std::to_string(p.region) + " card " + std::to_string(p.card) + " other " + std::to_string(p.other);
}

// What the player would pick now at inst, decided on a copy of its mind.
PickView choice_at(const BotPlayer& player, Instance& inst, const BotMemory& memory) {
    BotPlayer copy;
    copy_player_mind(copy, player, inst);
    copy.memory = memory;
    const std::vector<Pick> picks = list_picks(inst, copy.memory, *copy.scratch);
    return picks[bot_choose(copy, inst, picks)].view;
}

struct Counts {
    int decisions = 0;   // compared with worlds made
    int worlds = 0;
    int moved = 0;       // identities changed over all worlds
};

// The player at instance 0 is checked before each of its picks.
BotGameHooks fairness_hooks(Counts& counts, RandomState& world_rng) {
    BotGameHooks hooks;
    hooks.before_act = [&counts, &world_rng](BotGamePlayers& p, int i) {
        if (i != 0) return;
        Instance& inst = *p.inst[0];
        const BotPlayer& bot = *p.bots[0];
        const std::vector<Pick> picks = list_picks(inst, bot.memory, *bot.scratch);
        if (picks.size() < 2 || hidden_enemy_pieces(inst, bot.memory).size() < 2) return;
        ++counts.decisions;
        const BotView view = build_bot_view(inst, bot.memory);
        const PickView chosen = choice_at(bot, inst, bot.memory);
        for (int w = 0; w < 2; ++w) {
            HiddenWorld world = make_hidden_world(inst, bot.memory, world_rng);
            ++counts.worlds;
            counts.moved += world.moved;
            ASSERT_EQ("", instance_invariant_violation(*world.inst)) << "the harness broke the record";
            // The harness itself: the player must not be able to tell the
            // worlds apart. (A view is zeroed whole and filled field by
            // field, so its bytes compare.)
            const BotView seen = build_bot_view(*world.inst, world.memory);
            ASSERT_EQ(0, std::memcmp(&view, &seen, sizeof view)) << "the world's view differs";
            BotPlayer scratch_player;
            copy_player_mind(scratch_player, bot, *world.inst);
            const std::vector<Pick> world_picks = list_picks(*world.inst, world.memory, *scratch_player.scratch);
            EXPECT_TRUE(same_views(views_of(picks), views_of(world_picks))) << "the picks listed differ";
            const PickView other = choice_at(bot, *world.inst, world.memory);
            EXPECT_EQ(0, std::memcmp(&chosen, &other, sizeof chosen))
                << "true world: " << describe(chosen) << "; other world: " << describe(other);
            if (testing::Test::HasFailure()) return;
        }
    };
    return hooks;
}

TEST(BotFairness, SameViewSameChoiceAtEveryLevel) {
    for (BotLevel level : ALL_LEVELS) {
        SCOPED_TRACE(bot_level_name(level));
        Counts counts;
        RandomState world_rng{77};
        BotSettings checked = quick_settings(2, 300, level);
        checked.first_token = FIRST_TOKEN_ALTERNATE;  // both sides
        const BotGamesResult r =
            play_bot_games(checked, quick_settings(2, 301, LEVEL_NORMAL), fairness_hooks(counts, world_rng));
        EXPECT_EQ(2, r.games[0]);
        EXPECT_GT(counts.decisions, 30);
        EXPECT_GT(counts.moved, counts.worlds) << "the worlds hardly differ from the true one";
    }
}

}  // namespace
