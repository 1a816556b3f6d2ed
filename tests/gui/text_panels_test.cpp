// Text, the log panel and the information panel on a real GL window: what
// the speed-ups leave unchanged, where rows and panels land, and their
// colours as the RGBA upload of SDL_ttf's pixels shows them.
#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "render_fixture.h"
#include "app/input_line.h"
#include "app/window_sdl.h"
#include "scene/camera.h"
#include "scene/log_panel_gl.h"
#include "scene/render_gl.h"
#include "scene/scene_state.h"
#include "text/info_panel_gl.h"
#include "text/text_sdl.h"
#include "text/wrap.h"

namespace {

constexpr int CX = 490, CY = 425;

class TextTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (!have_font) GTEST_SKIP() << "no LiberationSans-Regular.ttf";
    }
    // A cleared frame with the window projection the text functions expect.
    void begin_2d() {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluOrtho2D(0, display.window_width, 0, display.window_height);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    // Rows (from the bottom) in [y0, y1] and columns [x0, x1] holding colour c.
    bool has_colour(Rgb c, int x0, int x1, int y0, int y1, int tolerance = 2) const {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (near_colour(pixel_up(x, y), c, tolerance)) return true;
        return false;
    }
    // Highest frame row (from the bottom) holding colour c, -1 when none.
    int highest_row(Rgb c) const {
        for (int y = frame_h - 1; y >= 0; --y)
            if (has_colour(c, 0, frame_w - 1, y, y, 0)) return y;
        return -1;
    }
    bool frame_black() const {
        for (size_t i = 0; i < frame.size(); i += 4)
            if (frame[i] || frame[i + 1] || frame[i + 2]) return false;
        return true;
    }
};

// What SDL_ttf's 32-bit pixels show when uploaded as GL_RGBA: red and
// blue trade places, which the colours of the game's texts are chosen for.
Rgb shown(int r, int g, int b) { return {b, g, r}; }

TEST_F(TextTest, SpeedupsDrawExactlyThePixelsOfTheRowByRowBlit) {
    InputLine line;
    clear(line);
    set_text(line, "left of the bar");
    move_left(line);
    move_left(line);
    line.blink = 1;
    auto draw_all = [&] {
        begin_2d();
        set_text_colour(1, 128, 255);
        draw_text(100, 200, "Middle of the window", 1);
        draw_text(10, 2, "Crossing the bottom edge", 2);    // lowest rows below 0
        draw_text(10, 492, "Crossing the top edge", 2);     // highest rows above 499
        draw_text(-5, 100, "Raster left of the window", 1); // nothing at all
        draw_text(430, 300, "Past the right edge", 2);
        set_text_colour(204, 204, 204);
        draw_wrapped_text(20, 400, 200, "a few words wrapped inside a column of text", 0);
        draw_input_line(line, 5, 60, 1, false);
        read_frame();
    };
    set_text_drawing({false, false, true});
    draw_all();
    const std::vector<uint8_t> row_by_row = frame;
    set_text_drawing({true, true, true});
    draw_all();  // renders into the cache
    EXPECT_TRUE(frame == row_by_row);
    draw_all();  // drawn from the cache
    EXPECT_TRUE(frame == row_by_row);
    set_text_drawing({false, true, true});
    draw_all();
    EXPECT_TRUE(frame == row_by_row);
    set_text_drawing({true, false, true});
    draw_all();
    EXPECT_TRUE(frame == row_by_row);

    // The edge cases did draw their visible rows, and only those.
    const Rgb blue = shown(1, 128, 255);
    EXPECT_TRUE(has_colour(blue, 10, 200, 0, 8));       // bottom edge
    EXPECT_TRUE(has_colour(blue, 10, 200, 495, 499));   // top edge
    EXPECT_TRUE(has_colour(blue, 430, 499, 295, 320));  // right edge
    EXPECT_FALSE(has_colour(blue, 0, 4, 90, 120));      // left: raster invalid
}

