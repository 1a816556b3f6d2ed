// A player for both instances of a TwoInstances that makes random legal
// inputs: among every click (or piece picked up and click) that would send
// a line, it picks one at random, weighted toward attacks and progress so
// that games end, plays it and delivers everything. Used to find faults in
// long games and to record golden games.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/two_instances.h"

// One recorded input: "S <click>" or "C <click>" (see describe), or
// "* clock <ms>" when the clock had to move on (an undo hold).
using InputLog = std::vector<std::string>;

class RandomPlayer {
public:
    // crossing: now and then both players act before either's lines are
    // delivered (as two people clicking at the same moment).
    RandomPlayer(TwoInstances& two, uint32_t seed, bool crossing = false);

    // Plays one action of either player and delivers its lines; appends
    // the inputs to log. False when neither player can do anything.
    bool step(InputLog& log);

    // From the first-player choice (after TwoInstances::start) through one
    // whole game to the next first-player choice. After max_actions actions
    // the player whose turn it is concedes. False when play got stuck.
    bool play_game(InputLog& log, int max_actions = 2000);

private:
    struct Action {
        int who;                  // 0 server, 1 client
        std::vector<Click> clicks;
        int weight;               // in tenths
    };
    void collect(int who, std::vector<Action>& actions);
    const Action& pick(const std::vector<Action>& actions);
    void play(const Action& action, InputLog& log);
    int weight_of(const Instance& inst, const std::string& first_line) const;
    uint32_t next();

    TwoInstances& two_;
    uint64_t state_;
    bool crossing_;
};

// Replays a log on two started instances (each input followed by the
// delivery of everything, and then by after_each if given). False, with
// the reason, on a line it cannot read.
bool replay_inputs(TwoInstances& two, const InputLog& log, std::string& error,
                   const std::function<void()>& after_each = nullptr);
