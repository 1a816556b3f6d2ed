// The information panel of the object under the mouse.
#pragma once

#include "scene/scene_object.h"
#include "text/panel_layout.h"

// False, with nothing drawn, when the object has no name. The panel keeps
// clear of the message log and, where it can, of keep_clear (the object on
// screen, may be null); text/panel_layout.h says where it goes.
bool draw_info_panel(const GameObject& object, const PanelRect* keep_clear = nullptr);

// The layout of the panel drawn last (for tests and tools).
const InfoPanelLayout& last_info_panel_layout();
