// The camera and projection arithmetic of a frame, as OpenGL and GLU do it.
//
// The frame code draws with the real GL matrix stack; this is the same
// arithmetic without a window, so tests and tools can tell where a board
// point or an object appears on the screen. Matrices are kept in single
// precision and column-major order, as GL keeps them; projection is done
// in double precision, as gluProject does it.
#pragma once

#include "scene/scene_object.h"

struct Mat4 {
    float m[16];  // column-major: m[column * 4 + row]
};

Mat4 identity_matrix();
// a * b (b applied first).
Mat4 multiply(const Mat4& a, const Mat4& b);
// Each right-multiplies m, like the GL call of the same name.
void translate(Mat4& m, float x, float y, float z);
void scale(Mat4& m, float x, float y, float z);
void rotate(Mat4& m, float degrees, float x, float y, float z);
void perspective(Mat4& m, double fovy, double aspect, double z_near, double z_far);
void look_at(Mat4& m, const double eye[3], const double centre[3], const double up[3]);
// gluProject: false when the point cannot be projected (w = 0 or not finite).
bool project(const Mat4& modelview, const Mat4& projection, const int viewport[4],
             double x, double y, double z, double window[3]);

// A window coordinate as a pixel index: truncated toward zero and kept
// within +-2^30 so that points far off screen stay representable.
int truncate_pixel(double v);

// The camera formula needs a window taller than 50 pixels and larger than
// 60 in its smaller dimension; smaller windows show no 3D part.
bool camera_usable(int width, int height);

constexpr double VIEW_FIELD_OF_VIEW = 65.0;
constexpr double VIEW_NEAR = 0.25;
constexpr double VIEW_FAR = 10000.0;

struct ViewCamera {
    double eye[3];
    double centre[3];
    double up[3];
    int view_rotation;  // 180 for side 0, 0 for side 1
};

// The look-at of the frame for side's point of view around the board centre
// (cx, cy). False for windows that camera_usable refuses.
bool view_camera(int side, int width, int height, int cx, int cy, ViewCamera& out);

// Everything needed to place a point of the frame on the screen.
struct FrameView {
    Mat4 projection;  // perspective of the window
    Mat4 modelview;   // the camera
    int viewport[4];
    int view_rotation;
};

bool frame_view(int side, int width, int height, int cx, int cy, FrameView& out);

// The model-view matrix under which an object with this pose is drawn.
Mat4 pose_modelview(const Mat4& view, const Keyframe& pose, int view_rotation);

// The screen rectangle of an object of width x height drawn under
// modelview: left, right, top, bottom window pixels from the top left, from
// the two projected diagonal corners, ordered. False when a corner cannot
// be projected.
bool object_screen_rect(const Mat4& modelview, const Mat4& projection, const int viewport[4],
                        double width, double height, int rect[4]);

// Screen rectangle of an object of width x height at pose, in a frame.
bool pose_screen_rect(const FrameView& view, const Keyframe& pose, double width, double height,
                      int rect[4]);

// A board point (z = 0 is the board) in window pixels from the top left.
bool board_point_to_window(const FrameView& view, double x, double y, double z, int& wx, int& wy);
