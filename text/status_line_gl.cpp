/*
 * Draws the status strip on top of the message log and reports how many pixel rows the log and the
 * strip take together. Both paths lay out screen_status_text through status_layout, measuring with
 * the log's font.
 */
#include "text/status_line_gl.h"

#include <GL/gl.h>

#include <cstring>

#include "app/instance.h"
#include "app/window_sdl.h"
#include "net/undo_answer.h"
#include "rules/turns.h"
#include "scene/window_pixels_gl.h"
#include "text/status_line.h"
#include "text/text_sdl.h"

namespace {

constexpr int STATUS_FONT = 1;  // as the log's lines

StatusLayout status_layout(const Instance& inst, int log_top) {
    return layout_status_line(screen_status_text(inst), display.window_width, log_top,
                              [](const char* text, int length) {
                                  return text_span_width(text, length, STATUS_FONT);
                              });
}

}  // namespace

void draw_status_line(const Instance& inst) {
    // The log's top is 12 pixels per log row plus 5, clamped to 0 for the layout; e.g. a log 10
    // rows high gives 125.
    const int log_top = static_cast<int>(12 * inst.log.height + 5);
    const StatusLayout l = status_layout(inst, log_top > 0 ? log_top : 0);
    // An empty or null text gives zero rows, and then not even the strip's background is drawn.
    if (l.count == 0) return;
    const double w = display.window_width;
    // The text is fetched again because the layout's rows hold only offsets and lengths into it.
    const char* text = screen_status_text(inst);

    glDisable(GL_TEXTURE_2D);
    begin_window_pixels();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_QUADS);
    glColor4d(0.1, 0.08, 0.02, 1.0);  // opaque: the line reads the same over any board
    glVertex2d(w, log_top);
    glVertex2d(0, log_top);
    glVertex2d(0, l.top);
    glVertex2d(w, l.top);
    glEnd();

    set_text_colour(STATUS_TEXT_RGB[0], STATUS_TEXT_RGB[1], STATUS_TEXT_RGB[2]);
    char row[512];
    for (int k = 0; k < l.count; ++k) {
        const TextSpan& s = l.rows[k];
        // Each row is copied into a terminated buffer, cut to 511 bytes, as draw_text takes a
        // whole string.
        const int n = s.length < static_cast<int>(sizeof row) - 1 ? s.length : static_cast<int>(sizeof row) - 1;
        if (n <= 0) continue;
        std::memcpy(row, text + s.start, static_cast<size_t>(n));
        row[n] = '\0';
        // y counts from the bottom, so each further row stands 12 pixels below the top row's
        // baseline.
        draw_text(STATUS_TEXT_LEFT, l.baseline - STATUS_ROW_PIXELS * k, row, STATUS_FONT);
    }
    glDisable(GL_BLEND);
    end_window_pixels();
}

int log_and_status_pixels(const Instance& inst) {
    const int log_top = log_panel_pixels(inst.log);
    // The strip's height, measured from the log panel's own top, is added to the log panel's.
    return log_top + status_line_pixels(status_layout(inst, log_top), log_top);
}
