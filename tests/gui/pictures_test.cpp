// Pictures and textures on a real GL window: faces textured by their flip,
// the ghost band, regions and the board picture, plain-colour mode, textures
// across a new video mode, picture formats and sizes, cursors.
#include <GL/gl.h>
#include <SDL.h>

#include <string>
#include <vector>

#include "render_fixture.h"
#include "app/window_sdl.h"
#include "scene/pictures_sdl.h"
#include "scene/png_writer.h"
#include "scene/render_gl.h"
#include "scene/scene_state.h"

namespace {

constexpr int CX = 490, CY = 425;
const Rgb RED{255, 0, 0}, BLUE{0, 0, 255}, WHITE{255, 255, 255}, YELLOW{255, 255, 0};
const Rgb GREEN{0, 255, 0}, BLACK{0, 0, 0};

// Texture2: four solid quadrants (red, blue / white, green); Texture1 yellow.
Rgb objects_colour(int x, int y) {
    if (y < 512) return x < 512 ? RED : BLUE;
    return x < 512 ? WHITE : GREEN;
}

class PicturesTest : public RenderFixture {
protected:
    void write_pictures(int board_w = 1024, int board_h = 1024) {
        write_picture("Texture2.png", 1024, 1024, objects_colour);
        write_picture("Texture1.png", board_w, board_h, [](int, int) { return YELLOW; });
    }
    // A card at the board centre: front in the red quadrant, back in the
    // blue one, plain colour green.
    CardLook& textured_card() {
        empty_board(CX, CY);
        inst.local_side = 1;
        CardLook& c = inst.scene().cards[5];
        c.visible = 1;
        c.key_count = 0;
        c.target.x = CX;
        c.target.y = CY;
        const double front[4] = {0.1, 0.4, 0.1, 0.4}, back[4] = {0.6, 0.9, 0.1, 0.4};
        for (int i = 0; i < 4; ++i) {
            c.front_tex[i] = front[i];
            c.back_tex[i] = back[i];
        }
        c.front_textured = c.back_textured = 1;
        set_colour(c, 0, 1, 0);
        return c;
    }
    Rgb at(const SceneObject& o, double fx, double fy) const {
        const int* r = o.screen_rect;
        return pixel(r[0] + static_cast<int>((r[1] - r[0]) * fx),
                     r[2] + static_cast<int>((r[3] - r[2]) * fy));
    }
};

TEST_F(PicturesTest, FaceTowardTheViewerFollowsTheFlip) {
    write_pictures();
    load_and_build_pictures();
    ASSERT_TRUE(textures_enabled);
    struct Case {
        double flip;
        Rgb seen;
    } cases[] = {
        {0, RED}, {180, BLUE}, {200, BLUE}, {340, RED},
        // trunc(flip + 90) keeps its sign in the remainder: below -90 every
        // turn counts as front facing.
        {-160, RED}, {-200, RED}, {-290, RED},
    };
    for (const Case& c : cases) {
        CardLook& card = textured_card();
        card.target.flip = c.flip;
        render_frame(1);
        read_frame();
        ASSERT_TRUE(card.drawn);
        // A tilted card dips half under the board picture: one of its two
        // halves shows.
        const Rgb left = at(card, 0.25, 0.5), right = at(card, 0.75, 0.5);
        EXPECT_TRUE(near_colour(left, c.seen, 8) || near_colour(right, c.seen, 8))
            << "flip " << c.flip << ": " << left << " " << right;
        const Rgb other = c.seen.r ? BLUE : RED;
        EXPECT_FALSE(near_colour(left, other, 60) || near_colour(right, other, 60))
            << "flip " << c.flip << ": " << left << " " << right;
    }
}

TEST_F(PicturesTest, GhostShowsTheFrontThroughTheBackAlongTheMiddle) {
    write_pictures();
    load_and_build_pictures();
    struct Case {
        double flip, ghost;
        Rgb middle;
    } cases[] = {
        {180, 0.6, {77, 0, 178}},  // 30 % of the red front over the blue back
        {180, 0, BLUE},
        {0, 0.6, RED},             // front facing: no ghost pass
    };
    for (const Case& c : cases) {
        CardLook& card = textured_card();
        card.target.flip = c.flip;
        card.target.ghost = c.ghost;
        render_frame(1);
        read_frame();
        EXPECT_TRUE(near_colour(at(card, 0.5, 0.5), c.middle, 10))
            << "flip " << c.flip << " ghost " << c.ghost << ": " << at(card, 0.5, 0.5);
        // Beyond 40 % of the height from the middle line the ghost is gone.
        const Rgb edge = c.flip == 0 ? RED : BLUE;
        EXPECT_TRUE(near_colour(at(card, 0.5, 0.04), edge, 10)) << at(card, 0.5, 0.04);
        EXPECT_TRUE(near_colour(at(card, 0.5, 0.96), edge, 10)) << at(card, 0.5, 0.96);
    }
}

TEST_F(PicturesTest, TexturedRegionShowsOnlyTheBoardPicture) {
    write_pictures();
    load_and_build_pictures();
    empty_board(CX, CY);
    GameObject& r = inst.scene().regions[6];
    r.visible = 1;
    r.target.x = CX;
    r.target.y = CY + 100;
    r.front_textured = 1;
    for (int i = 0; i < 4; ++i) r.front_tex[i] = i < 2 ? 0.1 + 0.3 * i : 0.6 + 0.3 * (i - 2);
    for (int phase : {PHASE_TURN, PHASE_FIRST_PLAYER}) {
        inst.game.phase = phase;
        render_frame(1);
        read_frame();
        if (phase == PHASE_TURN) {
            ASSERT_TRUE(r.drawn);  // pickable, though nothing of it is drawn
            EXPECT_GT(r.screen_rect[1] - r.screen_rect[0], 50);
            EXPECT_TRUE(near_colour(at(r, 0.5, 0.5), YELLOW)) << at(r, 0.5, 0.5);
        } else {
            // Phase 10 shows neither the board picture nor the board's objects.
            EXPECT_FALSE(r.drawn);
            EXPECT_TRUE(near_colour(at(r, 0.5, 0.5), BLACK)) << at(r, 0.5, 0.5);
        }
    }
}

TEST_F(PicturesTest, MissingPictureGivesPlainColourMode) {
    // Only the objects picture exists: the one found is not used either.
    write_picture("Texture2.png", 1024, 1024, objects_colour);
    load_and_build_pictures();
    EXPECT_FALSE(textures_enabled);
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(cursor_available(k));
    SDL_Cursor* before = SDL_GetCursor();
    show_cursor_kind(0);
    EXPECT_EQ(SDL_GetCursor(), before);

    CardLook& card = textured_card();
    GameObject& r = inst.scene().regions[6];
    r.visible = 1;
    r.target.x = CX;
    r.target.y = CY + 100;
    r.front_textured = 1;
    render_frame(1);
    read_frame();
    EXPECT_TRUE(near_colour(at(card, 0.5, 0.5), GREEN)) << at(card, 0.5, 0.5);
    EXPECT_TRUE(near_colour(at(r, 0.5, 0.5), {77, 179, 0})) << at(r, 0.5, 0.5);  // plain region
    // No board picture: between the objects the frame stays black.
    EXPECT_TRUE(near_colour(pixel(display.window_width / 2 - 100, display.window_height / 2),
                            BLACK));
}

TEST_F(PicturesTest, TexturesSurviveANewVideoModeWithoutLeaking) {
    write_pictures();
    load_and_build_pictures();
    const unsigned int old_objects = objects_texture, old_board = board_texture;
    for (auto [w, h] : {std::pair{800, 600}, std::pair{400, 300}, std::pair{900, 700}}) {
        resize(w, h);
        CardLook& card = textured_card();
        render_frame(1);
        read_frame();
        EXPECT_TRUE(near_colour(at(card, 0.5, 0.5), RED)) << w << "x" << h;
        EXPECT_TRUE(glIsTexture(objects_texture));
        EXPECT_TRUE(glIsTexture(board_texture));
        // A name the context still holds is never replaced by a new one.
        if (glIsTexture(old_objects)) {
            EXPECT_EQ(objects_texture, old_objects);
        }
        if (glIsTexture(old_board)) {
            EXPECT_EQ(board_texture, old_board);
        }
    }
}

TEST_F(PicturesTest, EveryPictureFormatBecomesRgbBytes) {
    // 5 pixels wide: 15 bytes of RGB per row, padded by SDL.
    const int w = 5, h = 3;
    std::vector<uint8_t> rgb(w * h * 3), rgba(w * h * 4), grey(w * h);
    for (int i = 0; i < w * h; ++i) {
        rgb[i * 3] = static_cast<uint8_t>(10 * i);
        rgb[i * 3 + 1] = static_cast<uint8_t>(200 - 7 * i);
        rgb[i * 3 + 2] = static_cast<uint8_t>(3 * i + 1);
        for (int k = 0; k < 3; ++k) rgba[i * 4 + k] = rgb[i * 3 + k];
        rgba[i * 4 + 3] = static_cast<uint8_t>(i * 17);  // alpha is dropped, not blended
        grey[i] = static_cast<uint8_t>(16 * i);
    }
    ASSERT_TRUE(write_png("rgb.png", w, h, 3, rgb.data(), w * 3));
    ASSERT_TRUE(write_png("rgba.png", w, h, 4, rgba.data(), w * 4));
    ASSERT_TRUE(write_png("grey.png", w, h, 1, grey.data(), w));
    struct Case {
        const char* file;
        bool is_grey;
    } cases[] = {{"rgb.png", false}, {"rgba.png", false}, {"grey.png", true}};
    for (const Case& c : cases) {
        SDL_Surface* s = load_rgb_picture(c.file);
        ASSERT_NE(s, nullptr) << c.file;
        EXPECT_EQ(s->format->BytesPerPixel, 3);
        EXPECT_EQ(s->w, w);
        EXPECT_EQ(s->h, h);
        EXPECT_GE(s->pitch, w * 3);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 3;
                const int i = y * w + x;
                for (int k = 0; k < 3; ++k)
                    EXPECT_EQ(p[k], c.is_grey ? grey[i] : rgb[i * 3 + k])
                        << c.file << " pixel " << x << "," << y << " byte " << k;
            }
        SDL_FreeSurface(s);
    }
    EXPECT_EQ(load_rgb_picture("absent.png"), nullptr);
}

TEST_F(PicturesTest, IconAndCursorsOnlyFromABoardPictureThatHoldsTheirCells) {
    write_pictures(64, 64);
    load_and_build_pictures();
    EXPECT_TRUE(textures_enabled);  // a small picture still textures the board
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(cursor_available(k));
    CardLook& card = textured_card();
    render_frame(1);
    read_frame();
    EXPECT_TRUE(near_colour(at(card, 0.5, 0.5), RED, 8));

    release_pictures();
    write_pictures(1024, 1024);
    load_and_build_pictures();
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(cursor_available(k));
    show_cursor_kind(0);
    SDL_Cursor* first = SDL_GetCursor();
    show_cursor_kind(1);
    EXPECT_NE(SDL_GetCursor(), first);
    show_cursor_kind(7);  // not a kind: nothing changes
    show_cursor_kind(0);
    EXPECT_EQ(SDL_GetCursor(), first);
}

}  // namespace
