/*
 * Draws the message-log panel in window pixels. It lays down a translucent backdrop sized to the
 * log's height, then the input line when the log is not scrolled, then the wrapped log rows, each
 * in its kind's colour. It switches texturing off and blending on, and switches blending off again
 * at the end.
 */
#include "scene/log_panel_gl.h"

#include <GL/gl.h>

#include <cstring>

#include "app/window_sdl.h"
#include "text/text_sdl.h"
#include "scene/window_pixels_gl.h"

namespace {
constexpr int PANEL_FONT = 1;
constexpr int TEXT_LEFT = 5;  // where every row starts

void use_kind_colour(int kind) {
    int rgb[3];
    log_kind_colour(kind, rgb);
    set_text_colour(rgb[0], rgb[1], rgb[2]);
}
}  // namespace

void draw_log_panel(MessageLog& log) {
    update_height(log);
    const double w = display.window_width;

    glDisable(GL_TEXTURE_2D);
    begin_window_pixels();

    // Rows are 12 pixels apart; with a height of 3 the backdrop spans y 1 to 41, black along y 1
    // and shading to grey at y 41.
    const double top = 12 * log.height + 5;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_QUADS);
    glColor4d(0, 0, 0, 0.7);
    glVertex2d(w, 1);
    glVertex2d(0, 1);
    glColor4d(0.4, 0.4, 0.4, 0.7);
    glVertex2d(0, top);
    glVertex2d(w, top);
    glEnd();

    const bool any_row = log.height >= 1;
    // The separator and the input line appear only when the log shows its newest lines (scroll 0)
    // and has at least one row.
    if (any_row && log.scroll == 0) {
        glBegin(GL_QUADS);
        glColor4d(0.4, 0.4, 0.4, 0.7);
        glVertex2d(0, 13);
        glVertex2d(0, 14);
        glVertex2d(w, 14);
        glVertex2d(w, 13);
        glEnd();
        use_kind_colour(LOG_CHAT_LOCAL);
        if (!is_empty(log.input)) draw_input_line(log.input, 5, 2, PANEL_FONT, false);
    }

    // Lines wider than the window go on over further rows; a row keeps the
    // 5-pixel margin on the right too.
    LogRow rows[LOG_PANEL_MAX_ROWS + 1];
    const int count = log_panel_rows(log, static_cast<int>(w) - 2 * TEXT_LEFT,
                                     [](const char* text, int length) {
                                         return text_span_width(text, length, PANEL_FONT);
                                     },
                                     rows);
    char text[LOG_LINE_SIZE];
    for (int k = 0; k < count; ++k) {
        const LogRow& r = rows[k];
        if (r.length <= 0) continue;
        std::memcpy(text, log.lines[r.line] + r.start, static_cast<size_t>(r.length));
        text[r.length] = '\0';
        use_kind_colour(log.kinds[r.line]);
        // Row 0 is drawn at y 17, just past the separator at y 13 to 14, and each further row 12
        // pixels on.
        draw_text(TEXT_LEFT, 12 * r.row + 17, text, PANEL_FONT);
    }

    glDisable(GL_BLEND);
    end_window_pixels();
}
