// Word wrapping and font choice of wrapped text, with a fake renderer whose
// words are 10 pixels per character wide and 20 pixels tall.
#include "text/wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Placed {
    std::string word;
    int x, y;
};

struct Layout {
    int lines = 0;
    int font = -1;
    std::vector<Placed> placed;
    std::vector<std::string> measured;
};

// Words listed in fail are not rendered (as SDL_ttf failing on them).
Layout lay_out(double left, double top, double right, const char* text, int font,
               const std::vector<std::string>& fail = {}) {
    Layout out;
    std::string last;
    out.lines = wrap_words(
        left, top, right, text, font,
        [&](const char* word, int chosen, int& w, int& h) {
            out.measured.push_back(word);
            out.font = chosen;
            for (const std::string& f : fail)
                if (f == word) return false;
            last = word;
            w = 10 * static_cast<int>(last.size());
            h = 20;
            return true;
        },
        [&](int x, int y) { out.placed.push_back({last, x, y}); });
    return out;
}

TEST(WrapFont, ChosenByColumnWidthThenClamped) {
    struct Case {
        double left, right;
        int font, expected;
    } cases[] = {
        {0, 200, 0, 1},   // wide column: one step up
        {10, 70, 2, 1},   // 60 pixels: one step down
        {0, 130, 1, 2},   // 130 is wide
        {0, 129.5, 1, 1}, // just below
        {0, 80, 1, 0},    // 80 is narrow
        {0, 80.5, 1, 1},  // just above
        {0, 100, -1, 0},  // index below 0
        {0, 100, 7, 2},   // index above 2
        {0, 300, 2, 2},   // cannot grow past the largest
        {0, 50, 0, 0},    // nor shrink below the smallest
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrap_font(c.left, c.right, c.font), c.expected)
            << c.left << ".." << c.right << " font " << c.font;
    EXPECT_EQ(clamp_font(-1), 0);
    EXPECT_EQ(clamp_font(7), 2);
}

TEST(WrapWords, GapFollowsTheChosenFont) {
    // 200 pixels with font 0 sets the 13-point font: 7 pixels between words.
    const Layout l = lay_out(0, 100, 200, "ab cd", 0);
    EXPECT_EQ(l.font, 1);
    ASSERT_EQ(l.placed.size(), 2u);
    EXPECT_EQ(l.placed[1].x, 20 + 7);
    EXPECT_EQ(l.lines, 1);
}

TEST(WrapWords, BreaksLinesInsideTheColumn) {
    // Column 10..110 (font 1 kept: gap 7). "aaaa"=40, "bbb"=30, "cc"=20.
    const Layout l = lay_out(10.7, 300.9, 110, "aaaa bbb cc dddddd", 1);
    ASSERT_EQ(l.placed.size(), 4u);
    EXPECT_EQ(l.placed[0].x, 10);   // left and top are truncated
    EXPECT_EQ(l.placed[0].y, 300);
    EXPECT_EQ(l.placed[1].x, 57);   // 10 + 40 + 7
    EXPECT_EQ(l.placed[1].y, 300);
    // 94 + 20 = 114 > 110: a new line, 14 (0.7 * 20) pixels lower.
    EXPECT_EQ(l.placed[2].x, 10);
    EXPECT_EQ(l.placed[2].y, 286);
    EXPECT_EQ(l.placed[3].x, 37);   // 10 + 20 + 7; 37 + 60 = 97 fits
    EXPECT_EQ(l.placed[3].y, 286);
    EXPECT_EQ(l.lines, 2);
}

TEST(WrapWords, WordWiderThanTheColumnStandsAlone) {
    const Layout l = lay_out(0, 100, 50, "x wwwwwwwwww y", 1);
    ASSERT_EQ(l.placed.size(), 3u);
    EXPECT_EQ(l.placed[1].x, 0);  // new line, reaching past the right edge
    EXPECT_EQ(l.placed[1].y, 86);
    EXPECT_EQ(l.placed[2].x, 0);  // the next word needs a line of its own again
    EXPECT_EQ(l.placed[2].y, 72);
    EXPECT_EQ(l.lines, 3);
    // First word of the text: no empty line above it.
    const Layout first = lay_out(0, 100, 50, "wwwwwwwwww", 1);
    ASSERT_EQ(first.placed.size(), 1u);
    EXPECT_EQ(first.placed[0].y, 100);
    EXPECT_EQ(first.lines, 1);
}

