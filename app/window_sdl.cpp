#include "app/window_sdl.h"

#include <SDL.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>

#include "app/instance.h"
#include "scene/pictures_sdl.h"

DisplayState display;

namespace {

constexpr Uint32 WINDOWED_FLAGS = SDL_OPENGL | SDL_HWSURFACE | SDL_RESIZABLE | SDL_ANYFORMAT;
constexpr Uint32 FULLSCREEN_FLAGS = SDL_OPENGL | SDL_HWSURFACE | SDL_FULLSCREEN | SDL_ANYFORMAT;
constexpr Uint32 RESIZE_FLAGS = SDL_OPENGL | SDL_HWSURFACE | SDL_RESIZABLE;

constexpr int FALLBACK_DESKTOP_WIDTH = 1024;
constexpr int FALLBACK_DESKTOP_HEIGHT = 768;

int desktop_width = 0;
int desktop_height = 0;

// A 16-bit depth buffer cannot tell a lifted piece from the one under it,
// so ask for 24 bits and take 16 only where the driver offers nothing more.
SDL_Surface* set_video_mode(int w, int h, Uint32 flags) {
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Surface* surface = SDL_SetVideoMode(w, h, 0, flags);
    if (!surface) {
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
        surface = SDL_SetVideoMode(w, h, 0, flags);
    }
    return surface;
}

}  // namespace

void set_projection(int w, int h) {
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(65.0, static_cast<double>(w) / h, 0.25, 10000.0);
}

void toggle_fullscreen() {
    display.fullscreen = !display.fullscreen;
    Uint32 flags;
    if (display.fullscreen) {
        display.saved_width = display.window_width;
        display.saved_height = display.window_height;
        get_desktop_size(display.window_width, display.window_height);
        flags = FULLSCREEN_FLAGS;
    } else {
        if (display.saved_width > 9 && display.saved_height > 9) {
            display.window_width = display.saved_width;
            display.window_height = display.saved_height;
        } else {
            display.saved_width = display.window_width = 500;
            display.saved_height = display.window_height = 500;
        }
        flags = WINDOWED_FLAGS;
    }

    display.screen = set_video_mode(display.window_width, display.window_height, flags);
    if (!display.screen) {
        std::fprintf(stderr, "Couldn't set %dx%d GL video mode: %s\n", display.window_width,
                     display.window_height, SDL_GetError());
        instance().exit_program(2);
        return;
    }
    display.window_width = display.screen->w;
    display.window_height = display.screen->h;
    set_projection(display.window_width, display.window_height);
    request_redraw();
    build_textures();
}

// On X11 the GL drawable follows the window only through a new video mode:
// keeping the old mode on a shrink would show a shifted part of the scene
// and put picking off. So every resize sets a mode; build_textures keeps
// the textures where the context survived and remakes them where it did not.
void resize_window(int w, int h) {
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    display.screen = set_video_mode(w, h, RESIZE_FLAGS);
    if (display.screen) {
        const uint32_t area = static_cast<uint32_t>(w) * static_cast<uint32_t>(h);
        if (display.largest_area < area) display.largest_area = area;
        build_textures();
    }
    display.window_width = w;
    display.window_height = h;
    if (display.screen) set_projection(w, h);
    request_redraw();
}

void remember_desktop_size() {
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (info && info->current_w > 0 && info->current_h > 0) {
        desktop_width = info->current_w;
        desktop_height = info->current_h;
    }
}

void get_desktop_size(int& width, int& height) {
    if (desktop_width > 0 && desktop_height > 0) {
        width = desktop_width;
        height = desktop_height;
    } else {
        width = FALLBACK_DESKTOP_WIDTH;
        height = FALLBACK_DESKTOP_HEIGHT;
    }
}
