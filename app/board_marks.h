// What the board marks for the local player: while a piece is held, every
// region it may enter (asked of the same legality tests the click handler
// uses, so a marked region is one a click there would take the piece to),
// and the region under the mouse told apart by whether the piece may go
// there; and the peer's last move or deployment (the piece and where it
// came from) until the local player's next action.
//
// Shared core, no window: the frame draws what board_marks decides.
#pragma once

#include <cstdint>

#include "rules/game_state.h"

struct Instance;

enum RegionMark : uint8_t {
    MARK_NONE,
    MARK_MAY_ENTER,          // the held piece may go there
    MARK_MAY_ENTER_HOVER,    // under the mouse, and the held piece may go there
    MARK_MAY_NOT_ENTER_HOVER,// under the mouse, and the held piece may not go there
};

struct BoardMarks {
    uint8_t region[REGION_COUNT];  // RegionMark
    int moved_piece;               // the peer's last moved or deployed piece, -1 none
    int moved_from;                // where it stood, -1 off the board or none
};

BoardMarks board_marks(const Instance& inst);

// Where each piece stands, to tell afterwards which piece an action moved.
struct PiecePlaces {
    int place[PIECE_COUNT];
};
PiecePlaces piece_places(const GameState& g);

// After an action of the peer: a piece of the peer's side that now stands
// in another region than before is marked as its last move (with the
// first such piece when several moved); an action that moved none keeps
// the mark.
void note_peer_move(Instance& inst, const PiecePlaces& before);
// The local player acted: the mark goes.
void clear_peer_move(Instance& inst);
