// Tells the player what the rules reported (rules/game_events.h): one log
// line per fight and one at the end of a game, each composed from this
// instance's own record, with the names of its own data file. Both
// instances run the same actions, so their lines tell the same story; a
// fight's line names only what the fight showed both players (the
// fighters, turned face up, and the cards played out).
//
// Shared core, no window.
#pragma once

#include "rules/game_events.h"
#include "rules/game_state.h"
#include "scene/scene_state.h"
#include "text/event_lines.h"

struct Instance;

// The words of a reported fight: names from this screen's objects (empty
// for a piece or card that is none), numbers from the event.
FightWords fight_words(const Scene& names, const FightEvent& e);
// The words of a reported end of a game, for the player of local_side.
GameEndWords game_end_words(const Scene& names, const GameOverEvent& e, int local_side,
                            const char* score);

// Adds a line to the log for every event reported since the last call,
// oldest first, and empties the list.
void tell_game_events(Instance& inst);
