// Where the information panel goes and how its text is set, with a fake
// font: 5, 7 and 10 pixels per character and 12, 15 and 24 pixels tall
// for the fonts 0, 1 and 2.
#include "text/panel_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const int CHAR_WIDTH[3] = {5, 7, 10};
const int HEIGHT[3] = {12, 15, 24};

bool fake_measure(const char* word, int font, int& w, int& h) {
    w = CHAR_WIDTH[font] * static_cast<int>(std::string(word).size());
    h = HEIGHT[font];
    return true;
}

// The part of a 500 x 500 window above a log of four lines.
const PanelRect FREE{0, 0, 500, 447};

std::string repeat(const std::string& word, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? " " : "") + word;
    return s;
}

// Every word of both texts where drawing puts it (the wrapping run with
// the layout's fonts and baselines) stands inside the box.
void expect_words_inside(const InfoPanelLayout& l, const char* name, const char* description) {
    const PanelRect& b = l.box;
    for (int text = 0; text < 2; ++text) {
        int w = 0, h = 0;
        auto measure = [&](const char* word, int font, int& ww, int& hh) {
            fake_measure(word, font, ww, hh);
            w = ww;
            h = hh;
            return true;
        };
        // Window height 0: y is minus the distance from the top.
        auto place = [&](int x, int y) {
            const int top = -text_top_row(y, h) - 1;
            EXPECT_GE(x, b.left);
            EXPECT_LE(x + w, b.right);
            EXPECT_GE(top, b.top);
            EXPECT_LE(top + h, b.bottom);
        };
        const char* t = text == 0 ? name : description;
        const int font = text == 0 ? l.name_font : l.description_font;
        const int baseline = text == 0 ? l.name_baseline : l.description_baseline;
        const double left = b.left + PANEL_TEXT_INSET, right = b.right - PANEL_TEXT_INSET;
        if (l.fonts_by_width) wrap_words(left, -baseline, right, t, font, measure, place);
        else wrap_words_in_font(left, -baseline, right, t, font, PANEL_LINE_SPACING, measure, place);
    }
}

bool same(const PanelRect& a, const PanelRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(PanelLayout, TheBoardPanelAsAlwaysWhenTheTextFitsThere) {
    const PanelRect board{100, 100, 300, 300};
    const InfoPanelLayout l = layout_info_panel(board, FREE, nullptr, "Harrow", "a few words", fake_measure);
    EXPECT_TRUE(l.on_board);
    EXPECT_TRUE(l.fonts_by_width);
    EXPECT_TRUE(l.fits);
    EXPECT_TRUE(same(l.box, board));
    EXPECT_EQ(l.name_font, 2);
    EXPECT_EQ(l.description_font, 0);
    EXPECT_EQ(l.name_baseline, 124);         // 24 below the top
    EXPECT_EQ(l.description_baseline, 155);  // 15 for the one name line and 40
    expect_words_inside(l, "Harrow", "a few words");
}

// When the board panel cannot show the whole text, the panel keeps its
// side of the window and grows: taller first (up when it must), then
// smaller fonts, then wider toward the middle.
TEST(PanelLayout, GrowsWhereTheBoardPanelCannotShowEverything) {
    const std::string long_text = repeat("word", 60);
    struct Case {
        const char* what;
        PanelRect board;
        std::string name, description;
        PanelRect box;  // left, top, right, bottom; top -1: only above the board panel's
        int name_font, description_font;
    } cases[] = {
        {"reaching under the log: moved up, as wide", {363, 309, 494, 460}, "Harrow", "short",
         {363, 294, 494, 445}, 2, 1},
        {"a long description: taller, up toward the top", {363, 309, 494, 436}, "Harrow", long_text,
         {363, -1, 494, 0}, 2, 1},
        {"a name word too wide for the large font", {363, 309, 494, 460}, "Lanternmother", "short",
         {363, 294, 494, 445}, 1, 1},
        {"a word too wide for the column: wider, its right edge kept", {400, 100, 460, 200},
         "Ab", "abcdefghijk", {360, 100, 460, 200}, 2, 1},
        {"on the left half: its left edge kept", {40, 100, 100, 200}, "Ab", "abcdefghijk",
         {40, 100, 140, 200}, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const InfoPanelLayout l =
            layout_info_panel(c.board, FREE, nullptr, c.name.c_str(), c.description.c_str(), fake_measure);
        EXPECT_FALSE(l.on_board);
        EXPECT_FALSE(l.fonts_by_width);
        EXPECT_TRUE(l.fits);
        EXPECT_EQ(l.box.left, c.box.left);
        EXPECT_EQ(l.box.right, c.box.right);
        if (c.box.top >= 0) {
            EXPECT_EQ(l.box.top, c.box.top);
            EXPECT_EQ(l.box.bottom, c.box.bottom);
        } else {
            EXPECT_LT(l.box.top, c.board.top);
        }
        EXPECT_GE(l.box.top, FREE.top + PANEL_EDGE_MARGIN);
        EXPECT_LE(l.box.bottom, FREE.bottom - PANEL_EDGE_MARGIN);
        EXPECT_EQ(l.name_font, c.name_font);
        EXPECT_EQ(l.description_font, c.description_font);
        expect_words_inside(l, c.name.c_str(), c.description.c_str());
    }
}

// The panel leaves the described object uncovered: below it when there
// is room, else above it; when neither can hold the text, the text wins.
TEST(PanelLayout, LeavesTheDescribedObjectUncovered) {
    const PanelRect board{363, 309, 494, 436};
    struct Case {
        const char* what;
        PanelRect object;
        std::string description;
        PanelRect box;
    } cases[] = {
        {"under the board panel, near the log: above it", {380, 380, 470, 430}, "short",
         {363, 251, 494, 378}},
        {"near the panel's top: below it", {380, 250, 470, 312}, "short", {363, 314, 494, 441}},
        {"beside the panel: where it stands", {100, 300, 200, 400}, "short", board},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const InfoPanelLayout l =
            layout_info_panel(board, FREE, &c.object, "Harrow", c.description.c_str(), fake_measure);
        EXPECT_TRUE(same(l.box, c.box))
            << l.box.left << "," << l.box.top << " " << l.box.right << "," << l.box.bottom;
        EXPECT_TRUE(l.fits);
    }
    // Too tall to stand above or below it: it covers the object.
    const PanelRect middle{380, 200, 470, 240};
    const std::string long_text = repeat("word", 80);
    const InfoPanelLayout l =
        layout_info_panel(board, FREE, &middle, "Harrow", long_text.c_str(), fake_measure);
    EXPECT_TRUE(l.fits);
    expect_words_inside(l, "Harrow", long_text.c_str());
}

TEST(PanelLayout, WhenNothingFitsTheRoomAndNoWordUnderTheLog) {
    const PanelRect free{0, 0, 100, 60};
    const std::string long_text = repeat("word", 200);
    const InfoPanelLayout l =
        layout_info_panel({10, 10, 90, 50}, free, nullptr, "Harrow", long_text.c_str(), fake_measure);
    EXPECT_FALSE(l.fits);
    EXPECT_TRUE(same(l.box, PanelRect{2, 2, 98, 58}));
    EXPECT_EQ(l.lowest_row, 56);
    EXPECT_EQ(l.description_font, 0);
}

}  // namespace
