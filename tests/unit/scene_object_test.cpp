// The keyframe engine against its timing rules, on a clock set by hand.
#include "scene/scene_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "rules/game_state.h"
#include "scene/scene_state.h"
#include "tests/support/fake_clock.h"

namespace {

// Indices passed to pose_value as a Check's value to pick one channel of a Keyframe, such as X for
// position or GHOST for the ghost amount.
enum PoseIndex { X, Y, Z, FLIP, SPIN, SCALE, TIME, MARKER, BRIGHTNESS, GHOST };

// The hand-set clock starts at a non-zero time, so each expected time is an offset from here.
constexpr uint32_t START_MS = 5000;
// The same start in seconds, the unit animation_end_time returns, so ends can be checked as
// START_S plus a duration.
constexpr double START_S = START_MS / 1000.0;

// Eased share of a segment after fraction t of it.
double eased(double t) { return 0.5 + 0.5 * std::sin((t - 0.5) * 3.1415); }

class SceneObjectTest : public testing::Test {
protected:
    // Puts the object at rest with a zero target and the clock at START_MS. The table-driven tests
    // call it again before each case to get a fresh object.
    void SetUp() override {
        set_clock_ms(START_MS);
        init_button_visuals(obj);
        obj.visible = 1;
        obj.target.x = 0;
        obj.target.y = 0;
        obj.target.time = 0;
        // Computing the pose here makes current equal the rest pose, which the first push starts
        // its movement from.
        update_pose(obj);
    }
    // Puts back the clock that set_clock_ms replaced, so later tests do not run on the hand-set
    // time.
    void TearDown() override { restore_clock(); }

    // Clock to START_MS + ms, then the pose for that time.
    const Keyframe& at(uint32_t ms) {
        // The returned reference is obj.current itself, so the next call to at() overwrites what
        // it points to.
        set_clock_ms(START_MS + ms);
        update_pose(obj);
        return obj.current;
    }