TEST_F(TextTest, DrawTextWidthsFontsAndColours) {
    begin_2d();
    set_text_colour(1, 128, 255);
    EXPECT_EQ(draw_text(50, 50, "", 1), 0);
    read_frame();
    EXPECT_TRUE(frame_black());

    const int w0 = draw_text(50, 50, "Sample", 0);
    const int w1 = draw_text(50, 80, "Sample", 1);
    const int w2 = draw_text(50, 120, "Sample", 2);
    EXPECT_GT(w0, 0);
    EXPECT_LT(w0, w1);
    EXPECT_LT(w1, w2);
    EXPECT_EQ(draw_text(50, 160, "Sample", -1), w0);
    EXPECT_EQ(draw_text(50, 200, "Sample", 7), w2);
    read_frame();
    // Glyph interiors are opaque: the colour exactly as uploaded.
    EXPECT_TRUE(has_colour(shown(1, 128, 255), 50, 50 + w2, 40, 230, 0));
    EXPECT_FALSE(has_colour({1, 128, 255}, 50, 50 + w2, 40, 230, 10));
    // Row r of the rendered text lands on window row y + floor(2h/3) + 2 - r:
    // the first opaque row of SDL_ttf's own rendering shows there.
    for (int y : {100, 3, 250}) {
        begin_2d();
        draw_text(50, y, "Hk", 2);
        read_frame();
        TTF_Font* font = TTF_OpenFont("arial.ttf", 21);
        ASSERT_NE(font, nullptr);
        SDL_Surface* s = TTF_RenderText_Blended(font, "Hk", SDL_Color{1, 128, 255, 0});
        ASSERT_NE(s, nullptr);
        int first_opaque = -1;
        for (int r = 0; r < s->h && first_opaque < 0; ++r)
            for (int x = 0; x < s->w; ++x)
                if (static_cast<uint32_t*>(s->pixels)[r * s->pitch / 4 + x] >> 24 == 255) {
                    first_opaque = r;
                    break;
                }
        EXPECT_EQ(highest_row(shown(1, 128, 255)), y + 2 * s->h / 3 + 2 - first_opaque) << y;
        SDL_FreeSurface(s);
        TTF_CloseFont(font);
    }
}

TEST_F(TextTest, InputLineCursorBar) {
    InputLine line;
    clear(line);
    set_text(line, "ab");
    move_left(line);
    auto draw = [&](int blink, bool hide) {
        begin_2d();
        set_text_colour(255, 255, 255);
        line.blink = static_cast<uint8_t>(blink);
        draw_input_line(line, 20, 20, 1, hide);
        read_frame();
        return frame;
    };
    const std::vector<uint8_t> off = draw(0, false);
    EXPECT_TRUE(draw(1, true) == off);
    EXPECT_FALSE(draw(1, false) == off);
    // Empty halves draw nothing; an empty line with the bar off is black.
    clear(line);
    draw(0, false);
    EXPECT_TRUE(frame_black());
}

// The log panel: one line per ring entry, "Line n" in the colour of kind n % 3.
class LogPanelTest : public TextTest {
protected:
    void fill_log() {
        for (int n = 0; n < 130; ++n) {
            char text[32];
            std::snprintf(text, sizeof text, "Line %d HHH", n);
            add_line(inst.log, text, n % 3);
        }
    }
    Rgb kind_colour(int kind) const {
        int rgb[3];
        log_kind_colour(kind, rgb);
        return shown(rgb[0], rgb[1], rgb[2]);
    }
    // Whether the text of some kind is drawn with its baseline at y.
    bool row_shows(int y, int kind) const { return has_colour(kind_colour(kind), 5, 90, y, y + 9, 0); }
    bool row_has_text(int y) const {
        for (int k = 0; k < 3; ++k)
            if (row_shows(y, k)) return true;
        return false;
    }
};

