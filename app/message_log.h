// The on-screen message log: a ring of 100 lines with a scroll position and
// an animated panel height, plus the chat and console input line.
#pragma once

#include <cstdint>

#include "app/input_line.h"
#include <functional>

constexpr int LOG_LINES = 100;
constexpr int LOG_LINE_SIZE = 150;  // 149 characters and the terminator

enum LogLineKind : int {
    LOG_CHAT_REMOTE = 0,  // chat from the opponent
    LOG_CHAT_LOCAL = 1,   // chat typed here
    LOG_SYSTEM = 2,       // system text
};

struct MessageLog {
    char lines[LOG_LINES][LOG_LINE_SIZE];  // the ring
    int32_t kinds[LOG_LINES];              // LogLineKind of each line
    InputLine input;                       // the chat and console line
    int32_t newest;                        // index of the newest line
    int32_t scroll;                        // lines the view is moved back, 0..100
    double height;                         // visible lines, animated; < 1 shows none
    double height_target;                  // where the animation ends
    double height_start;                   // where it started
    int32_t height_start_ms;               // game_clock time of the start
    int32_t height_end_ms;                 // game_clock time of the end
    uint8_t expanded;                      // opened to 20 lines by Return on an empty line
};

// The state every log starts in (empty ring, target height 4).
void init_message_log(MessageLog& log);
// A system text longer than a line continues on as many further lines as
// it needs, broken after the last blank that fits (inside a word only when
// a line holds no blank); other kinds are cut to one line (long chat
// arrives in pieces).
void add_line(MessageLog& log, const char* text, int kind);
void animate_height(MessageLog& log, double lines, double seconds);
void update_height(MessageLog& log);
// Index of the ring line shown in panel row r (see the panel rules).
int log_row_line(const MessageLog& log, int row);
// Colour of a line kind as red, green, blue bytes.
void log_kind_colour(int kind, int rgb[3]);

// Window rows at the bottom that the panel covers now or is opening to
// (12 per line of the larger of its height and target, plus 5): what the
// information panel keeps clear of.
int log_panel_pixels(const MessageLog& log);

// Text rows the panel draws at most (rows 0..41), whatever its height.
constexpr int LOG_PANEL_MAX_ROWS = 42;

// One text row of the panel: characters [start, start + length) of ring
// line `line`, drawn in panel row `row` (0 the lowest log row, -1 the input
// line's row while scrolled back).
struct LogRow {
    int line;
    int start;
    int length;
    int row;
};

// The rows the panel shows for its height, each ring line broken into
// rows no wider than width (split_rows): the newest line (or the one the
// scroll position brings down) lowest, each line's rows in reading order
// from top to bottom, the oldest one shown possibly with only its last
// rows. Lines are taken as the panel rules take them, one row each when
// they fit. Returns the number of rows written (at most LOG_PANEL_MAX_ROWS
// + 1).
// measure is a MeasureSpan (text/wrap.h), written out so that the record's
// users need no text header.
int log_panel_rows(const MessageLog& log, int width, const std::function<int(const char* text, int length)>& measure,
                   LogRow rows[LOG_PANEL_MAX_ROWS + 1]);
