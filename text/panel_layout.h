// Where the information panel stands and how its text is set, so that the
// whole name and description are shown between the top of the window and
// the message log at every window size from 500 x 500 up, and off the
// object it describes where it can.
//
// The panel's own place is a rectangle of the board seen through the
// camera. When the texts fit there, inside the free part of the window,
// the panel is drawn there exactly as always (fonts chosen by the column's
// width, the description 15 pixels per name line plus 40 below the top).
// Otherwise it keeps its side of the window and grows: first taller, up
// toward the top of the window, then wider toward the middle, each width
// tried with the 13-point and then the 10-point description; the name
// takes the largest font whose every word fits the column. Only when
// nothing fits (a window far below 500 x 500) does it fill the free part
// and leave out the words that would fall under the log.
//
// Shared core, no window: sizes come from a measuring function.
#pragma once

#include "text/wrap.h"

// Window pixels, y measured from the top; right and bottom are the first
// column and row outside.
struct PanelRect {
    int left, top, right, bottom;
};

struct InfoPanelLayout {
    PanelRect box;            // the panel's background
    bool on_board;            // box is the board rectangle as projected, drawn as it always was
    bool fonts_by_width;      // fonts chosen by wrap_words from the two below; else used exactly
    int name_font;
    int description_font;
    int name_baseline;        // first baseline of each text, from the top of the window
    int description_baseline;
    int lowest_row;           // words reaching below this (from the top) are left out
    bool fits;                // every word stands inside the box
};

// Lines of a panel set in exactly its fonts are a word's height apart.
constexpr double PANEL_LINE_SPACING = 1.0;
// Insets of the text inside the box.
constexpr int PANEL_TEXT_INSET = 8;
// Free room the panel keeps to the window's edges and to the log.
constexpr int PANEL_EDGE_MARGIN = 2;

// board_panel: the board rectangle as projected; free: the part of the
// window above the log (the panel stays PANEL_EDGE_MARGIN inside it);
// keep_clear (may be null): the described object on screen, which the
// panel leaves uncovered (moved above or below it) unless no layout can.
InfoPanelLayout layout_info_panel(const PanelRect& board_panel, const PanelRect& free,
                                  const PanelRect* keep_clear, const char* name,
                                  const char* description, const MeasureWord& measure);

