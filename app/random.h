// The pseudo-random sequences.
//
// Shared deterministic core: our own generator, identical on every
// platform and compiler, so two instances seeded alike draw alike. The
// shared sequence's state is part of the game record
// (GameState::random_state); each instance also has a sequence of its own
// (Instance::own_rng, seeded from the clock) for what it alone decides:
// the seed of the games it starts, and the server's draw when both
// players leave the first move to chance.
#pragma once

#include <cstdint>

struct RandomState {
    uint32_t state;  // generator state; the whole sequence follows from it
};

// Raw draw in 0..32767, advancing the state (no trace).
int random_next(RandomState& rs);
void random_seed(RandomState& rs, uint32_t seed);

struct GameState;

// The shared sequence of g, with its traces on standard output.
void seed_random(GameState& g, int seed);  // prints "Srand:%d\n"
int random_below(GameState& g, int n);     // n 0 is taken as 1; prints "Rand...%d (%d)\n"

// The active instance's own sequence, traced alike.
void seed_random_from_clock();
int own_random_below(int n);
