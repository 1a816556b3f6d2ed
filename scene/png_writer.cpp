/*
 * Builds a whole PNG file in memory and only then writes it in one call. Each row gets a leading
 * filter byte, and the rows go into a zlib stream of stored deflate blocks followed by an Adler-32
 * trailer. IHDR, IDAT and IEND chunks are each framed with a length and a png_crc checksum. An
 * argument that makes no picture returns false before the file is opened, so no file is created.
 */
#include "scene/png_writer.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "scene/png_chunks.h"

namespace {

// Most significant byte first, the order PNG and zlib use for their 32-bit fields.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// start is taken after the length is written, because the CRC covers the type and data but not the
// length. Empty data, as for IEND, gives a 12-byte chunk.
void put_chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, png_crc(out.data() + start, out.size() - start));
}

}  // namespace

bool write_png(const char* path, int width, int height, int channels, const uint8_t* rows,
               int stride) {
    if (!path || !rows || width <= 0 || height <= 0) return false;
    if (channels != 1 && channels != 3 && channels != 4) return false;
    const size_t row_bytes = static_cast<size_t>(width) * channels;
    // Rows may be padded: stride can exceed width * channels, but never fall short of it.
    if (stride < 0 || static_cast<size_t>(stride) < row_bytes) return false;

    // Filter byte 0 (none) before every row.
    std::vector<uint8_t> raw;
    raw.reserve((row_bytes + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const uint8_t* row = rows + static_cast<size_t>(y) * stride;
        raw.insert(raw.end(), row, row + row_bytes);
    }

    // zlib stream of stored blocks.
    std::vector<uint8_t> z;
    // About five header bytes per 65535-byte block, plus the zlib header and trailer.
    z.reserve(raw.size() + raw.size() / 65535 * 5 + 16);
    z.push_back(0x78);
    z.push_back(0x01);
    size_t pos = 0;
    // Each block carries a final flag, LEN little-endian and NLEN as its complement. For example,
    // 100 x 100 RGB gives 30100 raw bytes, which fit in one final block. raw is never empty here,
    // because height is above zero.
    do {
        const size_t n = raw.size() - pos < 65535 ? raw.size() - pos : 65535;
        const bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
    } while (pos < raw.size());
    // Adler-32 over the uncompressed bytes, stored big-endian after the last block.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);

    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(width));
    put32(header, static_cast<uint32_t>(height));
    header.push_back(8);  // bits per channel
    // PNG colour type 0 is grey, 2 is RGB and 6 is RGBA.
    header.push_back(channels == 1 ? 0 : channels == 3 ? 2 : 6);
    header.push_back(0);  // deflate
    header.push_back(0);  // adaptive filtering
    header.push_back(0);  // no interlace

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    put_chunk(file, "IHDR", header);
    put_chunk(file, "IDAT", z);
    put_chunk(file, "IEND", {});

    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // A failing fclose also returns false, since buffered bytes may only reach the file there.
    return std::fclose(f) == 0 && ok;
}
