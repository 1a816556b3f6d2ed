#include "app/board_marks.h"

#include "app/instance.h"
#include "scene/scene_state.h"
#include "rules/board.h"

namespace {

bool valid_piece(int p) { return p >= 0 && p < PIECE_COUNT; }
bool valid_region(int r) { return r >= 0 && r < REGION_COUNT; }

// Whether a click on region r would take the held piece there now, by the
// test the click handler asks in this phase; false when no piece may be
// moved by the local player.
bool may_enter(const Instance& inst, int piece, int r) {
    const GameState& g = inst.game;
    if (g.phase == PHASE_DEPLOYMENT) return g.side_done[inst.local_side] == 0 && can_deploy_to(g, piece, r);
    if (g.phase == PHASE_TURN) return g.current_side == inst.local_side && can_move_to(g, piece, r);
    return false;
}

bool holding_piece(const Instance& inst) {
    const GameState& g = inst.game;
    const int p = inst.selected_piece;
    if (!valid_piece(p) || g.pieces[p].side != inst.local_side) return false;
    if (g.phase == PHASE_DEPLOYMENT) return g.side_done[inst.local_side] == 0;
    return g.phase == PHASE_TURN && g.current_side == inst.local_side && g.pieces[p].place != -1;
}

// The region a click at the mouse would try: the hovered region, or the
// region of a hovered enemy piece (a click on it is a move into its region).
int region_under_mouse(const Instance& inst) {
    const GameState& g = inst.game;
    const Scene& s = inst.scene();
    const int i = s.hover_index;
    if (s.hover_kind == 1 && valid_region(i)) return i;
    if (s.hover_kind == 0 && valid_piece(i) && g.pieces[i].side != inst.local_side) {
        const int r = g.pieces[i].place;
        return valid_region(r) ? r : -1;
    }
    return -1;
}

}  // namespace

BoardMarks board_marks(const Instance& inst) {
    BoardMarks m{};
    m.moved_piece = -1;
    m.moved_from = -1;
    const GameState& g = inst.game;
    if (holding_piece(inst)) {
        const int piece = inst.selected_piece;
        for (int r = 0; r < REGION_COUNT; ++r)
            if (may_enter(inst, piece, r)) m.region[r] = MARK_MAY_ENTER;
        const int under = region_under_mouse(inst);
        if (under >= 0)
            m.region[under] = m.region[under] == MARK_MAY_ENTER ? MARK_MAY_ENTER_HOVER : MARK_MAY_NOT_ENTER_HOVER;
    }
    // Shown while the piece still stands where the peer put it (an undo or
    // a fight since may have taken it away).
    const int moved = inst.peer_moved_piece;
    if (valid_piece(moved) && g.phase != PHASE_FIRST_PLAYER && g.pieces[moved].place == inst.peer_moved_to &&
        valid_region(inst.peer_moved_to)) {
        m.moved_piece = moved;
        m.moved_from = valid_region(inst.peer_moved_from) ? inst.peer_moved_from : -1;
    }
    return m;
}

PiecePlaces piece_places(const GameState& g) {
    PiecePlaces p{};
    for (int i = 0; i < PIECE_COUNT; ++i) p.place[i] = g.pieces[i].place;
    return p;
}

void note_peer_move(Instance& inst, const PiecePlaces& before) {
    const GameState& g = inst.game;
    for (int i = 0; i < PIECE_COUNT; ++i) {
        const int now = g.pieces[i].place;
        if (g.pieces[i].side != inst.remote_side || now == before.place[i] || !valid_region(now)) continue;
        inst.peer_moved_piece = i;
        inst.peer_moved_from = before.place[i];
        inst.peer_moved_to = now;
        return;
    }
}

void clear_peer_move(Instance& inst) {
    inst.peer_moved_piece = -1;
    inst.peer_moved_from = -1;
    inst.peer_moved_to = -1;
}
