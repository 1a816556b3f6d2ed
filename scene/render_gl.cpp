/*
 * Draws one frame for one side. render_frame clears the buffers, places the camera and sets
 * view_rotation, then draws the board background, the game objects with objects_texture bound, the
 * buttons with board_texture bound, the hover panel, and finally the log panel and status line.
 * Every object goes through draw_object, which advances its pose, builds its model-view transform,
 * and draws a textured or plain face, a ghost of its front seen through the back, and a marker.
 * draw_object also records drawn, screen_rect and depth for picking. clear_drawn runs first, so an
 * object skipped this frame cannot be picked.
 */
#include "scene/render_gl.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <utility>

#include "app/instance.h"
#include "app/window_sdl.h"
#include "rules/roles.h"
#include "scene/view_queries.h"
#include "scene/board_marks_gl.h"
#include "scene/camera.h"
#include "scene/log_panel_gl.h"
#include "scene/pictures_sdl.h"
#include "text/hover_panel.h"
#include "text/info_panel_gl.h"
#include "text/status_line_gl.h"
#include "scene/window_pixels_gl.h"

// Written by render_frame before any object is drawn and read by every draw_object call. It turns
// each object about the board normal.
int view_rotation = 0;

namespace {

// Facing from the flip angle: the front is toward the viewer when
// trunc(flip + 90), reduced with the sign of the dividend, is at most 179.
bool front_facing(double flip) {
    // Examples: flip 0 gives f = 90 (front). Flip 180 gives 270 (back). Flip -180 gives -90, which
    // stays negative under fmod and so counts as front. Flip 90 gives 180 (back).
    const double f = std::trunc(flip + 90);
    if (!std::isfinite(f)) return true;
    return std::fmod(f, 360.0) <= 179;
}

// A face in the z = 0 plane, corners counter-clockwise from lower left.
void quad(double left, double right, double bottom, double top) {
    glBegin(GL_QUADS);
    glVertex3d(left, bottom, 0);
    glVertex3d(right, bottom, 0);
    glVertex3d(right, top, 0);
    glVertex3d(left, top, 0);
    glEnd();
}

// t is laid out as s0, s1, t0, t1, as in front_tex and back_tex. The left edge takes s0 and the
// bottom edge takes t0.
void textured_quad(const double* t, double left, double right, double bottom, double top) {
    glBegin(GL_QUADS);
    glTexCoord2d(t[0], t[2]);
    glVertex3d(left, bottom, 0);
    glTexCoord2d(t[1], t[2]);
    glVertex3d(right, bottom, 0);
    glTexCoord2d(t[1], t[3]);
    glVertex3d(right, top, 0);
    glTexCoord2d(t[0], t[3]);
    glVertex3d(left, top, 0);
    glEnd();
}

// The front picture shown through the back: strongest along the middle
// line, fading out toward 10 % from the upper and lower edges.
void ghost_picture(const SceneObject& obj, double b, double alpha, double left, double right) {
    // Two quads share the middle edge. Alpha goes from 0 at -0.4h and 0.4h up to alpha at the
    // centre. Texture coordinates are pulled 10 % in from t0 and t1, so the middle 80 % of the
    // picture spans 80 % of the height. The final white opaque colour keeps later faces from
    // taking this tint.
    const double s0 = obj.front_tex[0], s1 = obj.front_tex[1];
    const double t0 = obj.front_tex[2], t1 = obj.front_tex[3];
    const double ta = (9 * t0 + t1) / 10, tm = (t0 + t1) / 2, tb = (t0 + 9 * t1) / 10;
    const double h = obj.height;
    glBegin(GL_QUADS);
    glColor4d(b, b, b, 0);
    glTexCoord2d(s0, ta);
    glVertex3d(left, -0.4 * h, 0);
    glTexCoord2d(s1, ta);
    glVertex3d(right, -0.4 * h, 0);
    glColor4d(b, b, b, alpha);
    glTexCoord2d(s1, tm);
    glVertex3d(right, 0, 0);
    glTexCoord2d(s0, tm);
    glVertex3d(left, 0, 0);

    glTexCoord2d(s0, tm);
    glVertex3d(left, 0, 0);
    glTexCoord2d(s1, tm);
    glVertex3d(right, 0, 0);
    glColor4d(b, b, b, 0);
    glTexCoord2d(s1, tb);
    glVertex3d(right, 0.4 * h, 0);
    glTexCoord2d(s0, tb);
    glVertex3d(left, 0.4 * h, 0);
    glEnd();
    glColor4d(1, 1, 1, 1);
}

// Cards get grey, side 1 bright red, and every other side dark red. Three triangles for a = -1, 0
// and 1 are spaced width/7 apart and step 1.5 units per index. Each reaches 0.6 * height * length
// downward. Texturing is left disabled afterwards.
void marker(const SceneObject& obj, double length, int side) {
    double c1[3], c3[3];
    if (obj.style == STYLE_CARD) {
        c1[0] = c1[1] = c1[2] = 0.55;
        c3[0] = c3[1] = c3[2] = 0.3;
    } else if (side == 1) {
        c1[0] = 1, c1[1] = 0, c1[2] = 0;
        c3[0] = 0.75, c3[1] = 0, c3[2] = 0;
    } else {
        c1[0] = 0.5, c1[1] = 0, c1[2] = 0;
        c3[0] = 0.4, c3[1] = 0, c3[2] = 0;
    }
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_TRIANGLES);
    for (int k = 0; k < 3; ++k) {
        const double a = k - 1;
        const double x = a * obj.width / 7, y = 0.35 * obj.height - 1.5 * a;
        glColor3d(c1[0], c1[1], c1[2]);
        glVertex3d(x + 3, y, 0);
        glColor3d(0.9 * c1[0], 0.9 * c1[1], 0.9 * c1[2]);
        glVertex3d(x - 3, y, 0);
        glColor3d(c3[0], c3[1], c3[2]);
        glVertex3d(x - 5, y - 0.6 * obj.height * length, 0);
    }
    glEnd();
}

