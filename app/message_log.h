// The on-screen message log: a ring of 100 lines with a scroll position and
// an animated panel height, plus the chat and console input line.
#pragma once

#include <cstdint>

#include "app/input_line.h"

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
void add_line(MessageLog& log, const char* text, int kind);
void animate_height(MessageLog& log, double lines, double seconds);
void update_height(MessageLog& log);
// Index of the ring line shown in panel row r (see the panel rules).
int log_row_line(const MessageLog& log, int row);
// Colour of a line kind as red, green, blue bytes.
void log_kind_colour(int kind, int rgb[3]);
