// The information panel of the object under the mouse.
#pragma once

#include "scene/scene_object.h"

// False, with nothing drawn, when the object has no name.
bool draw_info_panel(const GameObject& object);
