// Damaged picture files: a picture cut at many places, empty, made of other
// bytes, or claiming a size it cannot have is refused cleanly (no picture,
// no crash), and the game then runs in plain colours; a picture that loads
// is whole.
#include <GL/gl.h>
#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "render_fixture.h"
#include "scene/pictures_sdl.h"
#include "scene/render_gl.h"

namespace {

std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

uint32_t crc32_of(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string big_endian(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// A PNG signature and header chunk claiming w x h RGB pixels, followed by
// the rest of a real picture's chunks (its pixel data does not fit).
std::string png_claiming(const std::string& real, uint32_t w, uint32_t h) {
    const std::string body = "IHDR" + big_endian(w) + big_endian(h) + std::string("\x08\x02\x00\x00\x00", 5);
    const std::string header = big_endian(13) + body + big_endian(crc32_of(body));
    return real.substr(0, 8) + header + real.substr(8 + 25);
}

class DamagedPictures : public RenderFixture {};

TEST_F(DamagedPictures, AreRefusedOrWhole) {
    const std::string real = read_bytes(std::string(DRAV_SOURCE_DIR) + "/assets/Texture1.png");
    ASSERT_GT(real.size(), 10000u);
    struct Damage {
        std::string what;
        std::string bytes;
    };
    std::vector<Damage> damages = {
        {"empty", ""},
        {"the signature alone", real.substr(0, 8)},
        {"other bytes", read_bytes(std::string(DRAV_SOURCE_DIR) + "/assets/drav.dat")},
        {"huge width", png_claiming(real, 0x7FFFFFFFu, 1024)},
        {"huge height", png_claiming(real, 1024, 0x7FFFFFFFu)},
        {"rows wider than a surface can hold", png_claiming(real, 40000, 1024)},
        {"zero size", png_claiming(real, 0, 0)},
    };
    // Cut at a spread of places, the header and first rows included.
    for (size_t n : {size_t{16}, size_t{33}, size_t{60}, size_t{200}}) damages.push_back({"cut at " + std::to_string(n), real.substr(0, n)});
    for (size_t n = 1000; n < real.size(); n += real.size() / 23)
        damages.push_back({"cut at " + std::to_string(n), real.substr(0, n)});

    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        write_bytes("Texture1.png", d.bytes);
        SDL_Surface* s = load_rgb_picture("Texture1.png");
        if (s) {
            // A cut picture may still decode (rows past the cut left as
            // they are); then it is the whole picture, in RGB.
            EXPECT_EQ(s->w, 1024);
            EXPECT_EQ(s->h, 1024);
            EXPECT_EQ(s->format->BytesPerPixel, 3);
            EXPECT_GE(s->pitch, s->w * 3);
            SDL_FreeSurface(s);
        }
    }
}

TEST_F(DamagedPictures, OneDamagedPictureGivesPlainColours) {
    write_picture("Texture2.png", 1024, 1024, [](int, int) { return Rgb{255, 0, 0}; });
    const std::string real = read_bytes(std::string(DRAV_SOURCE_DIR) + "/assets/Texture1.png");
    write_bytes("Texture1.png", real.substr(0, 100));
    load_and_build_pictures();
    EXPECT_FALSE(textures_enabled);
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(cursor_available(k));
    // The frame is drawn in plain colours all the same.
    render_frame(1);
    read_frame();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
