// Cursor bitmaps cut from a small synthetic RGB picture with padded rows.
#include "scene/cursor_bits.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int W = 40, H = 20, PITCH = W * 3 + 5;

struct Picture {
    std::vector<uint8_t> bytes;
    Picture() : bytes(PITCH * H, 0) {
        // Padding bytes that would turn every bit on if they were read.
        for (int y = 0; y < H; ++y)
            for (int i = W * 3; i < PITCH; ++i) bytes[y * PITCH + i] = 0xFF;
    }
    void set(int x, int y, int r, int g, int b) {
        uint8_t* p = &bytes[y * PITCH + x * 3];
        p[0] = static_cast<uint8_t>(r);
        p[1] = static_cast<uint8_t>(g);
        p[2] = static_cast<uint8_t>(b);
    }
};

bool bit(const uint8_t* bits, int x, int y) {
    return (bits[y * 2 + x / 8] >> (7 - x % 8)) & 1;
}

TEST(CursorBits, MaskAndDataFromBlueAndGreen) {
    Picture pic;
    const int cx = 24, cy = 4;  // the cell touches the picture's right and bottom edges
    struct Case {
        int x, y, r, g, b;
        bool mask, data;
    } cases[] = {
        {0, 0, 0, 200, 200, true, false},   // white
        {1, 0, 0, 10, 128, true, true},     // black (128 counts as high)
        {2, 0, 0, 127, 127, false, false},  // transparent
        {3, 0, 0, 255, 0, false, true},     // inverted
        {9, 1, 0, 0, 255, true, true},      // second byte of a row
        {15, 15, 0, 255, 255, true, false}, // last pixel of the cell
    };
    for (const Case& c : cases) pic.set(cx + c.x, cy + c.y, c.r, c.g, c.b);
    CursorBits bits;
    ASSERT_TRUE(cursor_bits_from_rgb(pic.bytes.data(), W, H, PITCH, cx, cy, bits));
    int masked = 0;
    for (int y = 0; y < CURSOR_SIZE; ++y)
        for (int x = 0; x < CURSOR_SIZE; ++x) masked += bit(bits.mask, x, y);
    EXPECT_EQ(masked, 4);  // only the listed pixels, no padding read
    for (const Case& c : cases) {
        EXPECT_EQ(bit(bits.mask, c.x, c.y), c.mask) << c.x << "," << c.y;
        EXPECT_EQ(bit(bits.data, c.x, c.y), c.data) << c.x << "," << c.y;
    }
    EXPECT_EQ(bits.data[2], 0x00);  // row 1, pixels 0-7
    EXPECT_EQ(bits.data[3], 0x40);  // row 1, pixel 9
}

TEST(CursorBits, HotSpotIsTheLastRedPixelInReadingOrder) {
    struct Case {
        std::vector<std::pair<int, int>> red;
        int hot_x, hot_y;
    } cases[] = {
        {{}, 0, 0},                        // none: the top-left pixel
        {{{5, 3}}, 5, 3},
        {{{14, 2}, {1, 9}, {3, 9}}, 3, 9}, // rows first, then pixels
        {{{15, 15}, {0, 0}}, 15, 15},
    };
    for (const Case& c : cases) {
        Picture pic;
        for (auto [x, y] : c.red) pic.set(2 + x, 1 + y, 128, 0, 0);
        pic.set(2 + 4, 1 + 4, 127, 255, 255);  // red just below the threshold
        CursorBits bits;
        ASSERT_TRUE(cursor_bits_from_rgb(pic.bytes.data(), W, H, PITCH, 2, 1, bits));
        EXPECT_EQ(bits.hot_x, c.hot_x);
        EXPECT_EQ(bits.hot_y, c.hot_y);
    }
}

TEST(CursorBits, CellsOutsideThePictureAreRefused) {
    Picture pic;
    struct Case {
        int x, y;
    } outside[] = {{25, 4}, {24, 5}, {-1, 0}, {0, -1}, {40, 0}};
    for (const Case& c : outside) {
        CursorBits bits;
        bits.hot_x = 77;
        EXPECT_FALSE(cursor_bits_from_rgb(pic.bytes.data(), W, H, PITCH, c.x, c.y, bits))
            << c.x << "," << c.y;
        EXPECT_EQ(bits.hot_x, 77);
    }
    CursorBits bits;
    EXPECT_FALSE(cursor_bits_from_rgb(pic.bytes.data(), W, H, W * 3 - 1, 0, 0, bits));
}

// Which of the game's cells a board picture of a given size can hold.
TEST(CursorBits, GameCellsFitOnlyLargeEnoughPictures) {
    struct Case {
        int w, h;
        bool icon, cursor[CURSOR_KINDS];
    } cases[] = {
        {1024, 1024, true, {true, true, true, true}},
        {1024, 614, true, {true, true, true, true}},
        {1024, 613, true, {false, false, true, true}},
        {1023, 1024, false, {true, false, false, true}},
        {512, 512, false, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cell_inside(c.w, c.h, ICON_CELL_X, ICON_CELL_Y, ICON_SIZE, ICON_SIZE), c.icon)
            << c.w << "x" << c.h;
        for (int k = 0; k < CURSOR_KINDS; ++k)
            EXPECT_EQ(cell_inside(c.w, c.h, CURSOR_CELLS[k][0], CURSOR_CELLS[k][1], CURSOR_SIZE,
                                  CURSOR_SIZE),
                      c.cursor[k])
                << c.w << "x" << c.h << " cursor " << k;
    }
}

}  // namespace
