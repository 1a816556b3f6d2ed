#include "app/main_loop_sdl.h"

#include <SDL.h>

#include "app/click_handler.h"
#include "app/game_clock.h"
#include "app/input_line.h"
#include "app/instance.h"
#include "scene/scene_state.h"
#include "app/keys.h"
#include "app/window_sdl.h"
#include "net/connection_asio.h"
#include "net/protocol.h"
#include "net/session_link_asio.h"
#include "scene/view_queries.h"
#include "scene/render_gl.h"

namespace {

// A pass that finds nothing to do gives the processor back instead of
// spinning while the players think: 1 ms at a time while they are active,
// 10 ms once no event or message has come for QUIET_AFTER_MS. Waking up
// costs tens of microseconds on some machines, so 1 ms naps alone would
// keep an idle game at several percent of a core; the longer nap delays
// only the first event after a quiet spell, by at most 10 ms. Frames,
// events and messages keep the loop at full speed.
constexpr Uint32 ACTIVE_NAP_MS = 1;
constexpr Uint32 QUIET_NAP_MS = 10;
constexpr int32_t QUIET_AFTER_MS = 250;

// Lines handed to the rules since start; the idle step compares it across
// its network poll to learn whether a message arrived.
unsigned long lines_received = 0;

}  // namespace

void dispatch_event(const SDL_Event& event) {
    switch (event.type) {
    case SDL_VIDEOEXPOSE:
        render_frame(instance().local_side);
        SDL_GL_SwapBuffers();
        break;
    case SDL_KEYDOWN:
        // The modifiers held when the key went down: a busy loop may take
        // the event after Ctrl was let go, and the state now would turn
        // Ctrl+Z into a plain Z.
        handle_key(event.key.keysym.sym, event.key.keysym.unicode, event.key.keysym.mod);
        break;
    case SDL_MOUSEMOTION:
        on_mouse_motion(event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
        on_mouse_button(event.button.button, SDL_MOUSEBUTTONDOWN, event.button.x,
                        event.button.y);
        break;
    case SDL_QUIT:
        instance().exit_program(0);
        break;
    case SDL_VIDEORESIZE:
        resize_window(event.resize.w, event.resize.h);
        break;
    default:
        break;  // key-up, button-up and the rest have no effect
    }
}

bool receive_peer_line(char* buffer, int size) {
    if (!link_receive(instance(), program_connection(), buffer, size)) return false;
    ++lines_received;
    return true;
}

void on_mouse_motion(int x, int y) {
    if (update_hover(instance().game, instance().scene(), x, y)) request_redraw();
}

bool on_idle() {
    game_clock.update();
    Instance& inst = instance();
    MessageLog& log = inst.log;

    // Hidden objects may keep keyframes queued until they are shown again;
    // only what is on screen asks for frames, or an idle game would redraw
    // forever.
    const bool redraw = !(log.height == log.height_target) || blink_changed(log.input) ||
                        visible_animations_pending(inst.game, inst.scene());
    if (redraw) request_redraw();

    const unsigned long before = lines_received;
    handle_peer_message(inst.game);
    return redraw || lines_received != before;
}

void run_main_loop() {
    SDL_Event event;
    int32_t last_activity_ms = game_clock.now();
    for (;;) {
        if (SDL_PollEvent(&event)) {
            dispatch_event(event);
            // Frames the loop asked for itself are not the players' doing.
            if (event.type != SDL_VIDEOEXPOSE) last_activity_ms = game_clock.now();
            continue;
        }
        const unsigned long before = lines_received;
        const bool busy = on_idle();
        if (lines_received != before) last_activity_ms = game_clock.now();
        if (busy) continue;
        const int32_t quiet_ms = game_clock.now() - last_activity_ms;
        SDL_Delay(quiet_ms >= 0 && quiet_ms < QUIET_AFTER_MS ? ACTIVE_NAP_MS : QUIET_NAP_MS);
    }
}
