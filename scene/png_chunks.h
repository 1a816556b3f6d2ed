// The chunk layer of the PNG format, without any image library: the CRC
// every chunk carries, and whether a file holds every chunk whole.
//
// Shared core (no SDL video or GL header): the picture loader refuses a
// damaged PNG file with it, the PNG writer stamps its chunks with it.
#pragma once

#include <cstddef>
#include <cstdint>

// The CRC-32 of a chunk's type and data, as PNG stores it.
uint32_t png_crc(const uint8_t* data, size_t size);

// Whether data begins with the PNG signature.
bool png_signature(const uint8_t* data, size_t size);

// Whether data is a whole PNG file: the signature, then chunks each of
// whose length fits and whose CRC matches, up to and including IEND.
// A file cut anywhere, or with a changed byte in any chunk, is not.
bool png_whole(const uint8_t* data, size_t size);
