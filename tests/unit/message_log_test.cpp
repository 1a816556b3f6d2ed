// The log ring, the rows the panel shows, the line colours and the animated
// panel height.
#include "app/message_log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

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

TEST_F(MessageLogTest, LinesAreCutAt149Characters) {
    const std::string s255(255, 's');
    add_line(log, s255.c_str(), LOG_SYSTEM);
    EXPECT_EQ(std::string(log.lines[log.newest]), s255.substr(0, 149));
    add_line(log, std::string(149, 'k').c_str(), LOG_SYSTEM);
    EXPECT_EQ(std::string(log.lines[log.newest]), std::string(149, 'k'));
    add_line(log, "", LOG_SYSTEM);
    EXPECT_STREQ(log.lines[log.newest], "");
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

}  // namespace
