// A test with two instances playing each other through clicks (see
// TwoInstances), addressed by the side each plays. Every delivery of
// messages is followed by the lockstep comparison of the two games.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/positions.h"
#include "tests/support/two_instances.h"

using Lines = std::vector<std::string>;

class LockstepTest : public ::testing::Test {
protected:
    Instance& on(int side) { return two.side(side); }
    GameState& game(int side) { return two.side(side).game; }

    // The input of side's player; the lines it sent, nothing delivered.
    Lines press(int side, const Click& click);
    // The same, then every queued line delivered (and the games compared).
    Lines act(int side, const Click& click);
    // A piece picked up and then the click: both inputs of one action.
    Lines act(int side, int piece, const Click& click);

    // A position built on both instances alike; the server plays side 1
    // unless said otherwise. Nothing is queued afterwards.
    void position(const std::function<void(GameState&)>& build, int side_to_move = 0, int server_side = 1) {
        two.start_position(server_side, build, side_to_move);
    }

    // A whole start by clicks: tokens (server first), then both sides
    // deploy in index order and press ready; side 0 is to move.
    void start_game_by_clicks(int server_token = 0, int client_token = 1);

    TwoInstances two;
};

// Fight set-ups shared by the scenario tests: attacker a of the side to
// move stands engaged with defender d in d's region (as after a move into
// a region with one enemy); phase and fighters as begin_combat finds them.
void engage(GameState& g, int attacker, int defender);
