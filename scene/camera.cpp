/*
 * Provides column-major 4x4 float matrix math in the style of fixed-function OpenGL. Translate,
 * scale, rotate, perspective and look_at each post-multiply onto a given matrix, and project maps
 * a point to window coordinates. view_camera places the eye for each side from the window size,
 * and frame_view turns that into projection, modelview and viewport. pose_modelview adds a
 * keyframe's position, size and rotations. The rect and point helpers then project to integer
 * pixels with y counted from the top.
 */
#include "scene/camera.h"

#include <cmath>
#include <utility>

namespace {
constexpr double PI = 3.14159265358979323846;

// Column-major, as OpenGL stores matrices: (row, col) lives at col * 4 + row, so m[12..14] holds
// the translation.
float& at(Mat4& m, int row, int col) { return m.m[col * 4 + row]; }
float at(const Mat4& m, int row, int col) { return m.m[col * 4 + row]; }

void normalize(float v[3]) {
    const float r = static_cast<float>(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
    if (r == 0.0f) return;
    v[0] /= r;
    v[1] /= r;
    v[2] /= r;
}

void cross(const float a[3], const float b[3], float out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}
}  // namespace

Mat4 identity_matrix() {
    Mat4 m{};
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
    return m;
}

// Returns a * b; applied to a column vector, b acts first.
Mat4 multiply(const Mat4& a, const Mat4& b) {
    Mat4 p{};
    for (int i = 0; i < 4; ++i) {
        const float a0 = at(a, i, 0), a1 = at(a, i, 1), a2 = at(a, i, 2), a3 = at(a, i, 3);
        for (int j = 0; j < 4; ++j)
            at(p, i, j) = a0 * at(b, 0, j) + a1 * at(b, 1, j) + a2 * at(b, 2, j) + a3 * at(b, 3, j);
    }
    return p;
}

// Post-multiplies by a translation. Only column 3 changes, becoming m times (x, y, z, 1).
void translate(Mat4& m, float x, float y, float z) {
    float* v = m.m;
    v[12] = v[0] * x + v[4] * y + v[8] * z + v[12];
    v[13] = v[1] * x + v[5] * y + v[9] * z + v[13];
    v[14] = v[2] * x + v[6] * y + v[10] * z + v[14];
    v[15] = v[3] * x + v[7] * y + v[11] * z + v[15];
}

// Post-multiplies by a diagonal scale, so columns 0 to 2 are multiplied by x, y and z.
void scale(Mat4& m, float x, float y, float z) {
    for (int i = 0; i < 4; ++i) {
        m.m[i] *= x;
        m.m[4 + i] *= y;
        m.m[8 + i] *= z;
    }
}

// The axis-aligned fast paths use only the sign of the axis, and a negative axis gives the inverse
// rotation. Any other axis is normalized; one shorter than 1e-4 leaves m unchanged.
void rotate(Mat4& m, float degrees, float x, float y, float z) {
    const float s = static_cast<float>(std::sin(degrees * PI / 180.0));
    const float c = static_cast<float>(std::cos(degrees * PI / 180.0));
    Mat4 r = identity_matrix();
    if (x == 0 && y == 0 && z != 0) {
        at(r, 0, 0) = c;
        at(r, 1, 1) = c;
        at(r, 0, 1) = z < 0 ? s : -s;
        at(r, 1, 0) = z < 0 ? -s : s;
    } else if (x == 0 && z == 0 && y != 0) {
        at(r, 0, 0) = c;
        at(r, 2, 2) = c;
        at(r, 0, 2) = y < 0 ? -s : s;
        at(r, 2, 0) = y < 0 ? s : -s;
    } else {
        const float mag = static_cast<float>(std::sqrt(x * x + y * y + z * z));
        if (mag <= 1.0e-4f) return;
        x /= mag;
        y /= mag;
        z /= mag;
        const float one_c = 1.0f - c;
        at(r, 0, 0) = one_c * x * x + c;
        at(r, 0, 1) = one_c * x * y - z * s;
        at(r, 0, 2) = one_c * z * x + y * s;
        at(r, 1, 0) = one_c * x * y + z * s;
        at(r, 1, 1) = one_c * y * y + c;
        at(r, 1, 2) = one_c * y * z - x * s;
        at(r, 2, 0) = one_c * z * x - y * s;
        at(r, 2, 1) = one_c * y * z + x * s;
        at(r, 2, 2) = one_c * z * z + c;
    }
    m = multiply(m, r);
}

// fovy is the full vertical angle in degrees, halved here, so 90 gives cotangent 1. A zero depth
// range, angle or aspect leaves m unchanged.
void perspective(Mat4& m, double fovy, double aspect, double z_near, double z_far) {
    const double radians = fovy / 2 * PI / 180;
    const double delta = z_far - z_near;
    const double sine = std::sin(radians);
    if (delta == 0 || sine == 0 || aspect == 0) return;
    const double cotangent = std::cos(radians) / sine;
    Mat4 p{};
    at(p, 0, 0) = static_cast<float>(cotangent / aspect);
    at(p, 1, 1) = static_cast<float>(cotangent);
    at(p, 2, 2) = static_cast<float>(-(z_far + z_near) / delta);
    at(p, 3, 2) = -1.0f;
    at(p, 2, 3) = static_cast<float>(-2 * z_near * z_far / delta);
    m = multiply(m, p);
}

// Up is rebuilt as side × forward, so the three rows are orthonormal even when up_in is not
// perpendicular to the view direction. The eye translation comes after the rotation rows.
void look_at(Mat4& m, const double eye[3], const double centre[3], const double up_in[3]) {
    float forward[3] = {static_cast<float>(centre[0] - eye[0]),
                        static_cast<float>(centre[1] - eye[1]),
                        static_cast<float>(centre[2] - eye[2])};
    float up[3] = {static_cast<float>(up_in[0]), static_cast<float>(up_in[1]),
                   static_cast<float>(up_in[2])};
    float side[3];
    normalize(forward);
    cross(forward, up, side);
    normalize(side);
    cross(side, forward, up);
    Mat4 l = identity_matrix();
    for (int i = 0; i < 3; ++i) {
        at(l, 0, i) = side[i];
        at(l, 1, i) = up[i];
        at(l, 2, i) = -forward[i];
    }
    m = multiply(m, l);
    translate(m, static_cast<float>(-eye[0]), static_cast<float>(-eye[1]),
              static_cast<float>(-eye[2]));
}

// Divides by w and maps each coordinate from -1..1 to 0..1 before applying the viewport. Fails on
// w = 0 or a non-finite result. Window z is the 0..1 depth, and window y grows upward.
bool project(const Mat4& modelview, const Mat4& projection, const int viewport[4],
             double x, double y, double z, double window[3]) {
    const double in[4] = {x, y, z, 1.0};
    double eye[4], clip[4];
    for (int i = 0; i < 4; ++i)
        eye[i] = in[0] * modelview.m[i] + in[1] * modelview.m[4 + i] +
                 in[2] * modelview.m[8 + i] + in[3] * modelview.m[12 + i];
    for (int i = 0; i < 4; ++i)
        clip[i] = eye[0] * projection.m[i] + eye[1] * projection.m[4 + i] +
                  eye[2] * projection.m[8 + i] + eye[3] * projection.m[12 + i];
    if (clip[3] == 0.0) return false;
    for (int i = 0; i < 3; ++i) {
        clip[i] /= clip[3];
        if (!std::isfinite(clip[i])) return false;
        clip[i] = clip[i] * 0.5 + 0.5;
    }
    window[0] = clip[0] * viewport[2] + viewport[0];
    window[1] = clip[1] * viewport[3] + viewport[1];
    window[2] = clip[2];
    return true;
}

// Clamps to ±2^30 so the int cast stays in range. NaN gives 0, and values at or below -2^30 give
// -2^30; everything else truncates toward zero.
int truncate_pixel(double v) {
    constexpr double LIMIT = 1073741824.0;
    if (!(v > -LIMIT)) return v != v ? 0 : -1073741824;
    if (v > LIMIT) return 1073741824;
    return static_cast<int>(v);
}

// Sizes of 60 or less are refused, which also keeps m - 60 and h - 50 positive in view_camera.
bool camera_usable(int width, int height) { return width > 60 && height > 60; }

bool view_camera(int side, int width, int height, int cx, int cy, ViewCamera& out) {
    if (!camera_usable(width, height)) return false;
    const double w = width, h = height;
    // 40 / ((h - 50) / 500) equals 20000 / (h - 50): a window 550 high gives 40 for side 0 and -40
    // for side 1.
    const double y_offset = (side != 1 ? 40.0 : -40.0) / ((h - 50) / 500);
    const double m = w < h ? w : h;
    // The eye moves further back as the window shrinks toward 60: a 560 by 560 window gives -490 ×
    // 560 / 500 = -548.8. A window taller than wide multiplies this by h / w.
    double eye_z = -490 * m / (m - 60);
    if (h > w) eye_z = eye_z * h / w;
    out.eye[0] = cx;
    out.eye[1] = cy + y_offset;
    out.eye[2] = eye_z;
    out.centre[0] = cx;
    out.centre[1] = cy + y_offset;
    out.centre[2] = 0;
    out.up[0] = 0;
    // Side 0 looks with up along -y and a 180° view rotation, so the board appears turned around
    // to it.
    out.up[1] = side == 0 ? -1 : 1;
    out.up[2] = 0;
    out.view_rotation = side == 0 ? 180 : 0;
    return true;
}

bool frame_view(int side, int width, int height, int cx, int cy, FrameView& out) {
    ViewCamera cam;
    if (!view_camera(side, width, height, cx, cy, cam)) return false;
    out.projection = identity_matrix();
    perspective(out.projection, VIEW_FIELD_OF_VIEW,
                static_cast<double>(width) / static_cast<double>(height), VIEW_NEAR, VIEW_FAR);
    out.modelview = identity_matrix();
    look_at(out.modelview, cam.eye, cam.centre, cam.up);
    out.viewport[0] = 0;
    out.viewport[1] = 0;
    out.viewport[2] = width;
    out.viewport[3] = height;
    out.view_rotation = cam.view_rotation;
    return true;
}

// Rotations are post-multiplied, so the object is spun first, then flipped about y (flip 180 shows
// its back), then turned by the view rotation. A pose at z -45 and scale 1.2 draws at 1.38 times
// size, raised by -45 / 7.
Mat4 pose_modelview(const Mat4& view, const Keyframe& pose, int view_rotation) {
    Mat4 m = view;
    translate(m, static_cast<float>(pose.x), static_cast<float>(pose.y),
              static_cast<float>(pose.z / 7));
    const float s = static_cast<float>((300 - pose.z) * pose.scale / 300);
    scale(m, s, s, s);
    rotate(m, static_cast<float>(view_rotation), 0, 0, 1);
    rotate(m, static_cast<float>(pose.flip), 0, 1, 0);
    rotate(m, static_cast<float>(pose.spin), 0, 0, 1);
    return m;
}

// Projects two opposite corners of the object's local rectangle, flips y so 0 is the top, and
// orders the results. rect holds left, right, top, bottom.
bool object_screen_rect(const Mat4& modelview, const Mat4& projection, const int viewport[4],
                        double width, double height, int rect[4]) {
    double a[3], b[3];
    if (!project(modelview, projection, viewport, -width / 2, -height / 2, 0, a)) return false;
    if (!project(modelview, projection, viewport, width / 2, height / 2, 0, b)) return false;
    int left = truncate_pixel(a[0]), top = viewport[3] - truncate_pixel(a[1]);
    int right = truncate_pixel(b[0]), bottom = viewport[3] - truncate_pixel(b[1]);
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    rect[0] = left;
    rect[1] = right;
    rect[2] = top;
    rect[3] = bottom;
    return true;
}

bool pose_screen_rect(const FrameView& view, const Keyframe& pose, double width, double height,
                      int rect[4]) {
    const Mat4 mv = pose_modelview(view.modelview, pose, view.view_rotation);
    return object_screen_rect(mv, view.projection, view.viewport, width, height, rect);
}

// Applies the same y flip as the rects, so wy counts from the top of the viewport.
bool board_point_to_window(const FrameView& view, double x, double y, double z, int& wx, int& wy) {
    double w[3];
    if (!project(view.modelview, view.projection, view.viewport, x, y, z, w)) return false;
    wx = truncate_pixel(w[0]);
    wy = view.viewport[3] - truncate_pixel(w[1]);
    return true;
}
