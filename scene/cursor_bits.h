// Cutting the window icon and the mouse cursors out of the board picture.
//
// Pure arithmetic on 24-bit pictures (bytes red, green, blue per pixel,
// rows pitch bytes apart), so it runs without a window.
#pragma once

#include <cstdint>

constexpr int CURSOR_SIZE = 16;
constexpr int CURSOR_KINDS = 4;
constexpr int ICON_SIZE = 32;

// Top-left pixels of the cells in the board picture (origin top left).
constexpr int ICON_CELL_X = 992;
constexpr int ICON_CELL_Y = 550;
// Cursor 0: may act; 1: waiting; 2: may act, result shown; 3: waiting,
// result shown.
constexpr int CURSOR_CELLS[CURSOR_KINDS][2] = {
    {992, 598}, {1008, 598}, {1008, 582}, {992, 582}};

// Two bitmaps of 16 rows x 2 bytes, the first pixel of a row in the most
// significant bit of its first byte, and the hot spot within the cell.
struct CursorBits {
    uint8_t data[CURSOR_SIZE * 2];
    uint8_t mask[CURSOR_SIZE * 2];
    int hot_x;
    int hot_y;
};

// Whether a cell of size w x h at (x, y) lies wholly inside a picture of
// width x height pixels.
bool cell_inside(int width, int height, int x, int y, int w, int h);

// Builds a cursor from the 16 x 16 cell at (x, y): mask bit = blue >= 128;
// data bit = (blue >= 128) differs from (green >= 128); hot spot = the last
// pixel in reading order with red >= 128, (0, 0) when there is none.
// False, with out untouched, when the cell is not wholly inside the picture.
bool cursor_bits_from_rgb(const uint8_t* pixels, int width, int height, int pitch,
                          int x, int y, CursorBits& out);
