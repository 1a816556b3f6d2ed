// Which object's information panel the frame shows for the hover.
//
// Shared core, no window.
#pragma once

#include "rules/game_state.h"
#include "scene/scene_state.h"
#include "text/panel_layout.h"

// The hovered piece, region or card; of the buttons, a shown token or
// undo-accept button, and a shown ready button not yet pressed. nullptr
// when no panel is shown.
const GameObject* hover_panel_object(const Scene& s);

// Where the hovered thing stands in the frame being drawn (its screen
// rectangle): the piece, or the roster entry standing for it when the
// record says that local_side does not see the piece's front; false when
// it was not drawn.
bool hovered_screen_rect(const GameState& g, const Scene& s, int local_side, PanelRect& rect);
