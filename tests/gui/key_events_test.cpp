// A key event is handled with the modifiers held when the key went down,
// not with those held when the loop gets to it: on a busy machine the loop
// may take Ctrl+Z after Ctrl was let go, and a plain z after Ctrl went down
// for the next key.
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/input_line.h"
#include "app/instance.h"
#include "app/main_loop_sdl.h"
#include "data/game_data.h"

namespace {

SDL_Event key_down(int sym, int unicode, int mod) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = static_cast<SDLKey>(sym);
    event.key.keysym.unicode = static_cast<Uint16>(unicode);
    event.key.keysym.mod = static_cast<SDLMod>(mod);
    return event;
}

struct Case {
    const char* what;
    SDLMod mod_in_event;
    SDLMod mod_now;
    bool undo_asked;  // else the z is typed
};

TEST(KeyEvents, TakeTheModifiersHeldWhenTheKeyWentDown) {
    std::snprintf(game_texts.undo_not_possible, sizeof game_texts.undo_not_possible, "no undo now");
    const Case cases[] = {
        {"Ctrl+Z, Ctrl let go since", KMOD_LCTRL, KMOD_NONE, true},
        {"z, Ctrl pressed since", KMOD_NONE, KMOD_LCTRL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Instance inst;
        ActiveInstance active(inst);
        SDL_SetModState(c.mod_now);
        const bool ctrl = c.mod_in_event != KMOD_NONE;
        dispatch_event(key_down(KEY_Z, ctrl ? 0x1A : 'z', c.mod_in_event));
        const std::string newest = inst.log.lines[inst.log.newest];
        EXPECT_EQ(newest == "no undo now", c.undo_asked) << newest;
        EXPECT_EQ(text(inst.log.input) == std::string("z"), !c.undo_asked) << text(inst.log.input);
    }
    SDL_SetModState(KMOD_NONE);
}

}  // namespace
