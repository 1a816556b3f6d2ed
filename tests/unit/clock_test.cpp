// The one clock: read only by update(), steady between updates.
#include "app/game_clock.h"

#include <gtest/gtest.h>

#include "app/instance.h"
#include "app/random.h"

namespace {

uint32_t fake_ticks = 0;
uint32_t read_fake() { return fake_ticks; }

class ClockTest : public testing::Test {
protected:
    // Installs the fake before each test and clears it afterwards, so the fixture's tests read
    // only fake_ticks and later tests get the default source back.
    void SetUp() override { set_tick_source(read_fake); }
    void TearDown() override { set_tick_source(nullptr); }
};

TEST_F(ClockTest, NowHoldsTheLastUpdateUntilTheNext) {
    fake_ticks = 1000;
    // update() reads the source and returns the value it stores; now() keeps returning that stored
    // value even after fake_ticks changes.
    EXPECT_EQ(game_clock.update(), 1000);
    fake_ticks = 1750;
    EXPECT_EQ(game_clock.now(), 1000);
    EXPECT_EQ(game_clock.now(), 1000);
    EXPECT_EQ(game_clock.update(), 1750);
    EXPECT_EQ(game_clock.now(), 1750);
}

TEST_F(ClockTest, ClockSeedReadsTheTickSource) {
    Instance inst;
    ActiveInstance on(inst);
    fake_ticks = 123456;
    seed_random_from_clock();
    // The seed goes into the active instance's generator state and equals the raw tick value.
    EXPECT_EQ(inst.own_rng.state, 123456u);
}

// A plain TEST outside the fixture clears the source itself; against real time only non-negativity
// and ordering can be checked.
TEST(Clock, DefaultSourceIsMonotonicMilliseconds) {
    set_tick_source(nullptr);
    const int32_t a = game_clock.update();
    const int32_t b = game_clock.update();
    EXPECT_GE(a, 0);
    EXPECT_GE(b, a);
}

}  // namespace
