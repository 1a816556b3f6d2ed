// Cheap random play for both instances of a TwoInstances: each input is
// drawn blindly (an own piece picked up and a place or piece clicked, any
// object clicked, a stack reordered, a console line typed), and the click
// handler decides whether it does anything. Only the deployment is played
// with a purpose (a waiting piece into a place of the zone that is still
// free, the ready button once all stand), as blind clicks there shuffle
// pieces for ever; and half the turns make one of the moves the rules
// allow, so that pieces meet. Unlike RandomPlayer it never tries clicks out, so tens
// of thousands of inputs take a moment; most do nothing, enough make
// progress to play whole games with fights, special cards and undo
// requests.
#pragma once

#include <cstdint>
#include <utility>

#include "tests/support/two_instances.h"

class RandomClicks {
public:
    explicit RandomClicks(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}

    // One input of a player drawn at random (nothing delivered).
    void play_one(TwoInstances& two);
    uint32_t next();

private:
    void deploy(TwoInstances& two, Instance& who);
    // One of the moves the rules allow the side to move, if it has any.
    bool move(TwoInstances& two, Instance& who);
    uint64_t state_;
};
