// Arrangement patterns and the movement animations the rules request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/board.h"
#include "rules/combat.h"
#include "rules/setup.h"
#include "rules/special_cards.h"
#include "scene/arrange.h"
#include "tests/support/positions.h"

namespace {

// One expectation for arrange_region: the region, and for each of n pieces numbered 0 to n-1 put
// there in order, that piece's (x, y) offset from the region's target.
struct PatternCase {
    int region;  // 4 lies in the lower half (rows 0-3), 11 in the upper
    std::vector<std::pair<int, int>> offsets;
};

// Pairs for one to five pieces, region 4 then region 11. The upper layouts are not mirror images
// of the lower ones; with three pieces, for example, piece 0 sits at (0, -17) in region 4 but at
// (38, -17) in region 11.
const PatternCase PATTERNS[] = {
    {4, {{0, 0}}},
    {11, {{0, 0}}},
    {4, {{19, -17}, {-19, 17}}},
    {11, {{19, -17}, {-19, 17}}},
    {4, {{0, -17}, {-38, 17}, {38, 19}}},
    {11, {{38, -17}, {-38, -19}, {0, 17}}},
    {4, {{38, -19}, {-38, -17}, {-53, 17}, {53, 17}}},
    {11, {{53, -17}, {-53, -17}, {-38, 19}, {38, 17}}},
    {4, {{38, -19}, {-38, -17}, {-76, 17}, {0, 19}, {76, 17}}},
    {11, {{76, -17}, {0, -19}, {-76, -17}, {-38, 19}, {38, 17}}},
};

TEST_F(BoardPosition, ArrangeRegionPatterns) {
    for (const PatternCase& c : PATTERNS) {
        clear_position(g);
        const int n = static_cast<int>(c.offsets.size());
        // One piece per call in index order, so piece i is the i-th occupant, matching offsets[i].
        for (int i = 0; i < n; ++i) put_pieces(g, c.region, {i});
        // With animate false the targets are set directly, which is why each key_count must stay 0
        // below.
        arrange_region(g, s, c.region, false);
        const GameObject& r = s.regions[c.region];
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE("region " + std::to_string(c.region) + ", " + std::to_string(n) + " pieces, #" +
                         std::to_string(i));
            EXPECT_DOUBLE_EQ(s.pieces[i].target.x, r.target.x + c.offsets[i].first);
            EXPECT_DOUBLE_EQ(s.pieces[i].target.y, r.target.y + c.offsets[i].second);
            EXPECT_EQ(s.pieces[i].key_count, 0) << "no keyframe without animate";
        }
    }
}

TEST_F(BoardPosition, ArrangeAnimatedPushesOneKeyframePerOccupant) {
    put_pieces(g, 10, {0, 1});
    s.pieces[2].target.x = 1234;  // not in the region: untouched
    // Both occupants of region 10 get exactly one keyframe of 0.2 s. Piece 2 is not in the region,
    // so its hand-set x must survive.
    arrange_region(g, s, 10, true);
    EXPECT_EQ(s.pieces[0].key_count, 1);
    EXPECT_DOUBLE_EQ(s.pieces[0].target.time, 0.2);
    EXPECT_EQ(s.pieces[2].key_count, 0);
    EXPECT_DOUBLE_EQ(s.pieces[2].target.x, 1234);
}

