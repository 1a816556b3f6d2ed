#include "text/info_panel_gl.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstring>
#include <utility>

#include "app/instance.h"
#include "app/window_sdl.h"
#include "rules/view_queries.h"
#include "scene/camera.h"
#include "text/text_sdl.h"
#include "scene/window_pixels_gl.h"

namespace {
// The panel's corners on the board (side 0's view; side 1 sees them
// mirrored through the board centre).
constexpr double PANEL_A[2] = {380, 355};
constexpr double PANEL_B[2] = {566, 536};

template <size_t N>
void copy_text(char (&out)[N], const char* in) {
    std::memcpy(out, in, N - 1);
    out[N - 1] = '\0';
}
}  // namespace

bool draw_info_panel(const GameObject& object) {
    if (!object.name[0]) return false;
    // The texts are cut at their fields' ends even when a record lost its
    // terminator.
    char name[sizeof object.name];
    char description[sizeof object.description];
    copy_text(name, object.name);
    copy_text(description, object.description);

    double a[2] = {PANEL_A[0], PANEL_A[1]}, b[2] = {PANEL_B[0], PANEL_B[1]};
    const Instance& inst = instance();
    if (inst.local_side == 1) {
        const int cx = board_centre_x(inst.game), cy = board_centre_y(inst.game);
        a[0] = 2 * cx - a[0];
        a[1] = 2 * cy - a[1];
        b[0] = 2 * cx - b[0];
        b[1] = 2 * cy - b[1];
    }
    const double dx = b[0] - a[0], dy = b[1] - a[1];

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslated(a[0], a[1], 0);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_QUADS);
    glColor4d(0.4, 0.4, 0.4, 0.6);
    glVertex3d(0, 0, 0);
    glVertex3d(dx, 0, 0);
    glColor4d(0, 0, 0, 0.6);
    glVertex3d(dx, dy, 0);
    glVertex3d(0, dy, 0);
    glEnd();

    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble x0 = 0, y0 = 0, x1 = 0, y1 = 0, z = 0;
    gluProject(0, 0, 0, modelview, projection, viewport, &x0, &y0, &z);
    gluProject(dx, dy, 0, modelview, projection, viewport, &x1, &y1, &z);
    int left = truncate_pixel(x0), right = truncate_pixel(x1);
    int top = viewport[3] - truncate_pixel(y0), bottom = viewport[3] - truncate_pixel(y1);
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    glPopMatrix();

    const int h = display.window_height;
    begin_window_pixels();

    set_text_colour(188, 188, 188);
    const int lines = draw_wrapped_text(left + 8, h - top - 24, right - 8, name, 2);
    set_text_colour(154, 154, 154);
    draw_wrapped_text(left + 8, h - top - 15 * lines - 40, right - 8, description, 0);

    glDisable(GL_BLEND);
    end_window_pixels();
    return true;
}
