// Damaged picture files: a picture cut at any place (also where the image
// library would decode it as far as it goes), empty, made of other bytes,
// with a changed byte, or claiming a size it cannot have is refused
// cleanly (no picture, no crash), and the game then runs in plain colours.
#include <GL/gl.h>
#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "render_fixture.h"
#include "scene/pictures_sdl.h"
#include "scene/png_chunks.h"
#include "scene/render_gl.h"

namespace {

std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string big_endian(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// A PNG signature and header chunk claiming w x h RGB pixels, followed by
// the rest of a real picture's chunks (its pixel data does not fit).
std::string png_claiming(const std::string& real, uint32_t w, uint32_t h) {
    const std::string body = "IHDR" + big_endian(w) + big_endian(h) + std::string("\x08\x02\x00\x00\x00", 5);
    const std::string header = big_endian(13) + body + big_endian(png_crc(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
    return real.substr(0, 8) + header + real.substr(8 + 25);
}

class DamagedPictures : public RenderFixture {};

TEST_F(DamagedPictures, AreRefused) {
    const std::string real = read_bytes(std::string(DRAV_SOURCE_DIR) + "/assets/Texture1.png");
    ASSERT_GT(real.size(), 10000u);
    struct Damage {
        std::string what;
        std::string bytes;
    };
    std::string changed = real;
    changed[real.size() / 2] ^= 0x10;  // inside the pixel data
    std::vector<Damage> damages = {
        {"empty", ""},
        {"the signature alone", real.substr(0, 8)},
        {"other bytes", read_bytes(std::string(DRAV_SOURCE_DIR) + "/assets/drav.dat")},
        {"one byte changed", changed},
        {"huge width", png_claiming(real, 0x7FFFFFFFu, 1024)},
        {"huge height", png_claiming(real, 1024, 0x7FFFFFFFu)},
        {"rows wider than a surface can hold", png_claiming(real, 40000, 1024)},
        {"zero size", png_claiming(real, 0, 0)},
    };
    // Cut at a spread of places, the header and first rows included, and
    // short of the end chunk alone.
    for (size_t n : {size_t{16}, size_t{33}, size_t{60}, size_t{200}, real.size() - 1, real.size() - 12})
        damages.push_back({"cut at " + std::to_string(n), real.substr(0, n)});
    for (size_t n = 1000; n < real.size(); n += real.size() / 23)
        damages.push_back({"cut at " + std::to_string(n), real.substr(0, n)});

    for (const Damage& d : damages) {
        write_bytes("Texture1.png", d.bytes);
        SDL_Surface* s = load_rgb_picture("Texture1.png");
        EXPECT_EQ(s, nullptr) << d.what;
        if (s) SDL_FreeSurface(s);
    }
    // The picture itself loads, whole, in RGB.
    write_bytes("Texture1.png", real);
    SDL_Surface* s = load_rgb_picture("Texture1.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 1024);
    EXPECT_EQ(s->h, 1024);
    EXPECT_EQ(s->format->BytesPerPixel, 3);
    SDL_FreeSurface(s);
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
