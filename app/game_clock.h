// The one millisecond clock, refreshed once per pass of the running loop.
//
// Animation and blinking read it; nothing that decides the game does.
#pragma once

#include <cstdint>

struct Clock {
    int32_t now_ms;  // last tick reading, milliseconds
    int32_t update();
    int32_t now() const { return now_ms; }
};

extern Clock game_clock;

// Where update() reads ticks from: SDL_GetTicks in the program, a fake in
// tests. The default reads a monotonic system clock from process start.
using TickSource = uint32_t (*)();
void set_tick_source(TickSource source);
uint32_t read_ticks();
