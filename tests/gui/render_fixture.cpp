/*
 * Gives each drawing test a real SDL window with a GL context in a new temporary directory. SetUp
 * remembers the working directory and moves into the new one. It links the system font there as
 * arial.ttf when it can be read, fixes the tick source at one value, starts SDL video with
 * retries, and opens the window through the fullscreen toggle. TearDown undoes these steps in
 * reverse order. A test sizes the window, renders, then calls read_frame, and pixel, pixel_up and
 * write_frame read only the RGBA copy that call stores.
 */
#include "render_fixture.h"

#include <GL/gl.h>
#include <SDL.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "app/game_clock.h"
#include "app/trace.h"
#include "app/window_sdl.h"
#include "scene/pictures_sdl.h"
#include "scene/png_writer.h"
#include "scene/scene_state.h"
#include "text/text_sdl.h"

namespace {
// When this file is missing or cannot be read, have_font stays false and SetUp opens no fonts.
const char* const FONT_FILE = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
// Every read of the tick source returns the same time, so no time passes between frames.
uint32_t stopped_clock() { return 100000; }
}  // namespace

bool write_rgb_png(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb) {
    // The rows are packed with no padding, three bytes a pixel, so a 500-wide picture has 1500
    // bytes per row.
    return write_png(path.c_str(), w, h, 3, rgb.data(), w * 3);
}

// Each channel is checked on its own, so with tolerance 3, (0, 0, 128) matches (1, 2, 130) but not
// (0, 0, 132).
bool near_colour(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::ostream& operator<<(std::ostream& out, Rgb c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

void RenderFixture::SetUp() {
    traces_enabled = false;
    char buf[4096];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    previous_dir = buf;
    // mkdtemp fills in the Xs in place, so templ holds the created path when the call succeeds.
    char templ[] = "/tmp/drav-render-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    scratch = templ;
    ASSERT_EQ(chdir(scratch.c_str()), 0);
    have_font = access(FONT_FILE, R_OK) == 0 && symlink(FONT_FILE, "arial.ttf") == 0;

    set_tick_source(stopped_clock);
    game_clock.update();

    // An X server started without -noreset resets when its last client
    // leaves and refuses connections for a moment; SDL would then fall back
    // to a text-mode driver, so it is held to X11 and retried.
    setenv("SDL_VIDEODRIVER", "x11", 0);
    // The loop tries up to 99 more times, 20 ms apart, about two seconds in all, then fails with
    // SDL's error.
    int tries = 0;
    while (SDL_Init(SDL_INIT_VIDEO) != 0) {
        ASSERT_LT(++tries, 100) << SDL_GetError();
        SDL_Delay(20);
    }
    ASSERT_EQ(TTF_Init(), 0);
    if (have_font) {
        ASSERT_TRUE(open_fonts());
    }
    // Code that would quit the program fails the current test instead of ending the test run.
    inst.exit_program = [](int status) { FAIL() << "exit " << status; };
    display = DisplayState{};
    // GL attributes only take effect when a window is created, so this must come before the toggle
    // that opens the window.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    display.fullscreen = 1;  // the toggle opens the window, as start-up does
    toggle_fullscreen();
    ASSERT_NE(display.screen, nullptr);
    // Nothing moves or opens: the log panel shows no rows unless a test says so.
    inst.log.height = inst.log.height_target = inst.log.height_start = 0;
}

void RenderFixture::TearDown() {
    release_pictures();
    close_fonts();
    set_text_drawing(TextDrawing{});
    TTF_Quit();
    SDL_Quit();
    set_tick_source(nullptr);
    // The fixture moves back out of the scratch directory before it removes that directory.
    if (!previous_dir.empty()) (void)!chdir(previous_dir.c_str());
    if (!scratch.empty()) (void)!std::system(("rm -rf '" + scratch + "'").c_str());
}

void RenderFixture::resize(int w, int h) {
    resize_window(w, h);
    // The GL drawable takes the window's new size at the next swap, as the
    // program's next frame would.
    SDL_PumpEvents();
    SDL_GL_SwapBuffers();
    set_projection(display.window_width, display.window_height);
}

void RenderFixture::load_and_build_pictures() {
    load_pictures();
    build_textures();
}

void RenderFixture::read_frame() {
    frame_w = display.window_width;
    frame_h = display.window_height;
    // Four bytes a pixel, zero-filled, so a 500 x 500 frame takes 1,000,000 bytes.
    frame.assign(static_cast<size_t>(frame_w) * frame_h * 4, 0);
    // This keeps the rows unpadded, matching the frame_w * 4 stride used in the indexing below.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frame_w, frame_h, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
}

bool RenderFixture::write_frame(const std::string& path) const {
    std::vector<uint8_t> rgb(static_cast<size_t>(frame_w) * frame_h * 3);
    for (int y = 0; y < frame_h; ++y)
        for (int x = 0; x < frame_w; ++x) {
            // Output row y takes GL row frame_h - 1 - y, so the PNG is written top row first: with
            // frame_h 500, y 0 reads row 499. Only three bytes are copied, which drops alpha.
            const uint8_t* p = &frame[(static_cast<size_t>(frame_h - 1 - y) * frame_w + x) * 4];
            std::copy(p, p + 3, &rgb[(static_cast<size_t>(y) * frame_w + x) * 3]);
        }
    return write_rgb_png(path, frame_w, frame_h, rgb);
}

Rgb RenderFixture::pixel_up(int x, int y) const {
    // An out-of-frame read gives negative channels, which no stored byte can produce.
    if (x < 0 || y < 0 || x >= frame_w || y >= frame_h) return {-1, -1, -1};
    const uint8_t* p = &frame[(static_cast<size_t>(y) * frame_w + x) * 4];
    return {p[0], p[1], p[2]};
}

// Flips to the bottom-first rows: in a 500-high frame, pixel(2, 2) reads row 497.
Rgb RenderFixture::pixel(int x, int y) const { return pixel_up(x, frame_h - 1 - y); }

void RenderFixture::empty_board(int cx, int cy) {
    Scene& s = inst.scene();
    for (GameObject& o : s.pieces) o.visible = 0;
    for (GameObject& o : s.roster) o.visible = 0;
    for (GameObject& o : s.regions) o.visible = 0;
    for (CardLook& o : s.cards) o.visible = 0;
    for (ButtonLook& o : s.buttons) o.visible = 0;
    s.card_back.visible = 0;
    // The board centre is taken from region 0's target x and region 6's target y.
    s.regions[0].target.x = cx;
    s.regions[6].target.y = cy;
    inst.game.phase = PHASE_TURN;
}
