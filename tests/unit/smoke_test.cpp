/*
 * Builds the test binary and checks that GameState stays trivially copyable.
 */
#include <gtest/gtest.h>
#include "rules/game_state.h"
TEST(Skeleton, Builds) { EXPECT_TRUE(std::is_trivially_copyable_v<GameState>); }
