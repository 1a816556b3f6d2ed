// Writes pictures as PNG files without any image library: 8-bit grey,
// RGB or RGBA pixels, stored in uncompressed deflate blocks (every PNG
// reader accepts them; the files are as large as the pixels).
#pragma once

#include <cstdint>

// rows: the top row first, each stride bytes after the previous one;
// channels: 1 (grey), 3 (red, green, blue) or 4 (with alpha). False when
// the arguments make no picture or the file cannot be written.
bool write_png(const char* path, int width, int height, int channels, const uint8_t* rows,
               int stride);
