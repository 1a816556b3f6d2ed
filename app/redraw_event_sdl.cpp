#include <SDL.h>

#include <cstring>

#include "app/main_loop_sdl.h"

// SDL's queue holds 128 events and silently drops what does not fit, key
// presses and clicks included. One queued expose already guarantees a
// frame drawn after every change made so far, so a second one is never
// pushed.
void push_redraw_event() {
    SDL_Event queued;
    if (SDL_PeepEvents(&queued, 1, SDL_PEEKEVENT, SDL_VIDEOEXPOSEMASK) > 0) return;
    SDL_Event expose;
    std::memset(&expose, 0, sizeof expose);
    expose.type = SDL_VIDEOEXPOSE;
    SDL_PushEvent(&expose);
}
