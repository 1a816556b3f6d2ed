/*
 * Checks that a PNG file is whole. After the signature, each chunk's length must fit within the
 * bytes left and its stored CRC must match its type and data, chunk after chunk, until an IEND
 * chunk is reached.
 */
#include "scene/png_chunks.h"

#include <cstring>

namespace {

const uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t crc_table_entry(uint32_t n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    return c;
}

uint32_t read32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

}  // namespace

uint32_t png_crc(const uint8_t* data, size_t size) {
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t n = 0; n < 256; ++n) table[n] = crc_table_entry(n);
        ready = true;
    }
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

bool png_signature(const uint8_t* data, size_t size) {
    return data && size >= sizeof SIGNATURE && std::memcmp(data, SIGNATURE, sizeof SIGNATURE) == 0;
}

bool png_whole(const uint8_t* data, size_t size) {
    if (!png_signature(data, size)) return false;
    size_t at = sizeof SIGNATURE;
    // A chunk: length (4), type (4), data (length), CRC of type and data (4).
    while (size - at >= 12) {
        const uint32_t length = read32(data + at);
        // at never passes size, because a chunk is accepted only when its data and CRC fit, so
        // size - at cannot wrap; fewer than 12 bytes left with no IEND seen means the file is cut
        // short.
        if (length > size - at - 12) return false;
        const uint8_t* type = data + at + 4;
        // The CRC covers the type and the data, 4 + length bytes, but not the length field.
        if (png_crc(type, 4 + size_t{length}) != read32(type + 4 + length)) return false;
        if (std::memcmp(type, "IEND", 4) == 0) return true;
        at += 12 + size_t{length};
    }
    return false;
}
