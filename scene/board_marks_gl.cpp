#include "scene/board_marks_gl.h"

#include <GL/gl.h>

namespace {

struct Rgba {
    double r, g, b, a;
};

// Where the held piece may go: green; the one under the mouse stronger;
// under the mouse where it may not go: red, crossed out.
constexpr Rgba MAY_ENTER{0.25, 0.95, 0.35, 0.28};
constexpr Rgba MAY_ENTER_HOVER{0.35, 1.0, 0.45, 0.55};
constexpr Rgba MAY_NOT_ENTER{0.95, 0.15, 0.1, 0.5};
// The peer's last move: amber.
constexpr Rgba PEER_MOVE{1.0, 0.62, 0.1, 0.45};
constexpr Rgba PEER_MOVE_EDGE{1.0, 0.7, 0.15, 0.95};

void colour(const Rgba& c) { glColor4d(c.r, c.g, c.b, c.a); }

// The region's diamond: its corners at the middles of its box's edges,
// inset a little so that neighbouring marks stay apart.
void region_diamond(const Region& r, GLenum mode) {
    const double x = r.target.x, y = r.target.y;
    const double hw = r.width / 2 - 6, hh = r.height / 2 - 3;
    glBegin(mode);
    glVertex3d(x + hw, y, 0);
    glVertex3d(x, y + hh, 0);
    glVertex3d(x - hw, y, 0);
    glVertex3d(x, y - hh, 0);
    glEnd();
}

void cross(const Region& r) {
    const double x = r.target.x, y = r.target.y;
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

void draw_region_marks(const GameState& g, const BoardMarks& marks) {
    begin_marks();
    for (int i = 0; i < REGION_COUNT; ++i) {
        const Region& r = g.regions[i];
        switch (marks.region[i]) {
        case MARK_MAY_ENTER: colour(MAY_ENTER); break;
        case MARK_MAY_ENTER_HOVER: colour(MAY_ENTER_HOVER); break;
        case MARK_MAY_NOT_ENTER_HOVER: colour(MAY_NOT_ENTER); break;
        default: continue;
        }
        region_diamond(r, GL_POLYGON);
        glLineWidth(2);
        region_diamond(r, GL_LINE_LOOP);
        if (marks.region[i] == MARK_MAY_NOT_ENTER_HOVER) {
            glLineWidth(3);
            cross(r);
        }
    }
    if (marks.moved_piece >= 0 && marks.moved_from >= 0 && marks.moved_from < REGION_COUNT) {
        const Region& from = g.regions[marks.moved_from];
        colour(PEER_MOVE);
        region_diamond(from, GL_POLYGON);
        colour(PEER_MOVE_EDGE);
        glLineWidth(2);
        region_diamond(from, GL_LINE_LOOP);
    }
    end_marks();
}

void draw_moved_piece_mark(const GameState& g, const BoardMarks& marks) {
    if (marks.moved_piece < 0 || marks.moved_piece >= PIECE_COUNT) return;
    const Piece& p = g.pieces[marks.moved_piece];
    if (!p.drawn) return;
    const Keyframe& c = p.current;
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
    if (marks.moved_from >= 0 && marks.moved_from < REGION_COUNT) {
        // From where it stood to where it stands.
        const Region& from = g.regions[marks.moved_from];
        glLineWidth(2);
        glBegin(GL_LINES);
        glVertex3d(from.target.x, from.target.y, 0);
        glVertex3d(x, y, z);
        glEnd();
    }
    end_marks();
}
