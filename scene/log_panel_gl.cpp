#include "scene/log_panel_gl.h"

#include <GL/gl.h>

#include <cmath>

#include "app/window_sdl.h"
#include "text/text_sdl.h"
#include "scene/window_pixels_gl.h"

namespace {
constexpr int PANEL_FONT = 1;
constexpr int MAX_LOG_ROWS = 42;  // rows 0..41 at most, whatever the height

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

    int rows = 0;
    if (log.height >= 1) rows = log.height > MAX_LOG_ROWS + 1 ? MAX_LOG_ROWS + 1
                                                              : static_cast<int>(std::floor(log.height));

    if (rows > 0 && log.scroll == 0) {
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

    // Scrolled back, the input line's row shows a log line too.
    const int first = log.scroll == 0 ? 0 : -1;
    for (int r = first; r < rows - 1 && r < MAX_LOG_ROWS; ++r) {
        const int i = log_row_line(log, r);
        if (i < 0 || i >= LOG_LINES) continue;
        use_kind_colour(log.kinds[i]);
        if (log.lines[i][0]) draw_text(5, 12 * r + 17, log.lines[i], PANEL_FONT);
    }

    glDisable(GL_BLEND);
    end_window_pixels();
}