TEST_F(LogPanelTest, RowsSeparatorAndInputLineForHeightsAndScrolls) {
    struct Case {
        int w, h;
        double height;
        int scroll;
        const char* input;
        int first_row, rows;  // log rows drawn: first_row .. first_row + rows - 1
        bool separator;
    } cases[] = {
        {500, 500, 4, 0, "typed", 0, 3, true},      // 53 pixels: input line and three rows
        {500, 500, 4, 0, "", 0, 3, true},           // empty input: separator only
        {500, 500, 0.5, 0, "typed", 0, 0, false},   // still opening: shading only
        {500, 500, 4, 4, "typed", -1, 4, false},    // scrolled: the input row shows a line
        {500, 500, 20, 0, "", 0, 19, true},         // expanded: 245 pixels
        {500, 1000, 60, 0, "", 0, 42, true},        // never more than 42 rows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "height " << c.height << " scroll " << c.scroll
                                        << " input \"" << c.input << '"');
        if (display.window_height != c.h) resize(c.w, c.h);
        init_message_log(inst.log);
        fill_log();
        inst.log.height_target = c.height;
        inst.log.scroll = c.scroll;
        set_text(inst.log.input, c.input);
        inst.log.input.blink = 0;
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw_log_panel(inst.log);
        read_frame();

        // Shading from y 1 to 12 * height + 5.
        const int top = static_cast<int>(12 * c.height + 5);
        const int x = c.w - 3;
        EXPECT_GT(pixel_up(x, top - 2).r, 40) << pixel_up(x, top - 2);
        EXPECT_TRUE(near_colour(pixel_up(x, top + 1), {0, 0, 0}, 0)) << pixel_up(x, top + 1);
        EXPECT_EQ(pixel_up(x, 13).r > pixel_up(x, 12).r + 30, c.separator)
            << pixel_up(x, 13) << " over " << pixel_up(x, 12);

        for (int r = -1; r <= 43; ++r) {
            const bool drawn = r >= c.first_row && r < c.first_row + c.rows;
            const int line = (inst.log.newest - r - c.scroll + 1000) % 100;
            if (drawn) {
                EXPECT_TRUE(row_shows(12 * r + 17, inst.log.kinds[line])) << "row " << r;
            } else if (r >= 0 || c.scroll > 0) {
                EXPECT_FALSE(row_has_text(12 * r + 17)) << "row " << r;
            }
        }
        const bool input_shown = c.scroll == 0 && c.height >= 1 && c.input[0];
        EXPECT_EQ(has_colour(kind_colour(LOG_CHAT_LOCAL), 5, 90, 2, 11, 0), input_shown);
    }
}

class InfoPanelTest : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        if (IsSkipped()) return;
        empty_board(CX, CY);
        inst.game.phase = PHASE_FIRST_PLAYER;  // nothing but the panel on the screen
    }
    void hover(int kind, int index) {
        inst.scene().hover_kind = kind;
        inst.scene().hover_index = index;
    }
    // The panel's window rectangle from the camera: left, right, top, bottom.
    void expected_rect(int side, int rect[4]) {
        FrameView v;
        ASSERT_TRUE(frame_view(side, display.window_width, display.window_height, CX, CY, v));
        double a[2] = {380, 355}, b[2] = {566, 536};
        if (side == 1)
            for (double* p : {a, b}) p[0] = 2 * CX - p[0], p[1] = 2 * CY - p[1];
        int ax, ay, bx, by;
        ASSERT_TRUE(board_point_to_window(v, a[0], a[1], 0, ax, ay));
        ASSERT_TRUE(board_point_to_window(v, b[0], b[1], 0, bx, by));
        rect[0] = std::min(ax, bx);
        rect[1] = std::max(ax, bx);
        rect[2] = std::min(ay, by);
        rect[3] = std::max(ay, by);
    }
    // The first text row (from the bottom) of the second block of text rows
    // from the top, the blocks being at least 8 rows apart: the name, then
    // the description. Text is brighter than any panel shade.
    int description_top() const {
        bool in_name = false;
        int gap = 0;
        for (int y = frame_h - 1; y >= 0; --y) {
            bool text = false;
            for (int x = 0; x < frame_w && !text; ++x) text = pixel_up(x, y).r > 90;
            if (text && in_name && gap >= 8) return y;
            if (text) in_name = true, gap = 0;
            else ++gap;
        }
        return -1;
    }
    bool lit(int x, int y) const {
        const Rgb p = pixel(x, y);
        return p.r + p.g + p.b > 0;
    }
};

TEST_F(InfoPanelTest, StandsAtItsBoardPlaceMirroredForSideOne) {
    std::snprintf(inst.scene().pieces[3].name, sizeof inst.scene().pieces[3].name, "Harrow");
    hover(0, 3);
    int rects[2][4];
    for (int side : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        inst.local_side = side;
        render_frame(side);
        read_frame();
        int* e = rects[side];
        expected_rect(side, e);
        EXPECT_GT(e[1] - e[0], 100);
        // Inside the corners: the panel; just outside: the black frame.
        for (int dx : {4, -4})
            for (int dy : {4, -4}) {
                const int x = dx > 0 ? e[0] + dx : e[1] + dx;
                const int y = dy > 0 ? e[2] + dy : e[3] + dy;
                EXPECT_TRUE(lit(x, y)) << x << "," << y;
                const int ox = dx > 0 ? e[0] - dx : e[1] - dx;
                const int oy = dy > 0 ? e[2] - dy : e[3] - dy;
                EXPECT_FALSE(lit(ox, oy)) << ox << "," << oy;
            }
        // The name starts 8 pixels inside the panel's left edge.
        const Rgb name{188, 188, 188};
        EXPECT_TRUE(has_colour(name, e[0] + 8, e[0] + 30, 0, frame_h - 1, 0));
        EXPECT_FALSE(has_colour(name, 0, e[0] + 7, 0, frame_h - 1, 0));
    }
    // Mirrored through the board centre, the panel stands where side 0 sees
    // it: both players find it in the same place of their window.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(rects[0][i], rects[1][i], 2) << i;
}