// screen_rect from the two diagonal corners under the current matrices;
// false when a corner cannot be projected.
bool record_screen_rect(SceneObject& obj, double left, double right, double bottom, double top) {
    // gluProject counts y up from the bottom, so subtracting from viewport[3] makes it top-down.
    // For example, a viewport height of 600 and ay of 100 give 500. After flip or spin the corners
    // may come out swapped, and draw_object reorders them later.
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble ax, ay, az, bx, by, bz;
    if (gluProject(left, bottom, 0, modelview, projection, viewport, &ax, &ay, &az) != GL_TRUE ||
        gluProject(right, top, 0, modelview, projection, viewport, &bx, &by, &bz) != GL_TRUE)
        return false;
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by))
        return false;
    obj.screen_rect[0] = truncate_pixel(ax);
    obj.screen_rect[2] = viewport[3] - truncate_pixel(ay);
    obj.screen_rect[1] = truncate_pixel(bx);
    obj.screen_rect[3] = viewport[3] - truncate_pixel(by);
    return true;
}

void draw_object(SceneObject& obj, int side) {
    // drawn is set before the pose is known, then cleared again for a zero-brightness pose.
    if (!obj.visible) return;
    obj.drawn = 1;
    update_pose(obj);
    const Keyframe p = obj.current;
    if (p.brightness == 0) {
        obj.drawn = 0;
        return;
    }
    glPushMatrix();
    // Height moves the object only z/7 along the view axis but also scales it by (300 - z) / 300.
    // For example, z = -70 (LIFT_Z) gives 370/300, about 1.23 times normal size.
    glTranslatef(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z / 7));
    const float s = static_cast<float>((300 - p.z) * p.scale / 300);
    glScalef(s, s, s);
    // Vertices take these rotations in reverse order: spin first, then flip, then view_rotation.
    glRotatef(static_cast<float>(view_rotation), 0, 0, 1);
    glRotatef(static_cast<float>(p.flip), 0, 1, 0);
    glRotatef(static_cast<float>(p.spin), 0, 0, 1);

    const double left = -obj.width / 2, right = obj.width / 2;
    const double bottom = -obj.height / 2, top = obj.height / 2;
    const bool front = front_facing(p.flip);
    // An object whose corners cannot be placed on the screen is drawn but
    // cannot be picked.
    if (!record_screen_rect(obj, left, right, bottom, top)) obj.drawn = 0;
    obj.depth = truncate_pixel(p.z);

    const double b = p.brightness;
    const bool textured = textures_enabled && (front ? obj.front_textured : obj.back_textured);
    if (textured) {
        // A textured region draws no face of its own.
        if (obj.style != STYLE_REGION) {
            glEnable(GL_TEXTURE_2D);
            glColor3d(b, b, b);
            textured_quad(front ? obj.front_tex : obj.back_tex, left, right, bottom, top);
        }
    } else {
        glDisable(GL_TEXTURE_2D);
        glColor3d(b * obj.colour[0], b * obj.colour[1], b * obj.colour[2]);
        quad(left, right, bottom, top);
    }

    // The ghost appears only on a back-facing object. It is turned a further flip + 180 degrees
    // about the vertical axis and drawn at half the ghost value as alpha.
    if (p.ghost != 0 && !front) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glPushMatrix();
        glRotatef(static_cast<float>(p.flip + 180), 0, 1, 0);
        const double alpha = p.ghost * 0.5;
        if (textures_enabled && obj.front_textured) {
            if (obj.style != STYLE_REGION) {
                glEnable(GL_TEXTURE_2D);
                ghost_picture(obj, b, alpha, left, right);
            }
        } else {
            glDisable(GL_TEXTURE_2D);
            glColor4d(b * obj.colour[0], b * obj.colour[1], b * obj.colour[2], alpha);
            quad(left, right, bottom, top);
        }
        glPopMatrix();
        glDisable(GL_BLEND);
    }

    // After the swaps, r[0] <= r[1] and r[2] <= r[3], whatever the rotation did to the corners.
    int* r = obj.screen_rect;
    if (r[0] > r[1]) std::swap(r[0], r[1]);
    if (r[2] > r[3]) std::swap(r[2], r[3]);

    // The marker is drawn in the object's own frame, after the face, before the matrix is popped.
    if (p.marker > 0) marker(obj, p.marker, side);
    glPopMatrix();
}

