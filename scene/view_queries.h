// What lies under the mouse, hover, draw order, running animations and the
// board-centre helpers.
//
// Per-instance scene, no window: pure arithmetic over the screen rectangles
// of the last frame; drawing itself is done by the frame code.
#pragma once

#include "rules/game_state.h"
#include "scene/scene_state.h"

int pick_piece(const Scene& s, int x, int y);
int pick_board_piece(const GameState& g, const Scene& s, int x, int y);
int pick_roster_entry(const Scene& s, int x, int y);
int pick_card(const Scene& s, int x, int y);
int pick_combat_card(const Scene& s, int x, int y);
int pick_special_card(const Scene& s, int x, int y);
int pick_button(const Scene& s, int x, int y);
// half (optional) receives which half of the region is under the mouse.
int pick_region(const Scene& s, int x, int y, int* half);

bool update_hover(const GameState& g, Scene& s, int x, int y);
// Whether the piece's rest pose shows its front (a flip of a whole number
// of turns). The facts of the record (piece_shown_to) say what each screen
// must show; this reads what it does show, for the checks that compare.
bool scene_shows_front(const GameObject& p);
bool animations_pending(const Scene& s);
// The redraw test: like animations_pending, but only objects that the frame
// shows count (visible ones; in the first-player choice only the buttons).
// Hidden objects keep their queues until they are shown again, so counting
// them would draw frames on every idle pass for the whole game.
bool visible_animations_pending(const GameState& g, const Scene& s);

int board_centre_x(const Scene& s);
int board_centre_y(const Scene& s);
void mirror_point(const Scene& s, double& x, double& y);
int board_extent(const Scene& s);

// Re-sorts the kept draw order of the pieces by current y for the view of
// local_side (insertion sort; swaps only on strict order).
void sort_draw_order(const Scene& s, int order[PIECE_COUNT], int local_side);
