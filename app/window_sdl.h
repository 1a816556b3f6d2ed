// The window: video mode, full screen, resize and projection.
#pragma once

#include <cstdint>

struct SDL_Surface;

struct DisplayState {
    int32_t window_width = 500;     // current drawing width in pixels
    int32_t window_height = 500;    // current drawing height in pixels
    uint8_t fullscreen = 0;         // full-screen mode is on
    int32_t saved_width = 500;      // windowed size to return to
    int32_t saved_height = 500;
    uint32_t largest_area = 250000; // largest width * height a resize set a mode for
    SDL_Surface* screen = nullptr;  // surface of the last SDL_SetVideoMode
};

extern DisplayState display;

// Viewport of the whole window and a perspective of 65 degrees with the
// window's aspect; sizes below one pixel count as one, so no window size
// divides by zero. Leaves the projection matrix selected. (The frame's own
// camera refuses windows too small for it, see camera_usable.)
void set_projection(int w, int h);
void toggle_fullscreen();
void resize_window(int w, int h);
// Reads the desktop size once after SDL_Init (before any video mode).
void remember_desktop_size();
void get_desktop_size(int& width, int& height);
