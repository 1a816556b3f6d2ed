/*
 * Overlays translucent marks with immediate-mode OpenGL. It draws tinted ovals on regions the held
 * piece may enter, a stronger one under the mouse and a red crossed one where it may not. It also
 * marks the peer's move origin with an amber oval and outlines the moved piece with a line back to
 * that origin. Each public call brackets its drawing with begin_marks and end_marks: these turn
 * texturing off and alpha blending on, and afterwards leave line width 1, blending off and white
 * colour.
 */
#include "scene/board_marks_gl.h"

#include <GL/gl.h>

#include <cmath>

namespace {

struct Rgba {
    double r, g, b, a;
};

// Where the held piece may go: green; the one under the mouse stronger;
// under the mouse where it may not go: red, crossed out.
constexpr Rgba MAY_ENTER{0.2, 0.95, 0.3, 0.35};
constexpr Rgba MAY_ENTER_HOVER{0.45, 1.0, 0.5, 0.6};
constexpr Rgba MAY_NOT_ENTER{0.95, 0.12, 0.08, 0.55};
// The peer's last move: amber.
constexpr Rgba PEER_MOVE{1.0, 0.62, 0.1, 0.45};
constexpr Rgba PEER_MOVE_EDGE{1.0, 0.7, 0.15, 0.95};

void colour(const Rgba& c) { glColor4d(c.r, c.g, c.b, c.a); }

// The region's oval, inset a little so that neighbouring marks stay apart.
void region_oval(const GameObject& r, GLenum mode) {
    // 32 vertices at z 0, with radii inset by 5 and 4. A region 120 wide and 80 high gets radii 55
    // and 36.
    constexpr int STEPS = 32;
    constexpr double TWO_PI = 6.283185307179586;
    const double x = r.target.x, y = r.target.y;
    const double rx = r.width / 2 - 5, ry = r.height / 2 - 4;
    glBegin(mode);
    for (int k = 0; k < STEPS; ++k) {
        const double a = TWO_PI * k / STEPS;
        glVertex3d(x + rx * std::cos(a), y + ry * std::sin(a), 0);
    }
    glEnd();
}

// A region's mark: a tinted oval with a stronger edge.
void mark_region(const GameObject& r, const Rgba& fill) {
    colour(fill);
    region_oval(r, GL_POLYGON);
    // The edge keeps the fill's hue at alpha 0.95, 3 px wide, whatever the fill's own alpha.
    glColor4d(fill.r, fill.g, fill.b, 0.95);
    glLineWidth(3);
    region_oval(r, GL_LINE_LOOP);
}

void cross(const GameObject& r) {
    const double x = r.target.x, y = r.target.y;
    // Each arm spans a sixth of the region's size either side of centre: 120 by 80 gives ±20 and
    // about ±13.3.
    const double dx = r.width / 6, dy = r.height / 6;
    glBegin(GL_LINES);
    glVertex3d(x - dx, y - dy, 0);
    glVertex3d(x + dx, y + dy, 0);
    glVertex3d(x - dx, y + dy, 0);
    glVertex3d(x + dx, y - dy, 0);
    glEnd();
}

void begin_marks() {
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void end_marks() {
    glLineWidth(1);
    glDisable(GL_BLEND);
    glColor4d(1, 1, 1, 1);
}

}  // namespace

void draw_region_marks(const Scene& g, const BoardMarks& marks) {
    begin_marks();
    for (int i = 0; i < REGION_COUNT; ++i) {
        const GameObject& r = g.regions[i];
        switch (marks.region[i]) {
        case MARK_MAY_ENTER: mark_region(r, MAY_ENTER); break;
        case MARK_MAY_ENTER_HOVER: mark_region(r, MAY_ENTER_HOVER); break;
        case MARK_MAY_NOT_ENTER_HOVER:
            mark_region(r, MAY_NOT_ENTER);
            cross(r);
            break;
        default: break;
        }
    }
    // Drawn after the loop, so the amber covers any green or red mark on the same region.
    if (marks.moved_piece >= 0 && marks.moved_from >= 0 && marks.moved_from < REGION_COUNT) {
        mark_region(g.regions[marks.moved_from], PEER_MOVE);
    }
    end_marks();
}

void draw_moved_piece_mark(const Scene& g, const BoardMarks& marks) {
    if (marks.moved_piece < 0 || marks.moved_piece >= PIECE_COUNT) return;
    const GameObject& p = g.pieces[marks.moved_piece];
    if (!p.drawn) return;
    const Keyframe& c = p.current;
    // Uses the same size factor and z / 7 as pose_modelview, plus a 4 px margin. At z 0 and scale
    // 1, a 40 by 40 piece gets a 48 by 48 outline.
    const double s = (300 - c.z) * c.scale / 300;
    const double hw = p.width / 2 * s + 4, hh = p.height / 2 * s + 4;
    const double x = c.x, y = c.y, z = c.z / 7;
    begin_marks();
    colour(PEER_MOVE_EDGE);
    glLineWidth(3);
    glBegin(GL_LINE_LOOP);
    glVertex3d(x - hw, y - hh, z);
    glVertex3d(x + hw, y - hh, z);
    glVertex3d(x + hw, y + hh, z);
    glVertex3d(x - hw, y + hh, z);
    glEnd();
    // The line runs from the origin region's target centre at z 0 to the piece's current, raised
    // position.
    if (marks.moved_from >= 0 && marks.moved_from < REGION_COUNT) {
        // From where it stood to where it stands.
        const GameObject& from = g.regions[marks.moved_from];
        glLineWidth(2);
        glBegin(GL_LINES);
        glVertex3d(from.target.x, from.target.y, 0);
        glVertex3d(x, y, z);
        glEnd();
    }
    end_marks();
}
