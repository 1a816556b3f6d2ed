// Whole frames on a real GL window: where known objects land (checked
// against the camera arithmetic), what colour they show, depth between a
// lifted and a resting piece, matrices left as found, and windows too small
// for the camera.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "render_fixture.h"
#include "app/window_sdl.h"
#include "scene/camera.h"
#include "scene/render_gl.h"
#include "scene/scene_state.h"

namespace {

// Board centre used by every test here: set_scene places objects at offsets from it, and view
// passes the same centre to frame_view.
constexpr int CX = 490, CY = 425;

class FrameTest : public RenderFixture {
protected:
    void place(SceneObject& o, double x, double y, double z, double r, double g, double b) {
        o.visible = 1;
        o.key_count = 0;
        o.target.x = x;
        o.target.y = y;
        o.target.z = z;
        set_colour(o, r, g, b);
    }
    // The board's known objects: a red piece with a lifted yellow piece
    // half over it (drawn first: the draw order puts it farther back), a
    // half-bright blue card and a green region.
    void set_scene(int side = 1) {
        empty_board(CX, CY);
        inst.local_side = side;
        Scene& sc = inst.scene();
        place(sc.pieces[3], CX - 150, CY + 60, 0, 1, 0, 0);
        // Thirty units past piece 3 in x, so the two pieces overlap. Its y shifts by 4, with the
        // sign set by side. A z of -70 lifts it.
        place(sc.pieces[12], CX - 120, CY + 60 + (side == 0 ? -4 : 4), -70, 1, 1, 0);
        place(sc.cards[5], CX + 120, CY - 80, 0, 0, 0, 1);
        // Half brightness is why the card's centre is expected to be blue 128.
        sc.cards[5].target.brightness = 0.5;
        place(sc.regions[2], CX, CY + 150, 0, 0, 1, 0);
    }
    FrameView view(int side) {
        FrameView v;
        EXPECT_TRUE(frame_view(side, display.window_width, display.window_height, CX, CY, v));
        return v;
    }
    void expect_rect(const SceneObject& o, const FrameView& v, const char* what) {
        int want[4];
        // The expected rectangle comes from the camera arithmetic, computed apart from the
        // renderer. Edges may differ by one pixel for rounding, and depth must equal the integer
        // z, -70 for the lifted piece.
        ASSERT_TRUE(pose_screen_rect(v, o.target, o.width, o.height, want));
        ASSERT_TRUE(o.drawn) << what;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(o.screen_rect[i], want[i], 1) << what << " edge " << i;
        EXPECT_EQ(o.depth, static_cast<int>(o.target.z)) << what;
    }
    // Indices 0 and 1 hold the x edges and 2 and 3 the y edges, counted from the top left, so the
    // midpoint goes to pixel, not pixel_up.
    Rgb centre(const SceneObject& o) const {
        return pixel((o.screen_rect[0] + o.screen_rect[1]) / 2,
                     (o.screen_rect[2] + o.screen_rect[3]) / 2);
    }
};

TEST_F(FrameTest, KnownObjectsLandWhereTheCameraPutsThemInTheirColours) {
    struct Size {
        int w, h;
    } sizes[] = {{500, 500}, {1280, 800}, {300, 600}};
    for (const Size& s : sizes) {
        resize(s.w, s.h);
        for (int side : {0, 1}) {
            SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " side " << side);
            set_scene(side);
            render_frame(side);
            read_frame();
            const Scene& sc = inst.scene();
            const FrameView v = view(side);
            expect_rect(sc.pieces[3], v, "piece 3");
            expect_rect(sc.pieces[12], v, "piece 12");
            expect_rect(sc.cards[5], v, "card 5");
            expect_rect(sc.regions[2], v, "region 2");
            // empty_board hid piece 4, and set_scene never shows it again.
            EXPECT_FALSE(sc.pieces[4].drawn);  // hidden objects are not drawn

            // Card blue at half brightness is 255 * 0.5, about 128. The region is full green, and
            // the corner at (2, 2), where nothing is placed, reads black.
            EXPECT_TRUE(near_colour(centre(sc.cards[5]), {0, 0, 128})) << centre(sc.cards[5]);
            EXPECT_TRUE(near_colour(centre(sc.regions[2]), {0, 255, 0})) << centre(sc.regions[2]);
            EXPECT_TRUE(near_colour(pixel(2, 2), {0, 0, 0}));

            // The lifted piece covers the resting one wherever they overlap,
            // though it is drawn before it.
            const int* order = inst.draw_order;
            // The lifted piece 12 appears earlier in draw_order than the resting piece 3.
            EXPECT_LT(std::find(order, order + PIECE_COUNT, 12) - order,
                      std::find(order, order + PIECE_COUNT, 3) - order);
            const int* a = sc.pieces[3].screen_rect;
            const int* b = sc.pieces[12].screen_rect;
            const int mid_y = (a[2] + a[3]) / 2;
            // Side 1 looks along +z with board y up: board x grows to the left.
            const int uncovered_x = side == 1 ? a[1] - 3 : a[0] + 3;
            // Midway between the inner edges. For side 1 with a = [400, 460] and b = [370, 430],
            // this gives (400 + 430) / 2 = 415, inside both pieces.
            const int overlap_x = side == 1 ? (a[0] + b[1]) / 2 : (b[0] + a[1]) / 2;
            ASSERT_TRUE(overlap_x > std::max(a[0], b[0]) && overlap_x < std::min(a[1], b[1]));
            EXPECT_TRUE(near_colour(pixel(uncovered_x, mid_y), {255, 0, 0}))
                << pixel(uncovered_x, mid_y);
            EXPECT_TRUE(near_colour(pixel(overlap_x, mid_y), {255, 255, 0}))
                << pixel(overlap_x, mid_y);
            // The lifted piece's left edge lies left of its right edge on both sides.
            EXPECT_LT(sc.pieces[12].screen_rect[0], sc.pieces[12].screen_rect[1]);
        }
    }
}

