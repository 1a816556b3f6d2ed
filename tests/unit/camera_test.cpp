// The frame's camera and projection arithmetic.
#include "scene/camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int CX = 490, CY = 425;  // any board centre

Keyframe pose_at(double x, double y, double z = 0) {
    Keyframe k{};
    k.x = x;
    k.y = y;
    k.z = z;
    k.scale = 1;
    k.brightness = 1;
    return k;
}

TEST(Camera, EyeAndViewCentreFollowTheWindow) {
    struct Case {
        int side, w, h;
        double eye_z, y_offset, up;
    } cases[] = {
        {1, 500, 500, -556.818, -44.444, 1},
        {0, 500, 500, -556.818, 44.444, -1},
        {1, 1280, 800, -490.0 * 800 / 740, -40.0 / 1.5, 1},
        {0, 400, 800, -490.0 * 400 / 340 * 2, 40.0 / 1.5, -1},  // taller than wide
    };
    for (const Case& c : cases) {
        ViewCamera cam;
        ASSERT_TRUE(view_camera(c.side, c.w, c.h, CX, CY, cam));
        EXPECT_NEAR(cam.eye[2], c.eye_z, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(cam.eye[1] - CY, c.y_offset, 1e-3);
        EXPECT_EQ(cam.eye[0], CX);
        EXPECT_EQ(cam.centre[1], cam.eye[1]);
        EXPECT_EQ(cam.centre[2], 0);
        EXPECT_EQ(cam.up[1], c.up);
        EXPECT_EQ(cam.view_rotation, c.side == 0 ? 180 : 0);
    }
}

TEST(Camera, SmallWindowsHaveNoCamera) {
    struct Case {
        int w, h;
        bool usable;
    } cases[] = {{61, 61, true}, {60, 500, false}, {500, 60, false}, {0, 0, false},
                 {-5, 300, false}, {1, 1, false}};
    for (const Case& c : cases) {
        FrameView view;
        EXPECT_EQ(frame_view(1, c.w, c.h, CX, CY, view), c.usable) << c.w << "x" << c.h;
        if (c.usable) {
            int x = 0, y = 0;
            ASSERT_TRUE(board_point_to_window(view, CX, CY, 0, x, y));
            EXPECT_NEAR(x, c.w / 2, 1);
        }
    }
}

// The board centre lies in the middle column, above the window's middle
// (the view is moved toward the local player's end); side 0 sees every board
// point where side 1 sees its mirror image through the centre.
TEST(Camera, SideZeroSeesTheBoardTurnedHalfway) {
    for (auto [w, h] : {std::pair{500, 500}, std::pair{1280, 800}, std::pair{300, 700}}) {
        FrameView v0, v1;
        ASSERT_TRUE(frame_view(0, w, h, CX, CY, v0));
        ASSERT_TRUE(frame_view(1, w, h, CX, CY, v1));
        int x0, y0, x1, y1;
        ASSERT_TRUE(board_point_to_window(v1, CX, CY, 0, x1, y1));
        EXPECT_NEAR(x1, w / 2, 1);
        EXPECT_LT(y1, h / 2);
        for (auto [dx, dy] : {std::pair{150, 80}, std::pair{-200, 30}, std::pair{0, -250}}) {
            ASSERT_TRUE(board_point_to_window(v1, CX + dx, CY + dy, 0, x1, y1));
            ASSERT_TRUE(board_point_to_window(v0, CX - dx, CY - dy, 0, x0, y0));
            EXPECT_NEAR(x0, x1, 1) << w << "x" << h << " " << dx << "," << dy;
            EXPECT_NEAR(y0, y1, 1) << w << "x" << h << " " << dx << "," << dy;
        }
        // Larger board y lies lower on side 0's screen and higher on side 1's.
        ASSERT_TRUE(board_point_to_window(v1, CX, CY + 100, 0, x1, y1));
        ASSERT_TRUE(board_point_to_window(v0, CX, CY + 100, 0, x0, y0));
        int xc, yc;
        ASSERT_TRUE(board_point_to_window(v1, CX, CY, 0, xc, yc));
        EXPECT_LT(y1, yc);
        ASSERT_TRUE(board_point_to_window(v0, CX, CY, 0, xc, yc));
        EXPECT_GT(y0, yc);
    }
}

TEST(Camera, ObjectRectanglesScaleWithLiftAndTurnWithSpin) {
    FrameView view;
    ASSERT_TRUE(frame_view(1, 500, 500, CX, CY, view));
    // 65 degrees over 500 pixels: 392.4 pixels per unit at distance 1, so a
    // piece 80 wide at 556.8 is about 56 pixels wide.
    int flat[4];
    ASSERT_TRUE(pose_screen_rect(view, pose_at(CX, CY), 80, 40, flat));
    EXPECT_LE(flat[0], flat[1]);
    EXPECT_LE(flat[2], flat[3]);
    EXPECT_NEAR(flat[1] - flat[0], 56, 1);
    EXPECT_NEAR(flat[3] - flat[2], 28, 1);

    // Lifted by 70: drawn 1.233 times larger and 10 units nearer.
    int lifted[4];
    ASSERT_TRUE(pose_screen_rect(view, pose_at(CX, CY, -70), 80, 40, lifted));
    const double factor = (370.0 / 300) * 556.818 / (556.818 - 10);
    EXPECT_NEAR(lifted[1] - lifted[0], 56.4 * factor, 1.5);

    // Turned by 90: the box of the two diagonal corners is tall and narrow.
    Keyframe turned = pose_at(CX, CY);
    turned.spin = 90;
    int spun[4];
    ASSERT_TRUE(pose_screen_rect(view, turned, 80, 40, spun));
    EXPECT_NEAR(spun[1] - spun[0], 28, 1);
    EXPECT_NEAR(spun[3] - spun[2], 56, 1);

    // Scale 0 collapses the object to a point, without failing.
    Keyframe none = pose_at(CX, CY);
    none.scale = 0;
    int point[4];
    ASSERT_TRUE(pose_screen_rect(view, none, 80, 40, point));
    EXPECT_EQ(point[0], point[1]);
}

// Points far off screen (near the eye plane) still give pixel values that
// integer picking can compare.
TEST(Camera, FarOffScreenPointsStayRepresentable) {
    EXPECT_EQ(truncate_pixel(std::nan("")), 0);
    EXPECT_EQ(truncate_pixel(1e300), 1 << 30);
    EXPECT_EQ(truncate_pixel(-1e300), -(1 << 30));
    EXPECT_EQ(truncate_pixel(-2.7), -2);
    EXPECT_EQ(truncate_pixel(2.7), 2);
}

}  // namespace