TEST_F(InfoPanelTest, NameLinesPushTheDescriptionDown) {
    // How many lines the name takes in the panel's column, with the real font.
    int rect[4];
    inst.local_side = 0;
    expected_rect(0, rect);
    TTF_Font* font = TTF_OpenFont("arial.ttf", 21);
    ASSERT_NE(font, nullptr);
    auto name_lines = [&](const char* name) {
        return wrap_words(rect[0] + 8, 0, rect[1] - 8, name, 2,
                          [&](const char* word, int, int& w, int& h) {
                              return TTF_SizeText(font, word, &w, &h) == 0;
                          },
                          [](int, int) {});
    };
    const char* one = "Harrow";
    const char* two = "Harrow Harrowing";
    ASSERT_EQ(name_lines(one), 1);
    ASSERT_EQ(name_lines(two), 2);
    TTF_CloseFont(font);

    int highest[2];
    for (int i = 0; i < 2; ++i) {
        std::snprintf(inst.scene().cards[4].name, sizeof inst.scene().cards[4].name, "%s",
                      i == 0 ? one : two);
        std::snprintf(inst.scene().cards[4].description, sizeof inst.scene().cards[4].description,
                      "Turns a fight when the river runs high");
        hover(2, 4);
        render_frame(0);
        read_frame();
        highest[i] = description_top();
        ASSERT_GE(highest[i], 0);
    }
    EXPECT_EQ(highest[0] - highest[1], 15);
}

// Which hovered objects get a panel: named pieces, regions and cards;
// shown tokens and undo-accept button; shown ready buttons not yet pressed.
TEST_F(InfoPanelTest, ShownForNamedObjectsShownButtonsAndUnpressedReadyButtons) {
    Scene& sc = inst.scene();
    std::snprintf(sc.regions[2].name, sizeof sc.regions[2].name, "Fenmoor");
    std::snprintf(sc.cards[7].description, sizeof sc.cards[7].description, "no name");
    for (int b = 0; b < BUTTON_COUNT; ++b) {
        std::snprintf(sc.buttons[b].name, sizeof sc.buttons[b].name, "Button %d", b);
        sc.buttons[b].visible = 1;
        sc.buttons[b].target.x = -10000;  // drawn far off the window: only a panel lights it
        sc.buttons[b].panel_on_hover = b == BUTTON_READY_SIDE0 || b == BUTTON_READY_SIDE1;
    }
    sc.buttons[BUTTON_READY_SIDE0].dimmed = 1;  // not yet pressed
    sc.buttons[BUTTON_READY_SIDE1].dimmed = 0;  // pressed
    sc.buttons[BUTTON_TOKEN_CHANCE].visible = 0;  // hidden while the mouse rested on it
    struct Case {
        int kind, index;
        bool panel;
    } cases[] = {{1, 2, true},
                 {2, 7, false},
                 {3, BUTTON_READY_SIDE0, true},
                 {3, BUTTON_READY_SIDE1, false},
                 {3, BUTTON_TOKEN_SECOND, true},
                 {3, BUTTON_TOKEN_FIRST, true},
                 {3, BUTTON_TOKEN_CHANCE, false},
                 {3, BUTTON_UNDO_ACCEPT, true},
                 {-1, -1, false},
                 {0, 99, false}};
    int rect[4];
    expected_rect(0, rect);
    for (const Case& c : cases) {
        hover(c.kind, c.index);
        render_frame(0);
        read_frame();
        EXPECT_EQ(lit((rect[0] + rect[1]) / 2, rect[2] + 5), c.panel)
            << "kind " << c.kind << " index " << c.index;
    }
    EXPECT_FALSE(draw_info_panel(sc.cards[7]));
}

}  // namespace
