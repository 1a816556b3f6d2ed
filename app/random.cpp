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

namespace {

int traced_draw(RandomState& rs, int n) {
    if (n == 0) n = 1;
    const int r = random_next(rs) % n;
    trace_printf("Rand...%d (%d)\n", r, n);
    return r;
}

}  // namespace

void seed_random(GameState& g, int seed) {
    g.random_state = static_cast<uint32_t>(seed);
    trace_printf("Srand:%d\n", seed);
}

int random_below(GameState& g, int n) {
    RandomState rs{g.random_state};
    const int r = traced_draw(rs, n);
    g.random_state = rs.state;
    return r;
}

void seed_random_from_clock() { random_seed(instance().own_rng, read_ticks()); }

int own_random_below(int n) { return traced_draw(instance().own_rng, n); }
