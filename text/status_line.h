// The status line: the current status text (what the local player may do
// now, or whom they wait for) on rows of its own just above the message
// log, at all times. A text wider than the window goes on over further
// rows, broken as the log breaks its lines.
//
// Shared core, no window: widths come from a measuring function.
#pragma once

#include "text/wrap.h"

constexpr int STATUS_MAX_ROWS = 6;
constexpr int STATUS_ROW_PIXELS = 12;  // as the log's rows
constexpr int STATUS_TEXT_LEFT = 5;    // as the log's rows
// The text's colour, set apart from the log's grey system lines.
constexpr int STATUS_TEXT_RGB[3] = {255, 214, 112};

struct StatusLayout {
    TextSpan rows[STATUS_MAX_ROWS];
    int count;      // rows shown (0 for an empty text)
    int baseline;   // of the top row, window pixels from the bottom
    int top;        // first pixel row above the strip, from the bottom
};

// The rows of text for a window width_pixels wide, standing on the log
// panel whose top edge is log_top pixels above the bottom of the window.
StatusLayout layout_status_line(const char* text, int width_pixels, int log_top,
                                const MeasureSpan& measure);
// Pixel rows the strip takes above the log.
int status_line_pixels(const StatusLayout& layout, int log_top);
