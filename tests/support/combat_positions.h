// Two instances of one game, started from the same position built
// directly: the first plays side 0, the second side 1.
//
// A rule action is run where it was taken and then on the peer, as the
// peer applies the action its message carries; after every action the two
// must agree on every field that decides the game (a test failure names
// the first differences).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

#include "app/instance.h"

class TwinPosition : public ::testing::Test {
protected:
    TwinPosition();
    ~TwinPosition() override;

    Instance& on(int side) { return side == 0 ? *side0_ : *side1_; }
    // The game as side's instance sees it.
    GameState& game(int side) { return on(side).game; }

    // Changes both games alike, each with its own instance active.
    void both(const std::function<void(GameState&)>& change);
    void put(int region, std::initializer_list<int> pieces);
    void strength(std::initializer_list<std::pair<int, int>> piece_values);
    void card_value(std::initializer_list<std::pair<int, int>> card_values);
    void spend(std::initializer_list<int> cards);

    // Runs an action taken by side: first on its instance, then on the
    // peer's; expects both to agree afterwards.
    void act(int side, const std::function<void(GameState&)>& action);

private:
    // Held apart: a game record is large, and the fixture stays small.
    std::unique_ptr<Instance> side0_;
    std::unique_ptr<Instance> side1_;
    bool traces_were_on_;
};