    ButtonLook obj{};
};

struct Check {
    int value;  // PoseIndex
    double expected;
};

// One instant of a case: the clock is set, the action (if any) runs, the
// pose is computed and checked.
struct Moment {
    uint32_t ms;  // after START_MS
    std::function<void(ButtonLook&)> act;
    std::vector<Check> checks;
    // Expected queue length after the step. It falls to 0 once the clock has passed the last
    // segment's end, as at +201 ms after a 0.2 s push.
    int key_count;  // -1: not checked
};

struct TimingCase {
    const char* what;
    std::vector<Moment> moments;
};

TEST_F(SceneObjectTest, PosesFollowTheTimingRules) {
    // A quarter of the way along, eased gives 0.5 + 0.5·sin(−0.25·3.1415) ≈ 0.1464548, the share
    // reached by eased channels (x, y, z). Linear channels have reached exactly 0.25.
    const double quarter = eased(0.25);
    // In each case the target is set after push_keyframe. The pushed segment runs from the pose
    // shown at that moment to the target as it stands when the segment plays. Halfway through any
    // segment, eased(0.5) is 0.5, so x is 50 of 100. With pushes of 0.4 s then 0.2 s, z holds
    // until +400 ms and is −35 at +500. A push made at +100 ms waits for the running 0.2 s
    // segment, then moves y over +200…+400 ms, reaching 25 at +300.
    const std::vector<TimingCase> cases = {
        {"position eases over one push",
         {{0, [](ButtonLook& b) { push_keyframe(b, 0.2); b.target.x = 100; }, {{X, 0}}, 1},
          {100, nullptr, {{X, 50}}, 1},
          {201, nullptr, {{X, 100}}, 0}}},
        {"position eases with 3.1415 while turning is linear",
         {{0, [](ButtonLook& b) { push_keyframe(b, 1.0); b.target.x = 1000; b.target.flip = 180; }, {}, 1},
          {250, nullptr, {{X, 1000 * quarter}, {FLIP, 45}}, 1},
          {500, nullptr, {{X, 500}, {FLIP, 90}}, 1},
          {1001, nullptr, {{X, 1000}, {FLIP, 180}}, 0}}},
        {"spin, scale, marker, brightness and ghost are linear; y and z eased",
         {{0,
           [](ButtonLook& b) {
               // At +250 ms of this 1 s segment, the linear channels show a quarter of their
               // change. Spin is 90/4 = 22.5, and scale goes 1 → 3 to reach 1.5. Marker is 2/4 =
               // 0.5, brightness goes 1 → 0 to reach 0.75, and ghost goes 0 → 1 to reach 0.25.
               push_keyframe(b, 1.0);
               b.target.y = 40;
               b.target.z = -80;
               b.target.spin = 90;
               b.target.scale = 3;
               b.target.marker = 2;
               b.target.brightness = 0;
               b.target.ghost = 1;
           },
           {},
           1},
          {250,
           nullptr,
           {{Y, 40 * quarter}, {Z, -80 * quarter}, {SPIN, 22.5}, {SCALE, 1.5}, {MARKER, 0.5},
            {BRIGHTNESS, 0.75}, {GHOST, 0.25}},
           1}}},
        {"two pushes hold for the first and move during the second",
         {{0, [](ButtonLook& b) { push_keyframe(b, 0.4); push_keyframe(b, 0.2); b.target.z = -70; }, {}, 2},
          {300, nullptr, {{Z, 0}}, 2},
          {400, nullptr, {{Z, 0}}, 2},
          {500, nullptr, {{Z, -35}}, 2},
          {601, nullptr, {{Z, -70}}, 0}}},
        {"a push during a movement starts when that movement ends",
         {{0, [](ButtonLook& b) { push_keyframe(b, 0.2); b.target.x = 100; }, {}, 1},
          {100, [](ButtonLook& b) { push_keyframe(b, 0.2); b.target.y = 50; }, {{X, 50}, {Y, 0}}, 2},
          {300, nullptr, {{X, 100}, {Y, 25}}, 2},
          {401, nullptr, {{X, 100}, {Y, 50}}, 0}}},
        {"a new animation starts from the pose shown at rest",
         {{0, [](ButtonLook& b) { push_keyframe(b, 0.2); b.target.x = 100; }, {}, 1},
          {300, nullptr, {{X, 100}}, 0},
          {500, [](ButtonLook& b) { push_keyframe(b, 0.2); b.target.x = 0; }, {{X, 100}}, 1},
          {600, nullptr, {{X, 50}}, 1}}},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (const Moment& m : c.moments) {
            SCOPED_TRACE(testing::Message() << "at +" << m.ms << " ms");
            // The clock is set before the action, so a push made in act begins at this moment's
            // time.
            set_clock_ms(START_MS + m.ms);
            if (m.act) m.act(obj);
            // Computed after the action, so the checks see the pose with any new push in effect.
            update_pose(obj);
            for (const Check& check : m.checks) {
                EXPECT_NEAR(pose_value(obj.current, check.value), check.expected, 1e-9)
                    << "pose value " << check.value;
            }
            if (m.key_count >= 0) {
                EXPECT_EQ(obj.key_count, m.key_count);
            }
        }
    }
}

// The curve's constant is 3.1415, not pi: over 1000 units the two differ by
// about 0.008 a quarter of the way along.
TEST_F(SceneObjectTest, EasingUsesTheShortenedHalfTurn) {
    push_keyframe(obj, 1.0);
    obj.target.x = 1000;
    // The same quarter point with the true pi, about 146.45 by the standard formula. It lies a few
    // thousandths away from the 3.1415 curve's 146.4548.
    const double with_pi = 1000 * (0.5 + 0.5 * std::sin(-0.25 * M_PI));
    EXPECT_NEAR(at(250).x, 146.4548, 1e-4);
    EXPECT_GT(std::fabs(at(250).x - with_pi), 5e-3);
}

TEST_F(SceneObjectTest, FullQueueIgnoresFurtherPushesAndRedirectsTheLastSegment) {
    // The expected end of START_S + 1.5 holds only while MAX_KEYFRAMES pushes of 0.1 s add up to
    // 1.5 s.
    for (int i = 0; i < MAX_KEYFRAMES; ++i) push_keyframe(obj, 0.1);
    ASSERT_EQ(obj.key_count, MAX_KEYFRAMES);
    const double end = animation_end_time(obj);
    EXPECT_NEAR(end, START_S + 1.5, 1e-9);

    // Pushing onto a full queue is dropped: both the count and the end time stay as they were.
    push_keyframe(obj, 0.1);
    EXPECT_EQ(obj.key_count, MAX_KEYFRAMES);
    EXPECT_EQ(animation_end_time(obj), end);

    obj.target.x = 80;  // only the last segment, 1.4 s to 1.5 s, moves
    EXPECT_NEAR(at(1350).x, 0, 1e-9);
    // Halfway through the last 0.1 s segment, eased(0.5) gives 40 of 80. The 14 segments before it
    // held x at 0.
    EXPECT_NEAR(at(1450).x, 40, 1e-9);
    EXPECT_NEAR(at(1501).x, 80, 1e-9);
    EXPECT_EQ(obj.key_count, 0);
}

TEST_F(SceneObjectTest, TurnFaceUpAnimatesOnlyWhenTheFlipIsNotZero) {
    struct Case {
        double flip;
        int key_count;
    };
    // A flip of 0 adds no keyframe. The NaN case checks that a NaN flip counts as not zero and is
    // animated back like 180.
    const Case cases[] = {
        {0.0, 0},
        {180.0, 1},
        {std::numeric_limits<double>::quiet_NaN(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flip);
        SetUp();
        obj.target.flip = c.flip;
        turn_face_up(obj);
        EXPECT_EQ(obj.key_count, c.key_count);
        // In every case, including NaN, the target flip is set to exactly 0.
        EXPECT_EQ(obj.target.flip, 0.0);
        if (c.key_count > 0) {
            EXPECT_NEAR(animation_end_time(obj), START_S + 0.25, 1e-9);
        }
        EXPECT_EQ(at(251).flip, 0.0);
    }
    SetUp();
    obj.target.flip = 180;
    turn_face_up(obj);
    // Turning is linear, so halfway through the 0.25 s turn the flip of 180 stands at 90.
    EXPECT_NEAR(at(125).flip, 90, 1e-9);
}

struct ShowCase {
    const char* what;
    bool dimmed_form;  // show_object_dimmed instead of show_object
    bool visible;
    double delay;
    // brightness at +0, at the end of the delay + 0.4 s, and at rest
    double at_start, halfway, at_rest;
    int key_count;  // right after the call
    bool dimmed;
};

TEST_F(SceneObjectTest, ShowObjectFadesInOnlyWhatWasHidden) {
    // With a delay, a hidden object gets two keyframes, a dark hold and then a 0.8 s fade; without
    // a delay it gets only the fade. The fade is linear, so 0.4 s into it brightness is 0.5 of 1,
    // or 0.3 of the dimmed 0.6.
    const ShowCase cases[] = {
        {"visible: full brightness at once", false, true, 0.5, 1, 1, 1, 0, false},
        {"hidden: dark for the delay, then 0.8 s fade", false, false, 0.5, 0, 0.5, 1, 2, false},
        {"hidden without delay: fades at once", false, false, 0.0, 0, 0.5, 1, 1, false},
        {"dimmed, visible: 0.6 at once", true, true, 0.5, 0.6, 0.6, 0.6, 0, true},
        {"dimmed, hidden: fades to 0.6", true, false, 0.5, 0, 0.3, 0.6, 2, true},
    };
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        obj.visible = c.visible;
        // Starting with the opposite dimmed flag proves that the call itself sets it.
        obj.dimmed = !c.dimmed;
        // Off-rest values that the show call must put back: the rest pose is expected with z 0,
        // marker 0 and scale 1.
        obj.target.brightness = 0.3;
        obj.target.z = -70;
        obj.target.marker = 2;
        obj.target.scale = 2;
        push_keyframe(obj, 5.0);  // a running animation is dropped
        // Set after the dropped push, x is a target the show call keeps, so 300 is still expected
        // at rest.
        obj.target.x = 300;

        if (c.dimmed_form) show_object_dimmed(obj, c.delay);
        else show_object(obj, c.delay);

        EXPECT_EQ(obj.key_count, c.key_count);
        EXPECT_EQ(obj.visible, 1);
        EXPECT_EQ(button_dimmed(obj), c.dimmed);
        EXPECT_NEAR(at(0).brightness, c.at_start, 1e-9);
        const uint32_t mid = static_cast<uint32_t>(c.delay * 1000) + 400;
        if (c.key_count > 0) {
            EXPECT_NEAR(at(mid).brightness, c.halfway, 1e-9);
        }
        // One millisecond past the delay plus the 0.8 s fade, the queue has emptied.
        const Keyframe& rest = at(static_cast<uint32_t>(c.delay * 1000) + 801);
        EXPECT_NEAR(rest.brightness, c.at_rest, 1e-9);
        EXPECT_EQ(rest.x, 300);
        EXPECT_EQ(rest.z, 0);
        EXPECT_EQ(rest.marker, 0);
        EXPECT_EQ(rest.scale, 1);
        EXPECT_EQ(obj.key_count, 0);
    }
}

TEST_F(SceneObjectTest, RaiseButtonLiftsOrLightsOver0_2s) {
    // Starting dimmed proves that raise_button clears the flag. A brightness of 0.6 shows that the
    // lift alone leaves brightness as it was.
    obj.dimmed = 1;
    obj.target.brightness = 0.6;
    raise_button(obj, false);
    EXPECT_FALSE(button_dimmed(obj));
    EXPECT_NEAR(at(100).z, LIFT_Z / 2.0, 1e-9);
    EXPECT_NEAR(at(201).z, LIFT_Z, 1e-9);
    EXPECT_NEAR(obj.current.brightness, 0.6, 1e-9);

    SetUp();
    obj.dimmed = 1;
    obj.target.brightness = 0.6;
    // Lighting instead of lifting sets the colour to 0.8 at once. Brightness climbs linearly from
    // 0.6 to 1.0 over 0.2 s, 0.8 halfway, while z stays 0.
    raise_button(obj, true);
    EXPECT_FALSE(button_dimmed(obj));
    EXPECT_EQ(obj.colour[0], 0.8);
    EXPECT_NEAR(at(100).brightness, 0.8, 1e-9);
    EXPECT_NEAR(at(201).brightness, 1.0, 1e-9);
    EXPECT_EQ(obj.current.z, 0);
}

TEST_F(SceneObjectTest, LowerButtonHoldsThenSettles) {
    struct Case {
        bool dim;
        double brightness_at_rest;
    };
    // Lowering adds two keyframes: a hold until +0.4 s, then a 0.2 s settle, so z is still LIFT_Z
    // at +399 ms and half of it at +500. Rest brightness is 0.6 with dim and 1.0 without.
    for (const Case& c : {Case{true, 0.6}, Case{false, 1.0}}) {
        SCOPED_TRACE(c.dim);
        SetUp();
        obj.target.z = LIFT_Z;
        obj.target.brightness = 1;
        set_colour(obj, 0.8, 0.8, 0.8);
        lower_button(obj, c.dim);
        EXPECT_TRUE(button_dimmed(obj));
        EXPECT_EQ(obj.colour[0], 0.5);  // colour is not animated
        EXPECT_EQ(obj.key_count, 2);
        EXPECT_NEAR(at(399).z, LIFT_Z, 1e-9);
        EXPECT_NEAR(at(500).z, LIFT_Z / 2.0, 1e-9);
        const Keyframe& rest = at(601);
        EXPECT_NEAR(rest.z, 0, 1e-9);
        EXPECT_NEAR(rest.brightness, c.brightness_at_rest, 1e-9);
    }
}

}  // namespace
