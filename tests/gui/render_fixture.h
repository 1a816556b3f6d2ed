// A real GL window with the game's fonts for drawing tests: a fresh SDL
// session per test, run in a scratch directory that holds arial.ttf and
// whatever pictures the test writes, a stopped clock, and one instance.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/instance.h"

struct Rgb {
    int r, g, b;
};

class RenderFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets the video mode to w x h as a window resize does.
    void resize(int w, int h);
    // Writes a w x h RGB picture, every pixel from colour_at(x, y).
    template <typename F>
    void write_picture(const char* name, int w, int h, F colour_at);
    // Loads the pictures in the scratch directory and builds textures.
    void load_and_build_pictures();
    // Reads the whole back buffer (bottom row first).
    void read_frame();
    // Writes the frame read last as an RGB picture at path.
    bool write_frame(const std::string& path) const;
    // A pixel of the frame read last, (x, y) from the top left.
    Rgb pixel(int x, int y) const;
    // A pixel of the frame read last, (x, y) from the bottom left.
    Rgb pixel_up(int x, int y) const;
    // Hides every game object and puts the board centre at (cx, cy).
    void empty_board(int cx, int cy);

    Instance inst;
    ActiveInstance active{inst};
    std::string scratch;
    std::string previous_dir;
    bool have_font = false;
    int frame_w = 0, frame_h = 0;
    std::vector<uint8_t> frame;  // RGBA, bottom row first
};

bool write_rgb_png(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb);

template <typename F>
void RenderFixture::write_picture(const char* name, int w, int h, F colour_at) {
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb c = colour_at(x, y);
            uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            p[0] = static_cast<uint8_t>(c.r);
            p[1] = static_cast<uint8_t>(c.g);
            p[2] = static_cast<uint8_t>(c.b);
        }
    ASSERT_TRUE(write_rgb_png(scratch + "/" + name, w, h, rgb));
}

// Colours read back may differ by rounding.
bool near_colour(Rgb a, Rgb b, int tolerance = 3);
std::ostream& operator<<(std::ostream& out, Rgb c);