TEST(WrapWords, EmptyWordsAndUnrenderedWordsTakeNoSpace) {
    struct Case {
        const char* text;
        std::vector<std::string> fail;
        std::vector<int> xs;
    } cases[] = {
        {"a  b", {}, {0, 17}},           // two blanks: no extra gap
        {" a b ", {}, {0, 17}},          // leading and trailing blanks
        {"a zz b", {"zz"}, {0, 17}},     // a word that did not render
        {"", {}, {}},
        {"   ", {}, {}},
    };
    for (const Case& c : cases) {
        const Layout l = lay_out(0, 50, 100, c.text, 1, c.fail);
        std::vector<int> xs;
        for (const Placed& p : l.placed) xs.push_back(p.x);
        EXPECT_EQ(xs, c.xs) << '"' << c.text << '"';
        EXPECT_EQ(l.lines, 1) << '"' << c.text << '"';
    }
}

TEST(WrapWords, OverlongWordIsCutToTheWordBuffer) {
    std::string text(700, 'q');
    text += " next";
    const Layout l = lay_out(0, 50, 100, text.c_str(), 1);
    ASSERT_EQ(l.measured.size(), 2u);
    EXPECT_EQ(l.measured[0], std::string(WORD_BUFFER_SIZE - 1, 'q'));
    EXPECT_EQ(l.measured[1], "next");  // the cut rest is not a word of its own
}

// In a given font the column's width does not change it, and lines are
// the given share of a word's height apart.
TEST(WrapWords, InAGivenFontWithItsLineSpacing) {
    std::vector<Placed> placed;
    std::string last;
    int font_seen = -1;
    const int lines = wrap_words_in_font(
        0, 100, 50, "aaa bbb", 0, 1.0,
        [&](const char* word, int font, int& w, int& h) {
            font_seen = font;
            last = word;
            w = 30;
            h = 20;
            return true;
        },
        [&](int x, int y) { placed.push_back({last, x, y}); });
    EXPECT_EQ(font_seen, 0);  // 50 pixels would choose no other, 200 would
    EXPECT_EQ(lines, 2);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[1].x, 0);
    EXPECT_EQ(placed[1].y, 80);  // a whole height lower
}

// Rows for texts drawn a row at a time, with a fake font of 10 pixels per
// character (blanks included).
TEST(SplitRows, BreaksAtBlanksAndInsideOnlyTooWideWords) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> rows;
    } cases[] = {
        {"fits on one row", 200, {"fits on one row"}},
        {"aaaa bbbb cccc", 90, {"aaaa bbbb", "cccc"}},
        {"aaaa bbbb cccc", 89, {"aaaa", "bbbb", "cccc"}},
        {"aa   bb", 40, {"aa", "bb"}},                      // the blanks at a break are no row's
        {"abcdefghij", 40, {"abcd", "efgh", "ij"}},          // a word wider than a row
        {"ab cdefghij", 40, {"ab", "cdef", "ghij"}},
        {"abc", 5, {"a", "b", "c"}},                         // at least a character a row
        {"", 100, {""}},
        {"trailing  ", 100, {"trailing  "}},
    };
    for (const Case& c : cases) {
        TextSpan spans[16];
        const int n = split_rows(c.text, c.width, [](const char*, int length) { return 10 * length; },
                                 spans, 16);
        std::vector<std::string> rows;
        for (int i = 0; i < n; ++i) rows.push_back(std::string(c.text + spans[i].start, spans[i].length));
        EXPECT_EQ(rows, c.rows) << '"' << c.text << "\" in " << c.width;
    }
    // More rows than room: all are counted, the room is filled.
    TextSpan two[2];
    EXPECT_EQ(split_rows("a b c d", 10, [](const char*, int length) { return 10 * length; }, two, 2), 4);
    EXPECT_EQ(two[1].start, 2);
}

}  // namespace
