// Shows on one screen what the rule actions report (rules/scene_reports.h).
//
// Per-instance scene: reads the instance's game record as it stands when
// the report comes and changes only the instance's scene (and its cursor),
// as that screen's player sees it (local_side).
#pragma once

#include "rules/scene_reports.h"
#include "scene/scene_state.h"

struct Instance;

void show_scene_report(Instance& inst, const SceneReport& report);

// The peer's undo offer (button 5) fades in.
void show_undo_offer(Scene& s);
// The cursor for whether the local player may act, and whether a result
// is on screen.
void set_turn_cursor(bool may_act, bool result_shown);
// Selects cursor 0-3 through the active instance's cursor hook; other
// kinds change nothing.
void set_cursor_shape(int kind);
