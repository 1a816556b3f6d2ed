// Drawing of one frame and of one scene object.
#pragma once

#include "rules/game_state.h"
#include "scene/scene_state.h"

extern int view_rotation;  // 180 for side 0's view, 0 for side 1's

// The whole frame for side's point of view (the game and the log of the
// active instance); does not swap buffers. A window too small for the
// camera (see camera_usable) shows only the log panel, and no game object
// stays pickable.
void render_frame(int side);
// Draws obj in the current model-view frame with the bound texture and
// records drawn, screen_rect and depth. A game object's marker takes the
// colour of its side; a bare scene object's that of side 0.
void draw_scene_object(SceneObject& obj);
void draw_scene_object(GameObject& obj);
void draw_board_background();
void draw_screen_flash(GameObject& obj);
void draw_game_objects(const GameState& g, Scene& s);
void draw_buttons(Scene& s);
void draw_hover_panel(const GameState& g, const Scene& s, int side);
