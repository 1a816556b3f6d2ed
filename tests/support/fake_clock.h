// A clock the test sets by hand: game_clock reads the given millisecond
// count until the next set_clock_ms or restore_clock.
#pragma once

#include <cstdint>

// Installs the fake tick source and refreshes game_clock to ms.
void set_clock_ms(uint32_t ms);
// Back to the real tick source.
void restore_clock();
