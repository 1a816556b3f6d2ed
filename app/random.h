// The shared pseudo-random sequence.
//
// Shared deterministic core: our own generator, identical on every
// platform and compiler, so two instances seeded alike draw alike. Its
// state lives in the active instance.
#pragma once

#include <cstdint>

struct RandomState {
    uint32_t state;  // generator state; the whole sequence follows from it
};

// Raw draw in 0..32767, advancing the state (no trace).
int random_next(RandomState& rs);
void random_seed(RandomState& rs, uint32_t seed);

// The sequence of the active instance, with its traces on standard output.
void seed_random_from_clock();
void seed_random(int seed);      // prints "Srand:%d\n"
int random_below(int n);         // n 0 is taken as 1; prints "Rand...%d (%d)\n"