// An own move takes the mover 0.4 s; the opponent sees the target stack
// gather in 0.4 s, the mover turn face down, and the stack fan out in 0.2 s.
TEST_F(BoardPosition, MoveToRegionLooksDifferentForOwnerAndOpponent) {
    // The same move, piece 0 from region 13 into region 10 at slot 0 where piece 1 already stands,
    // is checked once from each side's view.
    for (int viewer : {0, 1}) {
        SCOPED_TRACE("seen by side " + std::to_string(viewer));
        play_as(viewer);
        clear_position(g);
        put_pieces(g, 13, {0});
        put_pieces(g, 10, {1});
        move_to_region(g, 0, 10, 0);
        const GameObject& mover = s.pieces[0];
        const GameObject& other = s.pieces[1];
        // Slot 0 was asked for, so the mover stands in front of piece 1.
        EXPECT_EQ(g.regions[10].occupants[0], 0);
        EXPECT_EQ(g.pieces[0].place, 10);
        if (viewer == 0) {
            EXPECT_DOUBLE_EQ(mover.target.time, 0.4);
            EXPECT_DOUBLE_EQ(other.target.time, 0.2);
            EXPECT_EQ(mover.target.flip, 0);
        } else {
            const GameObject& r = s.regions[10];
            // For the opponent, piece 1 gets a gather key and then the fan-out, ending at 0.4 +
            // 0.2 = 0.6 s. The mover's three keys reach the centre at 0.2 s, turn face down by 0.4
            // s and end at 0.6 s.
            ASSERT_EQ(other.key_count, 2);
            EXPECT_DOUBLE_EQ(other.keys[1].time, 0.4);
            EXPECT_DOUBLE_EQ(other.keys[1].x, r.target.x) << "the stack gathers at the centre";
            ASSERT_EQ(mover.key_count, 3);
            EXPECT_DOUBLE_EQ(mover.keys[1].time, 0.2) << "the mover reaches the centre in 0.2 s";
            EXPECT_DOUBLE_EQ(mover.keys[2].time, 0.4);
            EXPECT_EQ(mover.keys[2].flip, 180) << "then turns face down";
            EXPECT_DOUBLE_EQ(mover.target.time, 0.6);
            EXPECT_DOUBLE_EQ(other.target.time, 0.6);
        }
    }
}

TEST_F(BoardPosition, MoveToEnemyRegionWaitsAtTheEdgeOrEngages) {
    // One enemy: engaged at once, standing off the defender on its own side.
    put_pieces(g, 10, {2});
    put_pieces(g, 7, {12});
    move_to_region(g, 2, 7, 0);
    EXPECT_EQ(g.pieces[2].opponent, 12);
    EXPECT_DOUBLE_EQ(s.pieces[2].target.y, s.pieces[12].target.y + 1.27 * 40);
    EXPECT_EQ(s.pieces[12].target.z, LIFT_Z);

    // Two enemies: it waits at the near edge (side 0 comes from larger y).
    clear_position(g);
    put_pieces(g, 13, {2});
    put_pieces(g, 11, {12, 13});
    move_to_region(g, 2, 11, 0);
    const Region& r = g.regions[11];
    EXPECT_EQ(g.pieces[2].opponent, -1);
    EXPECT_EQ(r.occupants[2], 2) << "appended behind the enemies, whatever the slot";
    // The waiting piece stands 35 beyond the region's centre in y, toward larger y.
    EXPECT_DOUBLE_EQ(s.pieces[2].target.y, s.regions[11].target.y + 35);
}

TEST_F(BoardPosition, TakePieceWaitsLongerForAnOwnPiece) {
    struct Case {
        int piece;
        double first_wait;
    } cases[] = {{0, 0.9}, {9, 0.44}};
    for (const Case& c : cases) {
        clear_position(g);
        put_pieces(g, 10, {0});
        put_pieces(g, 11, {9});
        take_piece(g, c.piece, false);
        const GameObject& p = s.pieces[c.piece];
        EXPECT_EQ(g.pieces[c.piece].place, -1);
        EXPECT_EQ(g.regions[c.piece == 0 ? 10 : 11].count, 0);
        EXPECT_EQ(p.target.marker, 1);
        ASSERT_EQ(p.key_count, 2);
        EXPECT_DOUBLE_EQ(p.keys[1].time, c.first_wait) << "strokes start after the wait";
        EXPECT_DOUBLE_EQ(p.target.time, c.first_wait + 0.15);
        EXPECT_EQ(p.keys[1].marker, 0);
    }
    // Already off the board: nothing at all.
    take_piece(g, 9, false);
    EXPECT_EQ(s.pieces[9].key_count, 2);
}

