// The comparison of two instances covers the whole game record. At every
// point of a game (the first-player choice, the deployment, play and the
// result after a game over), every byte of the live game from where the
// comparison begins there (the whole record, or the session part between
// games) and of each restorable undo snapshot is compared: a change of it
// alone makes two agreeing instances differ, and their digests too.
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

    // Every byte of g (the client's live game or one of its snapshots):
    // those from where the comparison begins are each noticed, those
    // before it are not.
    void walk(const char* what, GameState& g) {
        SCOPED_TRACE(what);
        auto* bytes = reinterpret_cast<unsigned char*>(&g);
        const size_t from = lockstep_compared_from(g);
        ASSERT_TRUE(from == 0 || from == SESSION_PART_OFFSET) << from;
        if (from > 0) {
            EXPECT_FALSE(noticed(bytes, from)) << "the finished game's board and fight are compared";
        }
        int missed = 0;
        for (size_t i = from; i < sizeof(GameState) && missed < 10; ++i) {
            if (noticed(bytes + i, 1)) continue;
            ADD_FAILURE() << lockstep_field_name(g, i) << " is not compared";
            ++missed;
        }
    }

    TwoInstances two;
};

TEST_F(LockstepComparison, InPlayEveryByteIsCompared) {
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
    // The record holds nothing but what decides the game: in play all of
    // it is compared, the live game's and each snapshot's.
    EXPECT_EQ(lockstep_compared_from(client.game), 0u);
    EXPECT_EQ(lockstep_compared_from(client.snapshots[0]), 0u);
    walk("live game", client.game);
    walk("snapshot 0", client.snapshots[0]);
    walk("snapshot 1", client.snapshots[1]);
}

struct StageCase {
    const char* name;
    bool (*reached)(const GameState&);
};

void PrintTo(const StageCase& c, std::ostream* os) { *os << c.name; }

class Stages : public LockstepComparison, public ::testing::WithParamInterface<StageCase> {};

TEST_P(Stages, EveryByteFromTheComparedPartIsCompared) {
    const auto reached = GetParam().reached;
    play_until([reached](const Instance& inst) { return reached(inst.game); });
    if (HasFatalFailure()) return;
    ASSERT_EQ(two.difference(), "");
    walk("live game", two.client().game);
}

// Each point of a game between games (the session part is compared) and
// the deployment (compared whole, as in play).
INSTANTIATE_TEST_SUITE_P(
    Points, Stages,
    ::testing::Values(
        StageCase{"first_player_choice_after_a_game",
                  [](const GameState& g) {
                      return g.phase == PHASE_FIRST_PLAYER && games_won_by_side(g, 0) + games_won_by_side(g, 1) > 0;
                  }},
        StageCase{"deployment_with_a_piece_placed",
                  [](const GameState& g) { return g.phase == PHASE_DEPLOYMENT && g.to_deploy[0] + g.to_deploy[1] < 17; }},
        StageCase{"result_after_a_game_over",
                  [](const GameState& g) { return g.phase == PHASE_RESULT && g.after_ack == AFTER_ACK_NEW_CHOICE; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
