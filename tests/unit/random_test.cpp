// The shared random sequence: identical draws from identical seeds on every
// instance and platform, one state per instance, and its exact trace lines.
#include "app/random.h"

#include <gtest/gtest.h>

#include <string>

#include "app/instance.h"
#include "app/trace.h"

namespace {

// The classic portable 15-bit linear congruential sequence from seed 1; a
// peer built elsewhere draws exactly these, so any change here breaks play
// between versions.
TEST(Random, SequenceIsThePortableOne) {
    RandomState rs{0};
    random_seed(rs, 1);
    const int expected[] = {16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419};
    for (int want : expected) EXPECT_EQ(random_next(rs), want);
}

TEST(Random, SameSeedSameSequenceOnTwoInstances) {
    traces_enabled = false;
    Instance a, b;
    int draws_a[50], draws_b[50];
    seed_random(a.game, 731);
    seed_random(b.game, 5);  // differs, then reseeded alike below
    random_below(b.game, 10);
    seed_random(b.game, 731);
    // Interleaved draws: each instance's sequence depends only on its own state.
    for (int i = 0; i < 50; ++i) {
        const int n = 1 + i * 37 % 1024;
        draws_a[i] = random_below(a.game, n);
        draws_b[i] = random_below(b.game, n);
        ASSERT_EQ(draws_a[i], draws_b[i]) << "draw " << i;
        ASSERT_GE(draws_a[i], 0);
        ASSERT_LT(draws_a[i], n);
    }
    traces_enabled = true;
}

TEST(Random, TracesAndZeroBound) {
    Instance inst;
    ActiveInstance on(inst);
    traces_enabled = true;

    testing::internal::CaptureStdout();
    seed_random(inst.game, 1);
    const int first = random_below(inst.game, 100);
    const int zero = random_below(inst.game, 0);
    seed_random(inst.game, -3);
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(first, 16838 % 100);
    EXPECT_EQ(zero, 0);  // n 0 is taken as 1
    EXPECT_EQ(out, "Srand:1\nRand...38 (100)\nRand...0 (1)\nSrand:-3\n");
}

TEST(Random, ClockSeedIsSilentAndChangesOnlyTheActiveInstancesOwnSequence) {
    Instance a, b;
    b.own_rng.state = 42;
    a.game.random_state = 7;
    ActiveInstance on(a);
    testing::internal::CaptureStdout();
    seed_random_from_clock();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(b.own_rng.state, 42u);
    EXPECT_EQ(a.game.random_state, 7u) << "the shared sequence is not the instance's own";
}

}  // namespace
