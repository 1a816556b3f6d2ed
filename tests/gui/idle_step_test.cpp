// The idle step of the main loop: it asks for a frame only while something
// on screen changes, and reports an empty pass (on which the loop naps).
#include <gtest/gtest.h>

#include <functional>

#include "app/game_clock.h"
#include "app/instance.h"
#include "app/main_loop_sdl.h"
#include "rules/game_state.h"
#include "scene/scene_object.h"
#include "scene/scene_state.h"

namespace {

uint32_t fake_ms = 0;
uint32_t read_fake() { return fake_ms; }

struct Case {
    const char* what;
    std::function<void(Instance&)> arrange;
    bool busy;
};

TEST(IdleStep, AsksForFramesOnlyWhileSomethingShownChanges) {
    set_tick_source(read_fake);
    const Case cases[] = {
        {"at rest", [](Instance&) {}, false},
        {"log panel moving", [](Instance& inst) { inst.log.height = 1.5; }, true},
        {"cursor blink turned", [](Instance&) { fake_ms = 10500; }, true},
        {"shown piece moving",
         [](Instance& inst) {
             inst.scene().pieces[3].visible = 1;
             push_keyframe(inst.scene().pieces[3], 0.5);
         },
         true},
        {"hidden piece keeps its keyframes",
         [](Instance& inst) {
             inst.scene().pieces[3].visible = 0;
             push_keyframe(inst.scene().pieces[3], 0.5);
         },
         false},
        {"pieces during the first-player choice",
         [](Instance& inst) {
             inst.game.phase = PHASE_FIRST_PLAYER;
             inst.scene().pieces[3].visible = 1;
             push_keyframe(inst.scene().pieces[3], 0.5);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Instance inst;
        ActiveInstance active(inst);
        int frames_asked = 0;
        int polls = 0;
        inst.request_redraw = [&] { ++frames_asked; };
        inst.receive_line = [&](char*, int) {
            ++polls;
            return false;
        };
        // A resting state: panel at its target, blink phase of 10000 ms (0)
        // already recorded, nothing moving, deployment shown.
        fake_ms = 10000;
        inst.log.height = inst.log.height_target;
        inst.log.input.blink = 0;
        inst.game.phase = PHASE_DEPLOYMENT;
        c.arrange(inst);

        EXPECT_EQ(on_idle(), c.busy);
        EXPECT_EQ(frames_asked, c.busy ? 1 : 0);
        EXPECT_EQ(polls, 1);  // the connection is polled on every pass
        EXPECT_EQ(game_clock.now(), static_cast<int32_t>(fake_ms));
    }
    set_tick_source(nullptr);
}

}  // namespace
