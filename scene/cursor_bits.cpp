/*
 * Checks that a cell fits inside a picture, and turns a 16 x 16 cell of a 24-bit picture into a
 * cursor's data and mask bitmaps and its hot spot.
 */
#include "scene/cursor_bits.h"

#include <cstring>

bool cell_inside(int width, int height, int x, int y, int w, int h) {
    if (x < 0 || y < 0 || w <= 0 || h <= 0) return false;
    return x <= width - w && y <= height - h;
}

bool cursor_bits_from_rgb(const uint8_t* pixels, int width, int height, int pitch,
                          int x, int y, CursorBits& out) {
    if (!pixels || pitch < 3 * width) return false;
    if (!cell_inside(width, height, x, y, CURSOR_SIZE, CURSOR_SIZE)) return false;
    CursorBits bits;
    // Zeroed first, so a cell with no red pixel leaves the hot spot at (0, 0).
    std::memset(&bits, 0, sizeof bits);
    for (int row = 0; row < CURSOR_SIZE; ++row) {
        const uint8_t* p = pixels + static_cast<long>(y + row) * pitch + 3L * x;
        for (int col = 0; col < CURSOR_SIZE; ++col, p += 3) {
            const bool red = p[0] >= 128, green = p[1] >= 128, blue = p[2] >= 128;
            // Each row takes two bytes, with its first pixel in the top bit: column 10 of row 3
            // lands in byte 7 as bit 0x20.
            const int byte = row * 2 + col / 8;
            const uint8_t bit = static_cast<uint8_t>(0x80 >> (col % 8));
            if (blue) bits.mask[byte] |= bit;
            if (blue != green) bits.data[byte] |= bit;
            if (red) {
                bits.hot_x = col;
                bits.hot_y = row;
            }
        }
    }
    out = bits;
    return true;
}
