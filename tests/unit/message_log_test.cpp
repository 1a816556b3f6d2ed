// The log ring, the rows the panel shows, the line colours and the animated
// panel height.
#include "app/message_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/fake_clock.h"

namespace {

class MessageLogTest : public testing::Test {
protected:
    void SetUp() override {
        init_message_log(log);
        set_clock_ms(1000);
    }
    void TearDown() override { restore_clock(); }

    double height_at(uint32_t ms) {
        set_clock_ms(ms);
        update_height(log);
        return log.height;
    }

    MessageLog log;
};

TEST_F(MessageLogTest, StartsEmptyWithTargetFourLines) {
    EXPECT_EQ(log.newest, 0);
    EXPECT_EQ(log.scroll, 0);
    EXPECT_EQ(log.height, 0.0);
    EXPECT_EQ(log.height_target, 4.0);
    EXPECT_EQ(log.expanded, 0);
    EXPECT_TRUE(is_empty(log.input));
    for (const auto& line : log.lines) EXPECT_STREQ(line, "");
}

TEST_F(MessageLogTest, AddLineKeepsKindAndResetsScroll) {
    log.scroll = 7;
    add_line(log, "first", LOG_SYSTEM);
    add_line(log, "second", LOG_CHAT_REMOTE);
    EXPECT_EQ(log.newest, 2);
    EXPECT_STREQ(log.lines[1], "first");
    EXPECT_STREQ(log.lines[2], "second");
    EXPECT_EQ(log.kinds[1], LOG_SYSTEM);
    EXPECT_EQ(log.kinds[2], LOG_CHAT_REMOTE);
    EXPECT_EQ(log.scroll, 0);
}

// Chat is cut to one line; a system text longer than a line goes on over
// further lines, broken after the last blank that fits.
TEST_F(MessageLogTest, LongSystemTextsContinueWhileChatIsCut) {
    const std::string x149(149, 'x'), s255(255, 's');
    struct Case {
        std::string text;
        int kind;
        std::vector<std::string> lines;
    } cases[] = {
        {s255, LOG_CHAT_REMOTE, {std::string(149, 's')}},
        {s255, LOG_CHAT_LOCAL, {std::string(149, 's')}},
        {x149, LOG_SYSTEM, {x149}},
        {x149 + " yz", LOG_SYSTEM, {x149, "yz"}},                     // the blank just past the end
        {std::string(100, 'a') + " " + std::string(100, 'b'), LOG_SYSTEM,
         {std::string(100, 'a'), std::string(100, 'b')}},
        {std::string(140, 'a') + " bb cc " + std::string(20, 'd'), LOG_SYSTEM,
         {std::string(140, 'a') + " bb cc", std::string(20, 'd')}},    // the last blank that fits
        {s255 + s255, LOG_SYSTEM,                                     // no blank: cut at the line's end
         {std::string(149, 's'), std::string(149, 's'), std::string(149, 's'), std::string(63, 's')}},
        {"", LOG_SYSTEM, {""}},
    };
    for (const Case& c : cases) {
        init_message_log(log);
        log.scroll = 3;
        add_line(log, c.text.c_str(), c.kind);
        SCOPED_TRACE(c.text.size());
        ASSERT_EQ(log.newest, static_cast<int>(c.lines.size()));
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(std::string(log.lines[i + 1]), c.lines[i]) << "line " << i;
            EXPECT_EQ(log.kinds[i + 1], c.kind);
        }
        EXPECT_EQ(log.scroll, 0);
    }
}

// The ring holds 100 lines; the 101st overwrites the oldest.
TEST_F(MessageLogTest, RingWrapsAfter100Lines) {
    for (int i = 1; i <= LOG_LINES; ++i) add_line(log, ("line " + std::to_string(i)).c_str(), LOG_SYSTEM);
    EXPECT_EQ(log.newest, 0);
    EXPECT_STREQ(log.lines[0], "line 100");
    EXPECT_STREQ(log.lines[1], "line 1");
    add_line(log, "line 101", LOG_CHAT_LOCAL);
    EXPECT_EQ(log.newest, 1);
    EXPECT_STREQ(log.lines[1], "line 101");
    EXPECT_EQ(log.kinds[1], LOG_CHAT_LOCAL);
    EXPECT_STREQ(log.lines[2], "line 2");
}

