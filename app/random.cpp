#include "app/random.h"

#include "app/game_clock.h"
#include "app/instance.h"
#include "app/trace.h"

// A 32-bit linear congruential generator with a 15-bit output: unsigned
// arithmetic only, so every platform and compiler draws the same sequence.
int random_next(RandomState& rs) {
    rs.state = rs.state * 1103515245u + 12345u;
    return static_cast<int>((rs.state >> 16) & 0x7FFFu);
}

void random_seed(RandomState& rs, uint32_t seed) { rs.state = seed; }

void seed_random_from_clock() { random_seed(instance().rng, read_ticks()); }

void seed_random(int seed) {
    random_seed(instance().rng, static_cast<uint32_t>(seed));
    trace_printf("Srand:%d\n", seed);
}

int random_below(int n) {
    if (n == 0) n = 1;
    int r = random_next(instance().rng) % n;
    trace_printf("Rand...%d (%d)\n", r, n);
    return r;
}
