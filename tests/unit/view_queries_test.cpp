// What lies under the mouse, hover, running animations, draw order and the
// board-centre helpers.
#include <gtest/gtest.h>

#include <algorithm>

#include "scene/view_queries.h"
#include "tests/support/positions.h"

namespace {

// Fixture over BoardPosition that clears the drawn flag on every piece, roster entry, region, card
// and button, so each pick or hover below can only find what the test itself places with show_at.
class ViewQueries : public BoardPosition {
protected:
    ViewQueries() {
        // Nothing was drawn in the last frame.
        for (GameObject& p : s.pieces) p.drawn = 0;
        for (GameObject& r : s.roster) r.drawn = 0;
        for (GameObject& r : s.regions) r.drawn = 0;
        for (CardLook& c : s.cards) c.drawn = 0;
        for (ButtonLook& b : s.buttons) b.drawn = 0;
    }
};

// Pieces 3 and 7 both cover (60,60) at the same depth. Pieces go to the nearest, with ties to the
// higher index, so 7 wins. Cards return the first hit, so 3 wins. Lifting piece 3 to LIFT_Z makes
// it nearer, and a point outside both objects gives -1.
TEST_F(ViewQueries, OverlapTiesGoToTheLastScannedOrTheFirstHit) {
    show_at(s.pieces[3], 0, 100, 0, 100);
    show_at(s.pieces[7], 50, 150, 50, 150);
    show_at(s.cards[3], 0, 100, 0, 100);
    show_at(s.cards[7], 50, 150, 50, 150);
    EXPECT_EQ(pick_piece(s, 60, 60), 7) << "pieces: nearest, ties to the higher index";
    EXPECT_EQ(pick_card(s, 60, 60), 3) << "cards: first hit";
    show_at(s.pieces[3], 0, 100, 0, 100, LIFT_Z);
    EXPECT_EQ(pick_piece(s, 60, 60), 3) << "a lifted piece is nearer";
    EXPECT_EQ(pick_piece(s, 200, 200), -1);
}

// Pieces 2 and 12 share a spot and put_pieces puts only piece 2 on the board. The plain pick then
// ties to 12, while the board pick skips 12. Overlapping cards 13 and 20 give the lower index to
// the plain pick, and each filtered pick finds its own kind. Overlapping buttons return the first
// hit, 4.
TEST_F(ViewQueries, FilteredPicks) {
    show_at(s.pieces[2], 0, 100, 0, 100);
    show_at(s.pieces[12], 0, 100, 0, 100);
    put_pieces(g, 10, {2});
    EXPECT_EQ(pick_piece(s, 5, 5), 12);
    EXPECT_EQ(pick_board_piece(g, s, 5, 5), 2) << "piece 12 is off the board";

    show_at(s.cards[20], 0, 100, 0, 100);  // side 1's special card 9
    show_at(s.cards[13], 0, 100, 0, 100);  // side 1's fight card 2
    EXPECT_EQ(pick_card(s, 5, 5), 13);
    EXPECT_EQ(pick_combat_card(s, 5, 5), 13);
    EXPECT_EQ(pick_special_card(s, 5, 5), 20);

    show_at(s.buttons[4], 0, 10, 0, 10);
    show_at(s.buttons[5], 0, 10, 0, 10);
    EXPECT_EQ(pick_button(s, 5, 5), 4);
}

// Regions 6 and 7 span y 100..201 and the first hit, 6, is returned. The half written for the same
// point y=120 is 1 when playing as side 1 and 0 as side 0, so it depends on the viewing side. A
// null half pointer is accepted.
TEST_F(ViewQueries, PickRegionReportsTheHalf) {
    show_at(s.regions[6], 0, 100, 100, 201);
    show_at(s.regions[7], 0, 100, 100, 201);
    int half = -1;
    play_as(1);
    EXPECT_EQ(pick_region(s, 50, 120, &half), 6) << "first region hit";
    EXPECT_EQ(half, 1);
    play_as(0);
    EXPECT_EQ(pick_region(s, 50, 120, &half), 6);
    EXPECT_EQ(half, 0);
    EXPECT_EQ(pick_region(s, 50, 120, nullptr), 6) << "half is optional";
    EXPECT_EQ(pick_region(s, 500, 120, &half), -1);
}

// Hover kinds seen here are 0 for pieces and 1 for regions. Piece 12 is hidden from side 0 and so
// is skipped, yet its roster entry (index 12) still reports piece 12. update_hover returns true
// only when the hovered object changes.
TEST_F(ViewQueries, HoverSkipsPiecesNotSeenButNotTheirRosterEntries) {
    play_as(0);
    show_at(s.pieces[12], 0, 100, 0, 100);
    hide_from_opponent(g, 12);  // side 1's piece, its front not seen by side 0
    show_at(s.roster[12], 0, 100, 0, 100);
    s.roster[12].index = 12;
    show_at(s.regions[4], 0, 100, 0, 100);

    EXPECT_TRUE(update_hover(g, s, 10, 10));
    EXPECT_EQ(s.hover_kind, 0);
    EXPECT_EQ(s.hover_index, 12) << "through the roster entry";
    EXPECT_FALSE(update_hover(g, s, 11, 11)) << "same object: no change";

    // With brightness 0 the roster entry is skipped too, so hover falls through to region 4 below.
    s.roster[12].target.brightness = 0;  // a removed piece's faded entry
    EXPECT_TRUE(update_hover(g, s, 10, 10));
    EXPECT_EQ(s.hover_kind, 1);
    EXPECT_EQ(s.hover_index, 4);

    show_to_opponent(g, 12);  // shown to side 0, as in a fight
    update_hover(g, s, 10, 10);
    EXPECT_EQ(s.hover_kind, 0);
    EXPECT_EQ(s.hover_index, 12);
    hide_from_opponent(g, 12);
    play_as(1);  // its owner always sees it
    update_hover(g, s, 10, 10);
    EXPECT_EQ(s.hover_kind, 0);
    EXPECT_EQ(s.hover_index, 12);
}

// Kind 2 is cards, 3 is buttons and -1 is nothing. A face-down card (flip 180) is skipped, letting
// button 3 win; face up, the card is preferred over the button. Leaving every object clears both
// fields and counts as a change.
TEST_F(ViewQueries, HoverOrderCardsButtonsNothing) {
    show_at(s.cards[16], 0, 100, 0, 100);
    s.cards[16].target.flip = 180;  // face down: not hovered
    show_at(s.buttons[3], 0, 100, 0, 100);
    update_hover(g, s, 10, 10);
    EXPECT_EQ(s.hover_kind, 3);
    EXPECT_EQ(s.hover_index, 3);
    s.cards[16].target.flip = 0;
    update_hover(g, s, 10, 10);
    EXPECT_EQ(s.hover_kind, 2);
    EXPECT_EQ(s.hover_index, 16);
    EXPECT_TRUE(update_hover(g, s, 500, 500));
    EXPECT_EQ(s.hover_kind, -1);
    EXPECT_EQ(s.hover_index, -1);
}

TEST_F(ViewQueries, RegionsDoNotCountAsRunningAnimations) {
    // Buttons and the card back are hidden first so that nothing is pending before the keyframes
    // are pushed.
    for (ButtonLook& b : s.buttons) b.visible = 0;
    s.card_back.visible = 0;
    ASSERT_FALSE(animations_pending(s));
    push_keyframe(s.regions[3], 1.0);
    EXPECT_FALSE(animations_pending(s));
    EXPECT_FALSE(visible_animations_pending(g, s));
    push_keyframe(s.cards[2], 1.0);
    EXPECT_TRUE(animations_pending(s));
    EXPECT_TRUE(visible_animations_pending(g, s));
}

// Hidden objects keep their queues until shown again; the redraw test
// must not keep drawing frames for them.
TEST_F(ViewQueries, HiddenObjectsDoNotKeepTheFramesComing) {
    // Button 1 and roster entry 3 are hidden with keyframes still queued. animations_pending
    // counts them, but visible_animations_pending does not.
    for (ButtonLook& b : s.buttons) b.visible = 0;
    s.card_back.visible = 0;
    push_keyframe(s.buttons[1], 0.5);  // a token hidden while fading in
    push_keyframe(s.roster[3], 0.5);
    s.roster[3].visible = 0;
    EXPECT_TRUE(animations_pending(s));
    EXPECT_FALSE(visible_animations_pending(g, s));

    // The first-player choice draws only the buttons.
    g.phase = PHASE_FIRST_PLAYER;
    // In PHASE_FIRST_PLAYER a piece's keyframe does not count, while in PHASE_TURN it does.
    // Showing button 1 makes its queue count again in the first-player phase.
    push_keyframe(s.pieces[4], 0.5);
    EXPECT_FALSE(visible_animations_pending(g, s));
    g.phase = PHASE_TURN;
    EXPECT_TRUE(visible_animations_pending(g, s));
    g.phase = PHASE_FIRST_PLAYER;
    s.buttons[1].visible = 1;
    EXPECT_TRUE(visible_animations_pending(g, s));
}

TEST_F(ViewQueries, DrawOrderFarthestFirstAndStableForEqualDepth) {
    for (int side : {0, 1}) {
        int order[PIECE_COUNT];
        for (int i = 0; i < PIECE_COUNT; ++i) {
            order[i] = i;
            // The depths are (i*7)%5, so i=0..5 gives 0,2,4,1,3,0, with each value repeated many
            // times.
            s.pieces[i].current.y = (i * 7) % 5;  // many equal values
        }
        // Side 0 must come out with y ascending and side 1 with y descending. Sorting an already
        // sorted order again must leave it unchanged.
        sort_draw_order(s, order, side);
        for (int i = 1; i < PIECE_COUNT; ++i) {
            const double a = s.pieces[order[i - 1]].current.y;
            const double b = s.pieces[order[i]].current.y;
            if (side == 0) EXPECT_LE(a, b);
            else EXPECT_GE(a, b);
            // Equal depths keep their earlier order: no flicker between frames.
            if (a == b) {
                EXPECT_LT(order[i - 1], order[i]) << "side " << side;
            }
        }
        int again[PIECE_COUNT];
        std::copy(order, order + PIECE_COUNT, again);
        sort_draw_order(s, again, side);
        EXPECT_TRUE(std::equal(order, order + PIECE_COUNT, again)) << "a sorted list stays as it is";
    }
}

TEST_F(ViewQueries, BoardCentreAndMirror) {
    // The mirror reflects through the centre. x: 2*219 - 19.5 = 418.5, and y: 2*228 - 500 = -44.
    EXPECT_EQ(board_centre_x(s), 219);
    EXPECT_EQ(board_centre_y(s), 228);
    EXPECT_EQ(board_extent(s), 578);
    double x = 19.5, y = 500;
    mirror_point(s, x, y);
    EXPECT_DOUBLE_EQ(x, 418.5);
    EXPECT_DOUBLE_EQ(y, -44);
}

}  // namespace