// Row -1 is the input line's row, row 0 the lowest log row above it.
TEST_F(MessageLogTest, RowsShowLinesFromTheNewestBack) {
    struct Case {
        int newest, scroll, row, line;
    };
    const Case cases[] = {
        {10, 0, -1, -1},  // the input line
        {10, 0, 0, 10},   {10, 0, 2, 8},    {1, 0, 3, 98},
        {10, 1, -1, 10},  // scrolled one back: the newest takes the input line's row
        {10, 1, 0, 9},    {10, 100, -1, 11},  // the oldest line
        {10, 100, 0, 10}, {99, 100, 41, 58}, {0, 55, 20, 25},
    };
    for (const Case& c : cases) {
        log.newest = c.newest;
        log.scroll = c.scroll;
        EXPECT_EQ(log_row_line(log, c.row), c.line)
            << "newest " << c.newest << " scroll " << c.scroll << " row " << c.row;
    }
}

TEST(LogKindColour, ColoursByKind) {
    struct Case {
        int kind;
        int rgb[3];
    };
    const Case cases[] = {
        {LOG_CHAT_REMOTE, {1, 128, 255}},
        {LOG_CHAT_LOCAL, {255, 128, 1}},
        {LOG_SYSTEM, {204, 204, 204}},
        {7, {204, 204, 204}},
        {-1, {204, 204, 204}},
    };
    for (const Case& c : cases) {
        int rgb[3] = {-1, -1, -1};
        log_kind_colour(c.kind, rgb);
        EXPECT_EQ(rgb[0], c.rgb[0]) << c.kind;
        EXPECT_EQ(rgb[1], c.rgb[1]) << c.kind;
        EXPECT_EQ(rgb[2], c.rgb[2]) << c.kind;
    }
}

// The start-up opening: -4 to 4 lines over 600 ms, nothing shown at first.
TEST_F(MessageLogTest, HeightMovesInAStraightLine) {
    log.height = -4;
    animate_height(log, 4, 0.6);
    EXPECT_EQ(log.height_start_ms, 1000);
    EXPECT_EQ(log.height_end_ms, 1600);
    EXPECT_DOUBLE_EQ(height_at(1000), -4);
    EXPECT_DOUBLE_EQ(height_at(1150), -2);
    EXPECT_DOUBLE_EQ(height_at(1300), 0);
    EXPECT_DOUBLE_EQ(height_at(1600), 4);
    EXPECT_EQ(height_at(5000), 4.0);
}

// Return twice within 180 ms: the second animation starts from the height
// shown, not from where the first one would have ended.
TEST_F(MessageLogTest, ReversalStartsFromTheHeightShown) {
    log.height = 4;
    animate_height(log, 20, 0.18);
    EXPECT_DOUBLE_EQ(height_at(1090), 12);
    animate_height(log, 4, 0.18);
    EXPECT_DOUBLE_EQ(log.height_start, 12);
    EXPECT_DOUBLE_EQ(height_at(1180), 8);
    EXPECT_DOUBLE_EQ(height_at(1270), 4);
    EXPECT_DOUBLE_EQ(height_at(1300), 4);
}

// Times compare as unsigned tick counts: an animation ending past the
// largest signed value still runs its course.
TEST_F(MessageLogTest, HeightComparesTicksUnsigned) {
    const uint32_t start = 2147483400u;  // the end lies past 2^31, start + 200 before it
    set_clock_ms(start);
    log.height = 0;
    animate_height(log, 10, 0.5);
    EXPECT_DOUBLE_EQ(height_at(start + 200), 4);
    EXPECT_DOUBLE_EQ(height_at(start + 400), 8);
    EXPECT_DOUBLE_EQ(height_at(start + 501), 10);
}

// A fresh log, or an animation of no length, shows its target, never NaN.
TEST_F(MessageLogTest, ZeroLengthAnimationShowsTheTarget) {
    set_clock_ms(0);
    EXPECT_EQ(height_at(0), 4.0);
    set_clock_ms(2000);
    animate_height(log, 20, 0.0);
    EXPECT_EQ(height_at(2000), 20.0);
}

// How far up the information panel must keep clear: the panel's height
// now or where it is opening to, whichever is larger.
TEST_F(MessageLogTest, PanelPixelsFollowTheLargerOfHeightAndTarget) {
    struct Case {
        double height, target;
        int pixels;
    } cases[] = {
        {4, 4, 53}, {20, 20, 245}, {4, 20, 245}, {20, 4, 245}, {7.5, 4, 95}, {-4, 4, 53}, {-4, 0, 5},
    };
    for (const Case& c : cases) {
        log.height = c.height;
        log.height_target = c.target;
        EXPECT_EQ(log_panel_pixels(log), c.pixels) << c.height << " to " << c.target;
    }
}

