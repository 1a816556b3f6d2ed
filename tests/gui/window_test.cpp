// The window on a real (virtual) display: video modes, full screen and
// back, every resize followed by a mode of the new size, projections that
// stay finite for tiny windows, and redraw requests that never flood SDL's
// event queue.
#include <SDL.h>
#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cmath>

#include "app/instance.h"
#include "app/main_loop_sdl.h"
#include "app/window_sdl.h"

namespace {

class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        remember_desktop_size();
        inst.request_redraw = [] { push_redraw_event(); };
        inst.exit_program = [this](int status) { exit_status = status; };
        display = DisplayState{};
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // As start-up does: the flag is inverted once so the toggle opens a window.
        display.fullscreen = 1;
        toggle_fullscreen();
        ASSERT_NE(display.screen, nullptr);
        EXPECT_EQ(inst.redraw_requests, 1);
        drain_events();
        inst.redraw_requests = 0;
    }
    void TearDown() override { SDL_Quit(); }

    void drain_events() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
    }
    int queued(Uint32 mask) {
        SDL_Event events[256];
        SDL_PumpEvents();
        return SDL_PeepEvents(events, 256, SDL_PEEKEVENT, mask);
    }
    void expect_projection_finite() {
        GLdouble m[16];
        glGetDoublev(GL_PROJECTION_MATRIX, m);
        for (double v : m) ASSERT_TRUE(std::isfinite(v));
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_PROJECTION);
    }

    Instance inst;
    ActiveInstance active{inst};
    int exit_status = -1000;
};

TEST_F(WindowTest, OpensWindowedAndReturnsFromFullScreenToTheSizeItLeft) {
    EXPECT_EQ(display.window_width, 500);
    EXPECT_EQ(display.window_height, 500);
    EXPECT_EQ(display.fullscreen, 0);

    resize_window(640, 480);
    toggle_fullscreen();
    int desktop_w = 0, desktop_h = 0;
    get_desktop_size(desktop_w, desktop_h);
    EXPECT_EQ(display.fullscreen, 1);
    EXPECT_EQ(display.window_width, desktop_w);
    EXPECT_EQ(display.window_height, desktop_h);
    EXPECT_EQ(display.screen->w, desktop_w);

    toggle_fullscreen();
    EXPECT_EQ(display.fullscreen, 0);
    EXPECT_EQ(display.window_width, 640);
    EXPECT_EQ(display.window_height, 480);
    EXPECT_EQ(display.screen->w, 640);
    EXPECT_EQ(display.screen->h, 480);
    EXPECT_EQ(exit_status, -1000);
}

// A shrink used to keep the old mode, leaving the GL drawable at the old
// size: the picture shifted and picking missed. Every size now gets its
// own mode and a viewport of exactly the window.
TEST_F(WindowTest, EveryResizeSetsAModeOfTheNewSize) {
    struct Case {
        int w, h;
        uint32_t largest_area_after;
    };
    const Case cases[] = {
        {400, 300, 250000}, {800, 600, 480000}, {700, 600, 480000}, {40, 30, 480000},
        {61, 900, 480000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        drain_events();
        resize_window(c.w, c.h);
        ASSERT_NE(display.screen, nullptr);
        EXPECT_EQ(display.screen->w, c.w);
        EXPECT_EQ(display.screen->h, c.h);
        EXPECT_EQ(display.window_width, c.w);
        EXPECT_EQ(display.window_height, c.h);
        EXPECT_EQ(display.largest_area, c.largest_area_after);
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], c.w);
        EXPECT_EQ(viewport[3], c.h);
        expect_projection_finite();
        EXPECT_EQ(queued(SDL_VIDEOEXPOSEMASK), 1);
    }
}

TEST_F(WindowTest, ProjectionOfDegenerateSizesStaysFinite) {
    const int sizes[][2] = {{0, 0}, {1, 0}, {0, 1}, {-5, 20}, {1, 1}, {60, 60}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1]);
        set_projection(s[0], s[1]);
        expect_projection_finite();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// SDL's queue holds 128 events and drops what does not fit: a burst of
// redraw requests must leave room for the player's keys.
TEST_F(WindowTest, RedrawBurstLeavesOneExposeAndKeepsKeys) {
    for (int i = 0; i < 500; ++i) request_redraw();
    SDL_Event key;
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_a;
    ASSERT_EQ(SDL_PushEvent(&key), 0);
    for (int i = 0; i < 500; ++i) request_redraw();

    EXPECT_EQ(queued(SDL_VIDEOEXPOSEMASK), 1);
    EXPECT_EQ(queued(SDL_KEYDOWNMASK), 1);
    EXPECT_EQ(inst.redraw_requests, 1000);

    // Once the expose is taken, the next request queues a new one.
    SDL_Event taken;
    ASSERT_EQ(SDL_PeepEvents(&taken, 1, SDL_GETEVENT, SDL_VIDEOEXPOSEMASK), 1);
    request_redraw();
    EXPECT_EQ(queued(SDL_VIDEOEXPOSEMASK), 1);
}

}  // namespace
