// A scripted player for both sides of one instance's game, for tools and
// benchmarks that need a game in a given state: it plays through the rules'
// own actions (tokens, deployment, ready, moves, fights, concession).
//
// Shared deterministic core. The choices are simple and fixed (the first
// legal action by index), so a script always ends in the same state.
#pragma once

#include <functional>

#include "app/instance.h"

enum ScriptStage : int {
    SCRIPT_TOKENS = 0,      // the first-player choice, nothing chosen
    SCRIPT_LINEUP = 1,      // sides decided, pieces beside the board
    SCRIPT_DEPLOYMENT = 2,  // both sides placed, not yet ready
    SCRIPT_PLAY = 3,        // the given number of moves made, no fight sought
    SCRIPT_FIGHT = 4,       // moves until a fight's result is shown
    SCRIPT_GAME_OVER = 5,   // the given number of moves, then a concession
};

// Plays inst's game (set up by init_game_objects, with inst active) from the
// first-player choice to stage, with inst.local_side becoming side. After
// every action after_action runs (tools let the animations finish there).
// False when the rules left the script no action before the stage.
bool play_script(Instance& inst, ScriptStage stage, int side, int moves,
                 const std::function<void()>& after_action);