TEST_F(BoardPosition, RotateStackShufflesTheOpponentsStackOnceAndThenOnlyReorders) {
    play_as(0);
    put_pieces(g, 10, {0, 1, 2});
    put_pieces(g, 3, {9, 10, 11});

    // The stack [0, 1, 2] becomes [1, 2, 0]: slot 0 holds 1 and slot 2 holds 0, each piece gets
    // one keyframe, and the region is not marked opened.
    rotate_stack(g, 10);  // own region: only re-arranged
    EXPECT_EQ(g.regions[10].occupants[0], 1);
    EXPECT_EQ(g.regions[10].occupants[2], 0);
    EXPECT_EQ(s.pieces[0].key_count, 1);
    EXPECT_FALSE(s.opened[10]);

    // [9, 10, 11] becomes [10, 11, 9]. On this first rotation piece 9 collects four keyframes
    // ending at 0.75 s, and region 3 is marked opened.
    rotate_stack(g, 3);  // the opponent's: collapses and fans out twice, 0.75 s
    EXPECT_EQ(g.regions[3].occupants[0], 10);
    EXPECT_EQ(s.pieces[9].key_count, 4);
    EXPECT_DOUBLE_EQ(s.pieces[9].target.time, 0.75);
    EXPECT_TRUE(s.opened[3]);

    // [10, 11, 9] becomes [11, 9, 10]; piece 9 still has its four keyframes, so nothing was
    // appended.
    rotate_stack(g, 3);  // opened: new places without a keyframe
    EXPECT_EQ(g.regions[3].occupants[0], 11);
    EXPECT_EQ(s.pieces[9].key_count, 4);

    rotate_stack(g, 5);  // empty: nothing
    EXPECT_EQ(g.regions[5].count, 0);
}

TEST_F(BoardPosition, LowerPieceOnlyWhenLiftedAndRetargetsARunningMove) {
    put_pieces(g, 10, {0, 1, 2});
    lower_piece(s, 0);
    EXPECT_EQ(s.pieces[0].key_count, 0) << "at rest on the board: nothing appended";

    lift_piece(s, 1);
    // Clearing the keys stands for a lift that has finished playing, so piece 1 is lifted and at
    // rest.
    s.pieces[1].key_count = 0;  // the lift has played
    lower_piece(s, 1);
    EXPECT_EQ(s.pieces[1].key_count, 1);
    EXPECT_EQ(s.pieces[1].target.z, 0);

    // Piece 2 is lowered while its lift keyframe is still queued; the running move is replaced by
    // a single keyframe that ends at z 0.
    lift_piece(s, 2);  // still rising
    lower_piece(s, 2);
    EXPECT_EQ(s.pieces[2].key_count, 1);
    EXPECT_EQ(s.pieces[2].target.z, 0);
}

TEST_F(BoardPosition, ShowCardPlayedStartsFromHome) {
    CardLook& c = s.cards[3];
    // The card's target is moved away first, to check that the first keyframe starts from home_x
    // and home_y and not from where the card was left.
    set_target_xy(c, 777, 888);  // left somewhere else
    show_card_played(s, 3);
    ASSERT_EQ(c.key_count, 1);
    EXPECT_DOUBLE_EQ(c.keys[0].x, c.home_x);
    EXPECT_DOUBLE_EQ(c.keys[0].y, c.home_y);
    EXPECT_DOUBLE_EQ(c.target.x, c.played_x);
    EXPECT_DOUBLE_EQ(c.target.scale, 1.2);
    EXPECT_EQ(c.target.z, -45);
}

TEST_F(BoardPosition, SpendCardFadesSpecialCardsAndStrikesFightCards) {
    // The two cards are handled differently: card 20 fades to brightness 0 over two keyframes,
    // while card 4 keeps brightness 1 and gets the strike marker. Both are marked used in the
    // record.
    spend_card(g, 20);
    spend_card(g, 4);
    EXPECT_TRUE(g.cards[20].used);
    EXPECT_EQ(s.cards[20].target.brightness, 0);
    EXPECT_EQ(s.cards[20].key_count, 2);
    EXPECT_TRUE(g.cards[4].used);
    EXPECT_EQ(s.cards[4].target.marker, 1);
    EXPECT_EQ(s.cards[4].target.brightness, 1);
    // The record gives a card back (a rule action); the scene unmarks it.
    g.cards[4].used = 0;
    restore_card(s, 4);
    EXPECT_EQ(s.cards[4].target.marker, 0);
}

TEST_F(BoardPosition, OccupantListsNeverOverrun) {
    // After five pieces the count equals MAX_OCCUPANTS, so inserting a sixth fails and leaves
    // piece 0 in front.
    put_pieces(g, 15, {0, 1, 2, 3, 4});
    EXPECT_FALSE(insert_occupant(g.regions[15], 5, 0));
    EXPECT_EQ(g.regions[15].count, MAX_OCCUPANTS);
    EXPECT_EQ(g.regions[15].occupants[0], 0);

    // Removing piece 2 closes the gap, turning [0, 1, 2, 3, 4] into [0, 1, 3, 4]. Slot 99 is past
    // the end, so piece 8 is appended at slot 4.
    EXPECT_TRUE(remove_occupant(g.regions[15], 2));
    const int expected[] = {0, 1, 3, 4};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g.regions[15].occupants[i], expected[i]);
    EXPECT_TRUE(insert_occupant(g.regions[15], 8, 99)) << "a slot past the end appends";
    EXPECT_EQ(g.regions[15].occupants[4], 8);
}

