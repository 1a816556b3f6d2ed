// Hit tests on the screen rectangles of the last frame.
#include <gtest/gtest.h>

#include "scene/picking.h"
#include "tests/support/positions.h"

namespace {

// Builds a blank SceneObject and lets show_at give it a screen rectangle and a depth. Note the
// argument order: left, right, top, bottom. The edge cases below expect hits on the result, so
// show_at must leave it drawn and visible.
SceneObject drawn_box(int left, int right, int top, int bottom, int depth) {
    SceneObject obj{};
    show_at(obj, left, right, top, bottom, depth);
    return obj;
}

TEST(HitTest, BoxEdgesBelongToTheBox) {
    const SceneObject box = drawn_box(10, 20, 30, 40, 0);
    struct Case {
        int x, y;
        bool hit;
    } cases[] = {{10, 30, true}, {20, 40, true}, {15, 35, true}, {9, 35, false},
                 {21, 35, false}, {15, 29, false}, {15, 41, false}};
    for (const Case& c : cases) {
        // best is reset for every case, so a hit in one case cannot make the next case's box look
        // farther than the best so far.
        int best = PICK_START_DEPTH;
        EXPECT_EQ(hit_test(box, c.x, c.y, best), c.hit) << c.x << "," << c.y;
        // A miss must leave best untouched. Only a hit lowers it, here to the box's depth 0.
        EXPECT_EQ(best, c.hit ? 0 : PICK_START_DEPTH) << "best changes only on a hit";
    }
}

TEST(HitTest, HiddenOrUndrawnObjectsAreNeverHit) {
    SceneObject box = drawn_box(0, 100, 0, 100, 0);
    int best = PICK_START_DEPTH;
    box.drawn = 0;
    EXPECT_FALSE(hit_test(box, 50, 50, best));
    box.drawn = 1;
    box.visible = 0;
    EXPECT_FALSE(hit_test(box, 50, 50, best));
}

// A lifted object (depth -70) wins over a resting one wherever they
// overlap, whichever is tested first; equal depths go to the later test.
TEST(HitTest, NearerObjectWinsWhateverTheOrder) {
    const SceneObject resting = drawn_box(0, 100, 0, 100, 0);
    const SceneObject lifted = drawn_box(50, 150, 50, 150, -70);
    int best = PICK_START_DEPTH;
    // The resting box at depth 0 is hit first and sets best to 0. The lifted box at -70 is nearer
    // (smaller is nearer), so it is hit too and takes best to -70.
    EXPECT_TRUE(hit_test(resting, 60, 60, best));
    EXPECT_TRUE(hit_test(lifted, 60, 60, best));
    EXPECT_EQ(best, -70);

    best = PICK_START_DEPTH;
    EXPECT_TRUE(hit_test(lifted, 60, 60, best));
    // In the reverse order, best is already -70, so the resting box at depth 0 no longer counts as
    // a hit.
    EXPECT_FALSE(hit_test(resting, 60, 60, best));

    best = PICK_START_DEPTH;
    const SceneObject twin = drawn_box(0, 100, 0, 100, 0);
    EXPECT_TRUE(hit_test(resting, 10, 10, best));
    // The twin has the same depth 0 as best and still counts as a hit, so between equal depths the
    // object tested later wins.
    EXPECT_TRUE(hit_test(twin, 10, 10, best)) << "an equal depth is still a hit";
}

TEST(HitTestHalf, MidlineBelongsToTheUpperScreenHalf) {
    // Top 100 and bottom 201 put the midline at y 150.
    const SceneObject region = drawn_box(0, 100, 100, 201, 0);  // mid = 150
    struct Case {
        int y, local_side, half;
    } cases[] = {{150, 1, 1}, {150, 0, 0}, {151, 1, 0}, {151, 0, 1}, {100, 1, 1}, {201, 0, 1}};
    for (const Case& c : cases) {
        int best = PICK_START_DEPTH;
        // -5 is a value no half can take, so any write to half shows up.
        int half = -5;
        EXPECT_TRUE(hit_test_half(region, 50, c.y, best, half, c.local_side));
        EXPECT_EQ(half, c.half) << "y " << c.y << ", side " << c.local_side;
    }
    int best = PICK_START_DEPTH;
    int half = -5;
    // y 300 lies below the region's bottom, so this is a miss, and both best and half must stay as
    // they were.
    EXPECT_FALSE(hit_test_half(region, 50, 300, best, half, 0));
    EXPECT_EQ(half, -5) << "written only on a hit";
}

}  // namespace