// A panel row as its row number and text.
struct Shown {
    int row;
    std::string text;
    bool operator==(const Shown& o) const { return row == o.row && text == o.text; }
};

std::ostream& operator<<(std::ostream& out, const Shown& r) {
    return out << "[" << r.row << " \"" << r.text << "\"]";
}

// The panel's rows with lines broken to a width, measured by a fake font of
// 10 pixels per character.
class LogRowsTest : public MessageLogTest {
protected:
    std::vector<Shown> rows_at(int width) {
        LogRow rows[LOG_PANEL_MAX_ROWS + 1];
        const int n = log_panel_rows(log, width, [](const char*, int length) { return 10 * length; },
                                     rows);
        std::vector<Shown> out;
        for (int k = 0; k < n; ++k)
            out.push_back({rows[k].row, std::string(log.lines[rows[k].line] + rows[k].start,
                                                    static_cast<size_t>(rows[k].length))});
        return out;
    }
};

TEST_F(LogRowsTest, LinesWiderThanTheLogGoOnInFurtherRows) {
    using S = std::vector<Shown>;
    struct Case {
        const char* what;
        std::vector<const char*> texts;  // oldest first
        double height;
        int scroll, width;
        S shown;
    } cases[] = {
        {"each line fits: one row each, newest lowest", {"one", "two", "three"}, 4, 0, 100,
         S{{0, "three"}, {1, "two"}, {2, "one"}}},
        {"the newest line wraps at blanks", {"old one", "older", "aaaa bbbb cccc"}, 4, 0, 100,
         S{{0, "cccc"}, {1, "aaaa bbbb"}, {2, "older"}}},
        {"a word wider than a row is broken", {"abcdefghijklmnop"}, 6, 0, 50,
         S{{0, "p"}, {1, "klmno"}, {2, "fghij"}, {3, "abcde"}, {4, ""}}},  // then an empty slot
        {"the oldest line shown shows its last rows", {"aa bb cc dd", "new"}, 4, 0, 30,
         S{{0, "new"}, {1, "dd"}, {2, "cc"}}},
        {"blanks at a break start no row", {"aaaa    bbbb"}, 4, 0, 50,
         S{{0, "bbbb"}, {1, "aaaa"}, {2, ""}}},
        {"scrolled back: the input line's row shows a line", {"aaa bbb", "ccc", "ddd"}, 3, 1, 40,
         S{{-1, "ddd"}, {0, "ccc"}, {1, "bbb"}}},
        {"scrolled back by two", {"aaa bbb", "ccc", "ddd"}, 3, 2, 40,
         S{{-1, "ccc"}, {0, "bbb"}, {1, "aaa"}}},
        {"an empty line keeps its row", {"aaa", "", "bbb"}, 4, 0, 100,
         S{{0, "bbb"}, {1, ""}, {2, "aaa"}}},
        {"below one line of height: nothing", {"aaa"}, 0.5, 0, 100, S{}},
    };
    for (const Case& c : cases) {
        init_message_log(log);
        for (const char* t : c.texts) add_line(log, t, LOG_CHAT_REMOTE);
        log.height = c.height;
        log.scroll = c.scroll;
        EXPECT_EQ(rows_at(c.width), c.shown) << c.what;
    }
}

// Fitting lines are shown exactly as the panel rules show one line per
// row, up to 42 rows whatever the height.
TEST_F(LogRowsTest, FittingLinesKeepOneRowEachUpTo42Rows) {
    init_message_log(log);
    for (int i = 0; i < 130; ++i) add_line(log, ("line " + std::to_string(i)).c_str(), LOG_SYSTEM);
    for (double height : {4.0, 20.0, 60.0}) {
        for (int scroll : {0, 5}) {
            log.height = height;
            log.scroll = scroll;
            const std::vector<Shown> shown = rows_at(1000);
            const int first = scroll == 0 ? 0 : -1;
            const int last = std::min(static_cast<int>(height) - 2, 41);
            ASSERT_EQ(shown.size(), static_cast<size_t>(last - first + 1)) << height << " " << scroll;
            for (const Shown& s : shown)
                EXPECT_EQ(s.text, log.lines[log_row_line(log, s.row)]) << "row " << s.row;
        }
    }
}

}  // namespace