// Covers every drawable kind, including card_back; flash is not reset here.
void clear_drawn(Scene& s) {
    for (GameObject& o : s.regions) o.drawn = 0;
    for (CardLook& o : s.cards) o.drawn = 0;
    for (GameObject& o : s.pieces) o.drawn = 0;
    for (ButtonLook& o : s.buttons) o.drawn = 0;
    for (GameObject& o : s.roster) o.drawn = 0;
    s.card_back.drawn = 0;
}

}  // namespace

void draw_scene_object(SceneObject& obj) { draw_object(obj, 0); }

// A game object's marker takes its own side; the overload above always passes side 0.
void draw_scene_object(GameObject& obj) { draw_object(obj, obj.side); }

// A diamond with corners on the axes through the board centre, e being half the extent plus a
// 50-unit margin. Each texture edge midpoint lands on one diamond corner, so the picture appears
// turned 45 degrees.
void draw_board_background() {
    const Scene& s = instance().scene();
    const double cx = board_centre_x(s), cy = board_centre_y(s);
    const double e = board_extent(s) / 2 + 50;
    glColor3d(1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, board_texture);
    glBegin(GL_QUADS);
    glTexCoord2d(0, 0.5);
    glVertex3d(cx + e, cy, 0);
    glTexCoord2d(0.5, 0);
    glVertex3d(cx, cy + e, 0);
    glTexCoord2d(1, 0.5);
    glVertex3d(cx - e, cy, 0);
    glTexCoord2d(0.5, 1);
    glVertex3d(cx, cy - e, 0);
    glEnd();
}

