// Drawing of the status line above the message log (text/status_line.h).
#pragma once

struct Instance;

// The status of the instance's game on its rows just above the log panel
// as the frame shows the panel now.
void draw_status_line(const Instance& inst);
// Pixel rows from the bottom of the window that the log panel (at the
// larger of its height and target) and the status line above it take: what
// the information panel keeps clear of.
int log_and_status_pixels(const Instance& inst);
