// What the board marks: the regions a held piece may enter are exactly
// those where a click takes it (found by clicking on a scratch copy), the
// region under the mouse tells whether the piece may go there, and the
// peer's last move stays marked on the other screen until that player acts.
#include <gtest/gtest.h>

#include <string>

#include "app/board_marks.h"
#include "tests/support/lockstep_fixture.h"

namespace {

bool sends(const Lines& lines, char letter) {
    for (const std::string& l : lines)
        if (!l.empty() && l[0] == letter) return true;
    return false;
}

}  // namespace

class MarksFixture : public LockstepTest {
protected:
    // For every own piece of side that can be picked up: the marks while it is
    // held equal the regions where a click with it held sends the action
    // `letter` (a move or a deployment).
    void expect_marks_where_clicks_act(int side, char letter) {
        Instance& inst = on(side);
        int held = 0;
        for (int p = 0; p < PIECE_COUNT; ++p) {
            if (inst.game.pieces[p].side != side) continue;
            two.begin_trials(inst);
            bool expected[REGION_COUNT];
            for (int r = 0; r < REGION_COUNT; ++r) {
                expected[r] = sends(two.trial_after_selecting(p, Click::region(r, 0)), letter) ||
                              sends(two.trial_after_selecting(p, Click::region(r, 1)), letter);
            }
            press(side, Click::piece(p));
            if (inst.selected_piece != p) continue;  // not one to pick up now
            ++held;
            const BoardMarks m = board_marks(inst);
            for (int r = 0; r < REGION_COUNT; ++r)
                EXPECT_EQ(expected[r], m.region[r] == MARK_MAY_ENTER) << "piece " << p << ", region " << r;
            inst.selected_piece = -1;  // held no more (the pose does not matter here)
        }
        EXPECT_GT(held, 0) << "no piece of side " << side << " could be picked up";
    }
};

TEST_F(MarksFixture, WhileDeployingTheMarkedRegionsAreWhereAClickPutsThePiece) {
    two.start();
    two.choose_tokens(0, 1);
    ASSERT_EQ(PHASE_DEPLOYMENT, game(0).phase);
    for (int side = 0; side < 2; ++side) expect_marks_where_clicks_act(side, 'W');
}

TEST_F(MarksFixture, InTheTurnTheMarkedRegionsAreWhereAClickMovesThePiece) {
    start_game_by_clicks();
    ASSERT_EQ(PHASE_TURN, game(0).phase);
    expect_marks_where_clicks_act(0, 'M');
    // Not this player's turn: nothing is held, nothing marked.
    const BoardMarks m = board_marks(on(1));
    for (int r = 0; r < REGION_COUNT; ++r) EXPECT_EQ(MARK_NONE, m.region[r]) << r;
}

TEST_F(MarksFixture, TheRegionUnderTheMouseSaysWhetherTheHeldPieceMayGoThere) {
    start_game_by_clicks();
    Instance& inst = on(0);
    // A piece with a region to go to and one where it may not go.
    int piece = -1, open = -1, closed = -1;
    for (int p = 0; p < SIDE_PIECES && piece < 0; ++p) {
        press(0, Click::piece(p));
        if (inst.selected_piece != p) continue;
        const BoardMarks m = board_marks(inst);
        open = closed = -1;
        for (int r = 0; r < REGION_COUNT; ++r) (m.region[r] == MARK_MAY_ENTER ? open : closed) = r;
        if (open >= 0 && closed >= 0) piece = p;
        else inst.selected_piece = -1;
    }
    ASSERT_GE(piece, 0);
    struct Case {
        int kind, index;
        int region;
        uint8_t mark;
    } cases[] = {
        {1, open, open, MARK_MAY_ENTER_HOVER},
        {1, closed, closed, MARK_MAY_NOT_ENTER_HOVER},
        {2, 3, open, MARK_MAY_ENTER},  // a card under the mouse: no region
    };
    for (const Case& c : cases) {
        inst.scene().hover_kind = c.kind;
        inst.scene().hover_index = c.index;
        const BoardMarks m = board_marks(inst);
        EXPECT_EQ(c.mark, m.region[c.region]) << "hover " << c.kind << " " << c.index;
        int hovered = 0;
        for (int r = 0; r < REGION_COUNT; ++r)
            hovered += m.region[r] == MARK_MAY_ENTER_HOVER || m.region[r] == MARK_MAY_NOT_ENTER_HOVER;
        EXPECT_EQ(c.kind == 1 ? 1 : 0, hovered);
    }
    // Nothing held: the hover alone marks nothing.
    inst.selected_piece = -1;
    inst.scene().hover_kind = 1;
    inst.scene().hover_index = closed;
    const BoardMarks none = board_marks(inst);
    for (int r = 0; r < REGION_COUNT; ++r) EXPECT_EQ(MARK_NONE, none.region[r]) << r;
}

TEST_F(MarksFixture, ThePeersLastMoveIsMarkedUntilThisPlayerActs) {
    start_game_by_clicks();
    // Side 0 moves a piece into an empty region.
    int piece = -1, from = -1, to = -1;
    for (int p = 0; p < SIDE_PIECES && piece < 0; ++p) {
        two.begin_trials(on(0));
        for (int r = 0; r < REGION_COUNT && piece < 0; ++r) {
            if (game(0).regions[r].count != 0) continue;
            if (sends(two.trial_after_selecting(p, Click::region(r)), 'M')) {
                piece = p;
                from = game(0).pieces[p].place;
                to = r;
            }
        }
    }
    ASSERT_GE(piece, 0);
    act(0, piece, Click::region(to));
    ASSERT_EQ(to, game(1).pieces[piece].place);

    const BoardMarks seen = board_marks(on(1));
    EXPECT_EQ(piece, seen.moved_piece);
    EXPECT_EQ(from, seen.moved_from);
    EXPECT_EQ(-1, board_marks(on(0)).moved_piece) << "the mover's own screen marks nothing";

    // Picking a piece up sends nothing: the mark stays.
    int own = -1;
    for (int p = SIDE_PIECES; p < PIECE_COUNT && own < 0; ++p) {
        press(1, Click::piece(p));
        if (on(1).selected_piece == p) own = p;
    }
    ASSERT_GE(own, 0);
    EXPECT_EQ(piece, board_marks(on(1)).moved_piece);
    // Side 1's move: its mark goes, side 0 now sees side 1's move.
    int dest = -1;
    two.begin_trials(on(1));
    on(1).selected_piece = -1;  // the trials pick it up themselves
    for (int r = 0; r < REGION_COUNT && dest < 0; ++r)
        if (sends(two.trial_after_selecting(own, Click::region(r)), 'M')) dest = r;
    ASSERT_GE(dest, 0);
    act(1, own, Click::region(dest));
    EXPECT_EQ(-1, board_marks(on(1)).moved_piece);
    EXPECT_EQ(own, board_marks(on(0)).moved_piece);
}
