/*
 * Swaps game_clock's tick source for a settable counter; every set or restore refreshes game_clock
 * immediately.
 */
#include "tests/support/fake_clock.h"

#include "app/game_clock.h"

namespace {
uint32_t fake_ms = 0;
uint32_t read_fake_ms() { return fake_ms; }
}  // namespace

void set_clock_ms(uint32_t ms) {
    fake_ms = ms;
    set_tick_source(read_fake_ms);
    game_clock.update();
}

void restore_clock() {
    set_tick_source(nullptr);
    game_clock.update();
}
