// Hit tests on the screen rectangles of the last frame.
//
// Shared core: integer comparisons only.
#pragma once

#include "scene/scene_object.h"

constexpr int PICK_START_DEPTH = 1000;

bool hit_test(const SceneObject& obj, int x, int y, int& best);
// larger_y_half: whether the mouse is over the half toward larger board y
// (written on a hit only).
bool hit_test_half(const SceneObject& obj, int x, int y, int& best,
                   int& larger_y_half, int local_side);
