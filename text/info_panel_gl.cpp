/*
 * Draws the hovered object's information panel with OpenGL. The board panel's two corners are
 * projected through the current matrices to window pixels, layout_info_panel decides where the box
 * and both texts go, and the background is then drawn either in board space or in window pixels.
 * The last layout is kept in a file-level memo shared by layout_for and last_info_panel_layout,
 * and reused while every input it was built from stays the same.
 */
#include "text/info_panel_gl.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstring>
#include <string>
#include <utility>

#include "app/instance.h"
#include "scene/scene_state.h"
#include "app/message_log.h"
#include "app/window_sdl.h"
#include "scene/view_queries.h"
#include "scene/camera.h"
#include "text/status_line_gl.h"
#include "text/text_sdl.h"
#include "scene/window_pixels_gl.h"

namespace {
// The panel's corners on the board (side 0's view; side 1 sees them
// mirrored through the board centre).
constexpr double PANEL_A[2] = {380, 355};
constexpr double PANEL_B[2] = {566, 536};

template <size_t N>
void copy_text(char (&out)[N], const char* in) {
    // Copies N-1 bytes whatever the terminator, so in must have that many readable bytes; the last
    // byte is always set to the terminator.
    std::memcpy(out, in, N - 1);
    out[N - 1] = '\0';
}

// Passed to layout_info_panel as its measuring function.
bool measure_word(const char* word, int font, int& w, int& h) { return measure_text(word, font, w, h); }

// The layout is worked out again only when something it depends on
// changed (the hovered texts, the panel's projection, the room above the
// log, whether text is drawn at all).
struct LayoutMemo {
    std::string name, description;
    PanelRect board{}, free{}, keep_clear{};
    bool has_keep_clear = false;
    bool text_drawn = false;
    bool valid = false;
    InfoPanelLayout layout{};
};
LayoutMemo memo;

bool same_rect(const PanelRect& a, const PanelRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

const InfoPanelLayout& layout_for(const PanelRect& board, const PanelRect& free,
                                  const PanelRect* keep_clear, const char* name,
                                  const char* description) {
    const bool text_drawn = text_drawing_enabled();
    const PanelRect clear = keep_clear ? *keep_clear : PanelRect{};
    // Names and descriptions are compared by content, so another object with equal texts reuses
    // the layout; a null keep_clear is told apart by has_keep_clear, not by the stored rectangle.
    if (!memo.valid || !same_rect(memo.board, board) || !same_rect(memo.free, free) ||
        memo.has_keep_clear != (keep_clear != nullptr) || !same_rect(memo.keep_clear, clear) ||
        memo.text_drawn != text_drawn || memo.name != name || memo.description != description) {
        memo.name = name;
        memo.description = description;
        memo.board = board;
        memo.free = free;
        memo.keep_clear = clear;
        memo.has_keep_clear = keep_clear != nullptr;
        memo.text_drawn = text_drawn;
        memo.layout = layout_info_panel(board, free, keep_clear, name, description, measure_word);
        memo.valid = true;
    }
    return memo.layout;
}

// The panel's background where the layout moved it: the board panel's
// shading, grey along the top edge to black along the bottom, less
// translucent, as it may stand over busier parts of the window (cards,
// the roster) than the board panel's own place.
constexpr double MOVED_PANEL_OPACITY = 0.85;
void window_background(const PanelRect& box, int window_height) {
    // box counts rows from the window's top, while window-pixel drawing counts y from the bottom,
    // so each edge is flipped through window_height.
    const double top = window_height - box.top, bottom = window_height - box.bottom;
    glBegin(GL_QUADS);
    glColor4d(0.4, 0.4, 0.4, MOVED_PANEL_OPACITY);
    glVertex2d(box.left, top);
    glVertex2d(box.right, top);
    glColor4d(0, 0, 0, MOVED_PANEL_OPACITY);
    glVertex2d(box.right, bottom);
    glVertex2d(box.left, bottom);
    glEnd();
}
}  // namespace

const InfoPanelLayout& last_info_panel_layout() { return memo.layout; }

bool draw_info_panel(const GameObject& object, const PanelRect* keep_clear) {
    // An empty name draws nothing and leaves the memo as it was.
    if (!object.name[0]) return false;
    // The texts are cut at their fields' ends even when a record lost its
    // terminator.
    char name[sizeof object.name];
    char description[sizeof object.description];
    copy_text(name, object.name);
    copy_text(description, object.description);

    double a[2] = {PANEL_A[0], PANEL_A[1]}, b[2] = {PANEL_B[0], PANEL_B[1]};
    const Instance& inst = instance();
    // Side 1 sees the board turned: each corner is reflected through the board centre, e.g. with
    // centre x 500 the corner at x 380 moves to 620.
    if (inst.local_side == 1) {
        const int cx = board_centre_x(inst.scene()), cy = board_centre_y(inst.scene());
        a[0] = 2 * cx - a[0];
        a[1] = 2 * cy - a[1];
        b[0] = 2 * cx - b[0];
        b[1] = 2 * cy - b[1];
    }
    const double dx = b[0] - a[0], dy = b[1] - a[1];

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // The panel is drawn with corner a as origin, so the far corner is (dx, dy); the projections
    // below read this same translated matrix.
    glTranslated(a[0], a[1], 0);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble x0 = 0, y0 = 0, x1 = 0, y1 = 0, z = 0;
    // gluProject's y counts from the bottom of the viewport, so it is subtracted from the viewport
    // height to give the top-down rows PanelRect uses.
    gluProject(0, 0, 0, modelview, projection, viewport, &x0, &y0, &z);
    gluProject(dx, dy, 0, modelview, projection, viewport, &x1, &y1, &z);
    int left = truncate_pixel(x0), right = truncate_pixel(x1);
    int top = viewport[3] - truncate_pixel(y0), bottom = viewport[3] - truncate_pixel(y1);
    // After mirroring, or through the camera, the corners can come out reversed; swapping keeps
    // left at most right and top at most bottom.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);

    const int w = display.window_width, h = display.window_height;
    // The free room is the window above the log and the status strip.
    const PanelRect free{0, 0, w, h - log_and_status_pixels(inst)};
    const InfoPanelLayout& layout =
        layout_for({left, top, right, bottom}, free, keep_clear, name, description);

    // Only a panel in its own place is drawn in board space, at 0.6 opacity; a moved one gets
    // window_background after the switch to window pixels.
    if (layout.on_board) {
        glBegin(GL_QUADS);
        glColor4d(0.4, 0.4, 0.4, 0.6);
        glVertex3d(0, 0, 0);
        glVertex3d(dx, 0, 0);
        glColor4d(0, 0, 0, 0.6);
        glVertex3d(dx, dy, 0);
        glVertex3d(0, dy, 0);
        glEnd();
    }
    // The translation pushed above is undone before any window-pixel drawing.
    glPopMatrix();

    begin_window_pixels();
    if (!layout.on_board) window_background(layout.box, h);

    const PanelRect& box = layout.box;
    const double column_left = box.left + PANEL_TEXT_INSET, column_right = box.right - PANEL_TEXT_INSET;
    set_text_colour(188, 188, 188);
    // Layout baselines are counted from the top, so each becomes h minus it. The board layout
    // leaves drawing to pick fonts by column width; moved layouts use exactly their fonts and drop
    // words below lowest_row.
    if (layout.fonts_by_width) {
        draw_wrapped_text(column_left, h - layout.name_baseline, column_right, name, layout.name_font);
        set_text_colour(154, 154, 154);
        draw_wrapped_text(column_left, h - layout.description_baseline, column_right, description,
                          layout.description_font);
    } else {
        const int lowest = h - layout.lowest_row;
        draw_words(column_left, h - layout.name_baseline, column_right, name, layout.name_font,
                   PANEL_LINE_SPACING, lowest);
        set_text_colour(154, 154, 154);
        draw_words(column_left, h - layout.description_baseline, column_right, description,
                   layout.description_font, PANEL_LINE_SPACING, lowest);
    }

    glDisable(GL_BLEND);
    end_window_pixels();
    return true;
}
