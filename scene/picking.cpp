#include "scene/picking.h"

namespace {
enum { LEFT = 0, RIGHT = 1, TOP = 2, BOTTOM = 3 };
}

bool hit_test(const SceneObject& obj, int x, int y, int& best) {
    if (!obj.drawn || !obj.visible) return false;
    if (best < obj.depth) return false;  // something nearer has been hit already
    const int32_t* r = obj.screen_rect;
    if (x < r[LEFT] || x > r[RIGHT] || y < r[TOP] || y > r[BOTTOM]) return false;
    best = obj.depth;
    return true;
}

bool hit_test_half(const SceneObject& obj, int x, int y, int& best, int& larger_y_half, int local_side) {
    if (!hit_test(obj, x, y, best)) return false;
    const int mid = (obj.screen_rect[TOP] + obj.screen_rect[BOTTOM]) / 2;
    // Side 0 sees the board turned by half a turn, so screen up is board
    // down for it.
    const bool upper = y <= mid;
    larger_y_half = (local_side == 1 ? upper : !upper) ? 1 : 0;
    return true;
}