TEST_F(FrameTest, LeavesMatricesAsItFoundThem) {
    set_scene();
    // Hovering piece 3, with a name and an open log, brings in the information panel and the log
    // panel, both of which also use matrices.
    inst.scene().hover_kind = 0;  // with the information panel
    inst.scene().hover_index = 3;
    std::snprintf(inst.scene().pieces[3].name, sizeof inst.scene().pieces[3].name, "Quarry warden");
    inst.log.height_target = 4;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // A modelview that is not the identity, so a renderer that resets it would show a difference.
    glTranslated(3, 4, 5);
    GLdouble before[16], after[16], projection_before[16], projection_after[16];
    GLint depth_before[2], depth_after[2];
    glGetDoublev(GL_MODELVIEW_MATRIX, before);
    glGetDoublev(GL_PROJECTION_MATRIX, projection_before);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth_before[0]);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth_before[1]);
    inst.scene().flash.key_count = 0;
    inst.scene().flash.target.brightness = 0.5;  // the flash pushes matrices too
    for (int side : {0, 1}) render_frame(side);
    glGetDoublev(GL_MODELVIEW_MATRIX, after);
    glGetDoublev(GL_PROJECTION_MATRIX, projection_after);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth_after[0]);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth_after[1]);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    // The matrix mode must be left as modelview, and both stack depths must match, so every push
    // has a matching pop.
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_EQ(depth_after[0], depth_before[0]);
    EXPECT_EQ(depth_after[1], depth_before[1]);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(after[i], before[i]);
        EXPECT_EQ(projection_after[i], projection_before[i]);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FrameTest, FlashWhitensTheWholeWindow) {
    set_scene(1);
    inst.scene().flash.key_count = 0;
    // A flash at 0.5 moves each channel halfway to 255: black becomes 128 grey, and green (0, 255,
    // 0) becomes (128, 255, 128).
    inst.scene().flash.target.brightness = 0.5;
    render_frame(1);
    read_frame();
    EXPECT_TRUE(near_colour(pixel(2, 2), {128, 128, 128})) << pixel(2, 2);
    EXPECT_TRUE(near_colour(centre(inst.scene().regions[2]), {128, 255, 128}))
        << centre(inst.scene().regions[2]);
}

TEST_F(FrameTest, WindowsTooSmallForTheCameraLeaveNothingPickable) {
    struct Size {
        int w, h;
    } sizes[] = {{60, 400}, {400, 60}, {61, 40}, {1, 1}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        // Each round first draws at 500 x 500 and checks piece 3 is drawn, so the false flags
        // below come from the small window, not from flags left over.
        resize(500, 500);
        set_scene();
        render_frame(1);
        ASSERT_TRUE(inst.scene().pieces[3].drawn);
        resize(s.w, s.h);
        // Opening the log also takes rows from the small window, and no GL error may follow.
        inst.log.height_target = 4;
        render_frame(1);
        EXPECT_FALSE(inst.scene().pieces[3].drawn);
        EXPECT_FALSE(inst.scene().regions[2].drawn);
        EXPECT_FALSE(inst.scene().cards[5].drawn);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        inst.log.height_target = 0;
    }
    // 61 x 61 is still large enough for region 2 to be drawn from side 0.
    resize(61, 61);
    set_scene();
    render_frame(0);
    EXPECT_TRUE(inst.scene().regions[2].drawn);
}

}  // namespace
