// Drawing of one frame and of one scene object.
#pragma once

#include "rules/game_state.h"

extern int view_rotation;  // 180 for side 0's view, 0 for side 1's

void render_frame(int side);
void draw_scene_object(SceneObject& obj);
void draw_board_background();
void draw_screen_flash(GameObject& obj);
void draw_game_objects(GameState& g);
void draw_buttons(GameState& g);
void draw_hover_panel(GameState& g);