TEST_F(BoardPosition, DeployPieceFromTheLineupAndBetweenRegions) {
    g.phase = PHASE_DEPLOYMENT;
    g.to_deploy[1] = 9;
    s.pieces[10].target.brightness = 0;  // the lineup as the opponent sees it
    // Pieces 9 and 10 both go to region 1 at slot 0, so 10 ends up in front. Moving 10 on to
    // region 2 at slot 1 leaves only 9 in region 1, and 10 becomes region 2's first occupant at
    // slot 0.
    deploy_piece(g, 9, 1, 0);
    deploy_piece(g, 10, 1, 0);
    EXPECT_EQ(g.regions[1].occupants[0], 10);
    deploy_piece(g, 10, 2, 1);
    EXPECT_EQ(g.regions[1].count, 1);
    EXPECT_EQ(g.regions[2].occupants[0], 10);
    EXPECT_EQ(g.pieces[10].place, 2);
    EXPECT_EQ(s.pieces[10].target.brightness, 1);
    EXPECT_EQ(occupancy_problems(g), "");
    // slot_in_region gives 0 both for piece 9, the front of region 1, and for piece 11, which was
    // never deployed.
    EXPECT_EQ(slot_in_region(g, 9), 0);
    EXPECT_EQ(slot_in_region(g, 11), 0) << "off the board";
}

// Piece 16 comes back (card 21) in front of the stack of region 11, and
// the scene shows it there at once, struck mark gone.
TEST_F(BoardPosition, RecallPutsThePieceFirstAndShowsItAtOnce) {
    put_pieces(g, 11, {12});
    put_pieces(g, 0, {9});
    put_pieces(g, 15, {1});
    // Side 1 is made the current side before card 21's playability is asserted.
    g.current_side = 1;
    ASSERT_TRUE(can_play_special_card(g, 21));
    play_special_card(g, 21);
    EXPECT_EQ(g.regions[11].occupants[0], 16);
    EXPECT_EQ(g.regions[11].occupants[1], 12);
    EXPECT_EQ(g.pieces[16].place, 11);
    EXPECT_EQ(occupancy_problems(g), "");

    // The scene is put in a struck piece's state (hidden, marked, roster dimmed), so recall_piece
    // must undo each part: visible, no keyframes, marker cleared, at the region's x, roster
    // bright.
    s.pieces[16].visible = 0;
    s.pieces[16].target.marker = 1;
    s.roster[16].target.brightness = 0;
    recall_piece(s, 16, 11);
    EXPECT_TRUE(s.pieces[16].visible);
    EXPECT_EQ(s.pieces[16].key_count, 0);
    EXPECT_EQ(s.pieces[16].target.marker, 0);
    EXPECT_DOUBLE_EQ(s.pieces[16].target.x, s.regions[11].target.x);
    EXPECT_EQ(s.roster[16].target.brightness, 1);
}

TEST_F(BoardPosition, RevealRegionTurnsForTheScoutAndSpinsForTheOwner) {
    put_pieces(g, 3, {9, 10});
    s.pieces[9].target.flip = 180;
    play_as(0);  // the scout's view
    // From side 0's view the face-down piece 9 turns face up without any spin.
    reveal_region(g, s, 3, 0);
    EXPECT_EQ(s.pieces[9].target.flip, 0);
    EXPECT_EQ(s.pieces[9].target.spin, 0);

    clear_position(g);
    put_pieces(g, 3, {9, 10});
    play_as(1);  // the owner's view: one full turn, a tilt left as a sign
    reveal_region(g, s, 3, 1);
    // The first key at flip 360 makes one full turn back to flip 0, leaving spin 15 at the end of
    // 0.6 s.
    EXPECT_EQ(s.pieces[9].keys[0].flip, 360);
    EXPECT_EQ(s.pieces[9].target.flip, 0);
    EXPECT_EQ(s.pieces[9].target.spin, 15);
    EXPECT_DOUBLE_EQ(s.pieces[9].target.time, 0.6);
}

}  // namespace
