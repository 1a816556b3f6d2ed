// The comparison of two instances covers the whole game record. At every
// point of a game (the first-player choice, the deployment, play and the
// result after a game over), every byte of the live game, of each
// restorable undo snapshot and of the random sequence's state is either
// compared (a change of it alone makes two agreeing instances differ, and
// their digests too) or lies in one of the parts that the comparison
// lists as ignored there (a change of those is never noticed).
#include "rules/lockstep.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/random_player.h"
#include "tests/support/two_instances.h"

namespace {

class LockstepComparison : public ::testing::Test {
protected:
    void SetUp() override { two.start(); }

    // Random play until `reached` holds for the server's instance.
    void play_until(const std::function<bool(const Instance&)>& reached) {
        RandomPlayer player(two, 7);
        InputLog log;
        for (int n = 0; n < 20000; ++n) {
            if (reached(two.server())) return;
            ASSERT_TRUE(player.step(log)) << "play got stuck";
        }
        FAIL() << "random play did not get there";
    }

    // Changes size bytes at `at` (inside the client instance), compares the
    // two instances and puts the bytes back; true when the change was
    // noticed. The digest must tell the same.
    bool noticed(void* at, size_t size) {
        auto* bytes = static_cast<unsigned char*>(at);
        const std::vector<unsigned char> saved(bytes, bytes + size);
        for (size_t i = 0; i < size; ++i) bytes[i] ^= 0xA5;
        const bool seen = !lockstep_difference(two.server(), two.client()).empty();
        const bool digest_differs = lockstep_digest(two.server()) != lockstep_digest(two.client());
        std::memcpy(bytes, saved.data(), size);
        EXPECT_EQ(seen, digest_differs) << "the digest and the comparison disagree";
        return seen;
    }

    // Every byte of g (the client's live game or one of its snapshots).
    void walk(const char* what, GameState& g) {
        SCOPED_TRACE(what);
        auto* bytes = reinterpret_cast<unsigned char*>(&g);
        std::vector<bool> ignored(sizeof(GameState));
        for (const LocalPart& part : lockstep_ignored_parts(g)) {
            ASSERT_LE(part.offset + part.size, sizeof(GameState)) << part.why;
            for (size_t i = part.offset; i < part.offset + part.size; ++i) ignored[i] = true;
            EXPECT_FALSE(noticed(bytes + part.offset, part.size))
                << "listed as ignored, but compared: " << part.why << " at " << lockstep_field_name(g, part.offset);
        }
        int missed = 0;
        for (size_t i = 0; i < sizeof(GameState) && missed < 10; ++i) {
            if (ignored[i] || noticed(bytes + i, 1)) continue;
            ADD_FAILURE() << lockstep_field_name(g, i) << " is neither compared nor listed as ignored";
            ++missed;
        }
    }

    TwoInstances two;
};

TEST_F(LockstepComparison, InPlayEveryByteIsComparedOrListed) {
    // Past the first fight, with both undo snapshots restorable.
    play_until([](const Instance& inst) {
        const GameState& g = inst.game;
        int fallen = 0;
        for (const Piece& p : g.pieces) fallen += p.place == -1;
        return g.phase <= PHASE_SCOUT && !(g.phase == PHASE_RESULT && g.after_ack == AFTER_ACK_NEW_CHOICE) &&
               fallen > 0 && inst.snapshots[0].undo_valid && inst.snapshots[1].undo_valid;
    });
    if (HasFatalFailure()) return;
    ASSERT_EQ(two.difference(), "");
    Instance& client = two.client();
    // The record holds nothing but what decides the game: in play none of
    // it is left out, the live game's nor a snapshot's.
    EXPECT_TRUE(lockstep_ignored_parts(client.game).empty());
    EXPECT_TRUE(lockstep_ignored_parts(client.snapshots[0]).empty());
    walk("live game", client.game);
    walk("snapshot 0", client.snapshots[0]);
    walk("snapshot 1", client.snapshots[1]);
    for (size_t i = 0; i < sizeof client.rng; ++i)
        EXPECT_TRUE(noticed(reinterpret_cast<unsigned char*>(&client.rng) + i, 1)) << "random state byte " << i;
    // Which instance plays which side.
    std::swap(client.local_side, client.remote_side);
    EXPECT_NE(two.difference(), "") << "the sides";
    std::swap(client.local_side, client.remote_side);
    EXPECT_EQ(two.difference(), "");
}

struct StageCase {
    const char* name;
    bool (*reached)(const GameState&);
};

void PrintTo(const StageCase& c, std::ostream* os) { *os << c.name; }

class Stages : public LockstepComparison, public ::testing::WithParamInterface<StageCase> {};

TEST_P(Stages, EveryByteIsComparedOrListed) {
    const auto reached = GetParam().reached;
    play_until([reached](const Instance& inst) { return reached(inst.game); });
    if (HasFatalFailure()) return;
    ASSERT_EQ(two.difference(), "");
    walk("live game", two.client().game);
}

// Each point of a game where the comparison looks at less than in play;
// after a game over also how that game ended.
INSTANTIATE_TEST_SUITE_P(
    Points, Stages,
    ::testing::Values(
        StageCase{"first_player_choice_after_a_game",
                  [](const GameState& g) { return g.phase == PHASE_FIRST_PLAYER && g.wins[0] + g.wins[1] + g.losses[0] + g.losses[1] > 0; }},
        StageCase{"deployment_with_a_piece_placed",
                  [](const GameState& g) { return g.phase == PHASE_DEPLOYMENT && g.to_deploy[0] + g.to_deploy[1] < 17; }},
        StageCase{"result_after_a_game_over",
                  [](const GameState& g) { return g.phase == PHASE_RESULT && g.after_ack == AFTER_ACK_NEW_CHOICE; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
