// Drawing of what app/board_marks.h decides: the regions a held piece may
// enter (and the one under the mouse), the peer's last moved piece and
// where it came from.
#pragma once

#include "app/board_marks.h"
#include "scene/scene_state.h"

// On the board, under the pieces: call after the regions.
void draw_region_marks(const Scene& g, const BoardMarks& marks);
// Around the peer's moved piece: call after the pieces.
void draw_moved_piece_mark(const Scene& g, const BoardMarks& marks);
