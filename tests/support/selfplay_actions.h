// The random player of the self-play stress: one action of one player at a
// time, chosen from what that player's own instance shows.
//
// An action is what a person does in one go: a click, a piece picked up
// and a place or piece clicked, a middle click that reorders a stack, a
// line typed into the chat line (chat, "status", "score", "undo",
// "concede") or a key (Ctrl+Z, F12). Only actions that would do something
// are offered: moves and deployments come from the rules' own predicates,
// every other click is tried out on a scratch copy of the instance
// (TwoInstances::trial) and kept when it sends a line. Choices are
// weighted toward attacks and progress, so that games end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/two_instances.h"

// One input: a click (or typed line), or a key with its modifiers.
struct Input {
    Click click;
    int key = 0;  // an SDL key symbol; 0 = the click
    int mod = 0;

    static Input of(const Click& c) {
        Input in;
        in.click = c;
        return in;
    }
    static Input of_key(int key, int mod) {
        Input in;
        in.key = key;
        in.mod = mod;
        return in;
    }
};

std::string describe(const Input& input);
void play_input(TwoInstances& two, Instance& who, const Input& input);

struct ActionChoice {
    bool undo_requests = true;  // offer "undo" (typed or Ctrl+Z) where it is available
};

class SelfPlayActions {
public:
    SelfPlayActions(uint64_t seed, ActionChoice choice);

    // The inputs of one action of who's player, drawn at random among the
    // actions its own instance offers; false when it offers none.
    bool choose(TwoInstances& two, Instance& who, std::vector<Input>& action);
    // A concession, typed or by F12.
    std::vector<Input> concession();

    uint32_t next();
    // True with probability 1 / n.
    bool one_in(uint32_t n) { return next() % n == 0; }

private:
    struct Candidate {
        std::vector<Input> inputs;
        int weight;  // tenths
    };
    void deployment(TwoInstances& two, Instance& who, std::vector<Candidate>& out);
    void moves(Instance& who, std::vector<Candidate>& out);
    void tried_clicks(TwoInstances& two, Instance& who, std::vector<Candidate>& out);
    void typed(Instance& who, std::vector<Candidate>& out);
    int move_weight(const GameState& g, int piece, int region) const;

    uint64_t state_;
    ActionChoice choice_;
};