// Covers the whole window in window-pixel coordinates, blended with alpha equal to the current
// brightness. Brightness 0 draws nothing.
void draw_screen_flash(GameObject& obj) {
    update_pose(obj);
    if (obj.current.brightness == 0) {
        obj.drawn = 0;
        return;
    }
    const double w = display.window_width, h = display.window_height;
    glDisable(GL_TEXTURE_2D);
    begin_window_pixels();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4d(1, 1, 1, obj.current.brightness);
    glBegin(GL_QUADS);
    glVertex3d(w, 0, 0);
    glVertex3d(0, 0, 0);
    glVertex3d(0, h, 0);
    glVertex3d(w, h, 0);
    glEnd();
    glDisable(GL_BLEND);
    end_window_pixels();
}

// Drawing order sets what lies on top: regions and their marks, the put-aside cards, card_back,
// the other cards, the pieces in sorted order, the moved-piece mark, the roster, and the flash. In
// the first-player phase nothing is drawn, and everything stays unpickable.
void draw_game_objects(const GameState& g, Scene& s) {
    clear_drawn(s);
    if (g.phase == PHASE_FIRST_PLAYER) return;
    for (GameObject& r : s.regions) draw_scene_object(r);
    Instance& inst = instance();
    const BoardMarks marks = board_marks(inst);
    draw_region_marks(s, marks);
    // The cards that can be put aside lie under everything else.
    draw_scene_object(s.cards[CARD_AGAIN_SIDE1]);
    draw_scene_object(s.cards[CARD_AGAIN_SIDE0]);
    draw_scene_object(s.card_back);
    for (int i = 0; i < CARD_COUNT; ++i)
        if (i != CARD_AGAIN_SIDE1 && i != CARD_AGAIN_SIDE0) draw_scene_object(s.cards[i]);

    // Poses are advanced before sorting, so sort_draw_order sees this frame's positions. Entries
    // outside 0..PIECE_COUNT-1 are skipped.
    for (GameObject& p : s.pieces) update_pose(p);
    sort_draw_order(s, inst.draw_order, inst.local_side);
    for (int i = 0; i < PIECE_COUNT; ++i) {
        const int piece = inst.draw_order[i];
        if (piece >= 0 && piece < PIECE_COUNT) draw_scene_object(s.pieces[piece]);
    }
    draw_moved_piece_mark(s, marks);
    for (GameObject& r : s.roster) draw_scene_object(r);
    draw_screen_flash(s.flash);
}

void draw_buttons(Scene& s) {
    for (ButtonLook& b : s.buttons) draw_scene_object(b);
}

void draw_hover_panel(const GameState& g, const Scene& s, int side) {
    const GameObject* object = hover_panel_object(s);
    if (!object) return;
    PanelRect shown;
    // The rectangle is passed only when hovered_screen_rect reports one; otherwise the panel gets
    // nullptr.
    draw_info_panel(*object, hovered_screen_rect(g, s, side, shown) ? &shown : nullptr);
}

// Everything drawn between the push and the pop uses the camera. The log panel and status line
// come after the pop, so they are drawn even when view_camera fails. In that case clear_drawn
// leaves no object pickable.
void render_frame(int side) {
    Instance& inst = instance();
    const GameState& g = inst.game;
    Scene& s = inst.scene();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glDepthRange(0, 1);
    glDepthFunc(GL_LEQUAL);
    glClearDepth(1.0);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    ViewCamera cam;
    const int w = display.window_width, h = display.window_height;
    // Side 0 looks from the opposite end, so its objects are turned 180 degrees.
    view_rotation = side == 0 ? 180 : 0;
    glViewport(0, 0, w, h);
    if (view_camera(side, w, h, board_centre_x(s), board_centre_y(s), cam)) {
        gluLookAt(cam.eye[0], cam.eye[1], cam.eye[2], cam.centre[0], cam.centre[1],
                  cam.centre[2], cam.up[0], cam.up[1], cam.up[2]);
        if (g.phase != PHASE_FIRST_PLAYER && textures_enabled) draw_board_background();
        glBindTexture(GL_TEXTURE_2D, objects_texture);
        draw_game_objects(g, s);
        glBindTexture(GL_TEXTURE_2D, board_texture);
        draw_buttons(s);
        draw_hover_panel(g, s, side);
    } else {
        clear_drawn(s);
    }
    glPopMatrix();
    draw_log_panel(inst.log);
    draw_status_line(inst);
}
