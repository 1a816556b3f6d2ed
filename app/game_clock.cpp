/*
 * Gives millisecond ticks from a replaceable source; game_clock keeps the reading from its last
 * update() call.
 */
#include "app/game_clock.h"

#include <chrono>

namespace {
uint32_t steady_ticks() {
    // start is fixed on the first call, which game_clock's initializer makes, so the default
    // counts from about program start.
    static const auto start = std::chrono::steady_clock::now();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start)
                                     .count());
}
TickSource tick_source = steady_ticks;
}  // namespace

Clock game_clock{static_cast<int32_t>(steady_ticks())};

// A null source restores the default clock.
void set_tick_source(TickSource source) { tick_source = source ? source : steady_ticks; }

uint32_t read_ticks() { return tick_source(); }

int32_t Clock::update() {
    now_ms = static_cast<int32_t>(read_ticks());
    return now_ms;
}
