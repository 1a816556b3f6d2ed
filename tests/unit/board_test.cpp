// The board graph, the movement predicates and the move of a turn.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/trace.h"
#include "rules/board.h"
#include "scene/arrange.h"
#include "tests/support/positions.h"

namespace {

using Layout = std::vector<std::pair<int, std::vector<int>>>;  // region, pieces in list order

// Each piece goes in with its own put_pieces call, regions in layout order and pieces in list
// order, so the first piece listed for a region becomes its occupants[0].
void lay_out(GameState& g, const Layout& layout) {
    for (const auto& entry : layout)
        for (int piece : entry.second) put_pieces(g, entry.first, {piece});
}

// ---- the board --------------------------------------------------------

struct RegionRow {
    // Row and column give the scene position a region is expected to have; every link field holds
    // a region index, or -1 where there is no link.
    int region, row, column, capacity;
    int up_a, up_b, up_c, down_a, down_b, beside_a, beside_b;
};

// One row per region, 0 to 15 in index order. For example, region 4 (row 2) links up to 7 and 8,
// jumps up_c to 11, links down to 1 and 2 and beside to 3 and 5; rows 0 and 6 hold four pieces,
// row 3 holds one.
const RegionRow BOARD_TABLE[] = {
    {0, 0, 6, 4, 1, 2, -1, -1, -1, -1, -1},  {1, 1, 4, 2, 3, 4, -1, 0, -1, 2, -1},
    {2, 1, 8, 2, 4, 5, -1, 0, -1, 1, -1},    {3, 2, 2, 2, 6, 7, -1, 1, -1, 4, -1},
    {4, 2, 6, 2, 7, 8, 11, 1, 2, 3, 5},      {5, 2, 10, 2, 8, 9, -1, 2, -1, 4, -1},
    {6, 3, 0, 1, 10, -1, -1, 3, -1, -1, -1}, {7, 3, 4, 1, 10, 11, -1, 3, 4, -1, -1},
    {8, 3, 8, 1, 11, 12, -1, 4, 5, -1, -1},  {9, 3, 12, 1, 12, -1, -1, 5, -1, -1, -1},
    {10, 4, 2, 2, 13, -1, -1, 6, 7, 11, -1}, {11, 4, 6, 2, 13, 14, 10, 7, 8, 10, 12},
    {12, 4, 10, 2, 14, -1, 11, 8, 9, 11, -1}, {13, 5, 4, 2, 15, -1, -1, 10, 11, 14, -1},
    {14, 5, 8, 2, 15, -1, -1, 11, 12, 13, -1}, {15, 6, 6, 4, -1, -1, -1, 13, 14, -1, -1},
};

// The expected scene target is column * 146 * 0.25 across and row * 76 down, so region 4 (column
// 6, row 2) must sit at 219.0, 152.0. Row 3 alone gets the other colour.
TEST_F(BoardPosition, InitBoardBuildsTheLinkTableAndLayout) {
    for (const RegionRow& row : BOARD_TABLE) {
        SCOPED_TRACE("region " + std::to_string(row.region));
        const Region& r = g.regions[row.region];
        EXPECT_EQ(r.index, row.region);
        EXPECT_EQ(r.capacity, row.capacity);
        EXPECT_EQ(r.up_a, row.up_a);
        EXPECT_EQ(r.up_b, row.up_b);
        EXPECT_EQ(r.up_c, row.up_c);
        EXPECT_EQ(r.down_a, row.down_a);
        EXPECT_EQ(r.down_b, row.down_b);
        EXPECT_EQ(r.beside_a, row.beside_a);
        EXPECT_EQ(r.beside_b, row.beside_b);
        // Rows 0 to 3 count as the lower half, so the single-slot regions 6 to 9 belong to it.
        EXPECT_EQ(r.lower_half, row.row <= 3 ? 1 : 0);
        EXPECT_DOUBLE_EQ(s.regions[row.region].target.x, row.column * 146 * 0.25);
        EXPECT_DOUBLE_EQ(s.regions[row.region].target.y, row.row * 76.0);
        const bool middle_row = row.row == 3;
        EXPECT_DOUBLE_EQ(s.regions[row.region].colour[0], middle_row ? 0.1 : 0.3);
        EXPECT_DOUBLE_EQ(s.regions[row.region].colour[1], middle_row ? 0.6 : 0.7);
    }
}

// Every up_a/up_b step is some region's down step back, and beside is
// symmetric: only up_c has no way back.
TEST_F(BoardPosition, LinksAreMirroredExceptTheUpCJumps) {
    // up_c is left out on purpose: region 4 jumps to 11, but region 11 links down only to 7 and 8,
    // so no link leads back.
    for (int r = 0; r < REGION_COUNT; ++r) {
        const Region& from = g.regions[r];
        for (int up : {from.up_a, from.up_b}) {
            if (up < 0) continue;
            EXPECT_TRUE(g.regions[up].down_a == r || g.regions[up].down_b == r) << r << " -> " << up;
        }
        for (int down : {from.down_a, from.down_b}) {
            if (down < 0) continue;
            EXPECT_TRUE(g.regions[down].up_a == r || g.regions[down].up_b == r) << r << " -> " << down;
        }
        for (int side : {from.beside_a, from.beside_b}) {
            if (side < 0) continue;
            EXPECT_TRUE(g.regions[side].beside_a == r || g.regions[side].beside_b == r) << r << " ~ " << side;
        }
    }
}

// The sampled cases give side 1 its places in rows 0 to 2 and side 0 in rows 4 to 6; row 3, region
// -1 and side 2 get nothing.
TEST(DeploymentQuota, ZonesOfBothSides) {
    struct Case {
        int region, side, quota;
    } cases[] = {{0, 1, 4}, {1, 1, 1}, {5, 1, 1}, {6, 1, 0}, {15, 1, 0}, {15, 0, 4}, {10, 0, 1},
                 {14, 0, 1}, {9, 0, 0},  {0, 0, 0}, {-1, 0, 0}, {3, 2, 0}};
    // Summing every region catches a zone with too many or too few places even where no case names
    // it: each side's places must add up to exactly its number of pieces.
    int total[2] = {0, 0};
    for (const Case& c : cases) EXPECT_EQ(deployment_quota(c.region, c.side), c.quota) << c.region << "/" << c.side;
    for (int side = 0; side < 2; ++side)
        for (int r = 0; r < REGION_COUNT; ++r) total[side] += deployment_quota(r, side);
    EXPECT_EQ(total[0], SIDE_PIECES);
    EXPECT_EQ(total[1], SIDE_PIECES);
}

// ---- predicates -------------------------------------------------------

struct MoveCase {
    const char* what;
    Layout layout;
    int piece, region;
    bool legal;
};

// Each case starts from a cleared board. Side 0 moves along down links (piece 0 in 13 may enter 10
// or 11, never 15), side 1 along up links. Pieces 4, 5, 6 and 17 have extra attacks, each allowed
// only when an enemy is the target.
const MoveCase MOVE_CASES[] = {
    {"side 0 steps down", {{13, {0}}}, 0, 10, true},
    {"side 0 steps down, second link", {{13, {0}}}, 0, 11, true},
    {"side 0 never steps back up", {{13, {0}}}, 0, 15, false},
    {"side 0 has no sideways step", {{10, {0}}}, 0, 11, false},
    {"side 0 never uses up_c", {{11, {0}}}, 0, 10, false},
    {"side 1 steps up", {{0, {9}}}, 9, 2, true},
    {"side 1 jumps 4 -> 11", {{4, {12}}}, 12, 11, true},
    {"side 1 steps 11 -> 10", {{11, {12}}}, 12, 10, true},
    {"side 1 steps 12 -> 11", {{12, {12}}}, 12, 11, true},
    {"side 1 never 10 -> 11", {{10, {12}}}, 12, 11, false},
    {"side 1 never 11 -> 12", {{11, {12}}}, 12, 12, false},
    {"own full region refused", {{10, {0}}, {7, {1}}}, 0, 7, false},
    {"own region with room", {{13, {0}}, {10, {1}}}, 0, 10, true},
    {"enemy full region, no capacity test", {{10, {0}}, {7, {9}}}, 0, 7, true},
    {"region below 0", {{13, {0}}}, 0, -1, false},
    {"piece off the board", {}, 0, 10, false},
    {"piece 4 attacks beside", {{11, {4}}, {10, {13}}}, 4, 10, true},
    {"piece 4 not into an empty region beside", {{11, {4}}}, 4, 12, false},
    {"piece 4 not beside own", {{11, {4}}, {12, {2}}}, 4, 12, false},
    {"piece 5 attacks a lone enemy anywhere", {{15, {5}}, {2, {13}}}, 5, 2, true},
    {"piece 5 not two enemies", {{15, {5}}, {2, {13, 14}}}, 5, 2, false},
    {"piece 5 not an own lone piece", {{15, {5}}, {2, {0}}}, 5, 2, false},
    {"piece 6 runs down free regions", {{13, {6}}, {3, {13}}}, 6, 3, true},
    {"piece 6 blocked by a full own and an enemy region", {{13, {6}}, {10, {0, 1}}, {11, {14}}, {4, {13}}}, 6, 4,
     false},
    {"piece 6 needs an enemy target", {{13, {6}}}, 6, 3, false},
    {"piece 6 stops at a full region", {{13, {6}}, {10, {0, 1}}, {11, {2, 3}}, {6, {13}}}, 6, 6, false},
    {"piece 6 never uses up links", {{7, {6}}, {10, {13}}}, 6, 10, false},
    {"piece 17 attacks beside", {{11, {17}}, {10, {0}}}, 17, 10, true},
    {"piece 17 attacks one step back", {{11, {17}}, {8, {0}}}, 17, 8, true},
    {"piece 17 not back into an empty region", {{11, {17}}}, 17, 8, false},
    {"other side-1 pieces never step back", {{11, {16}}, {8, {0}}}, 16, 8, false},
};

// The board is cleared before each layout. Without that, pieces from the case before would stay
// put, and "piece off the board" would find piece 0 still standing.
TEST_F(BoardPosition, CanMoveTo) {
    for (const MoveCase& c : MOVE_CASES) {
        clear_position(g);
        lay_out(g, c.layout);
        EXPECT_EQ(can_move_to(g, c.piece, c.region), c.legal) << c.what;
    }
}

struct StepCase {
    const char* what;
    Layout layout;
    int piece, region;
    bool retreat, sideways;
};

// Retreat and sideways step are asked on the same layout. For example, piece 9 in region 4 may go
// back to 1 or 2 (its down links) or aside to 3 or 5, but only into an empty region or an own
// region with room, never into an enemy one.
const StepCase STEP_CASES[] = {
    {"side 1 back to an empty region", {{4, {9}}}, 9, 1, true, false},
    {"side 1 back, other link", {{4, {9}}}, 9, 2, true, false},
    {"side 1 back into a full own region", {{4, {9}}, {1, {10, 11}}}, 9, 1, false, false},
    {"side 1 back into an enemy region", {{4, {9}}, {1, {0}}}, 9, 1, false, false},
    {"forward is no retreat", {{4, {9}}}, 9, 7, false, false},
    {"side 0 back", {{10, {0}}}, 0, 13, true, false},
    {"side step to an empty region", {{4, {9}}}, 9, 3, false, true},
    {"side step into an enemy region", {{4, {9}}, {5, {0}}}, 9, 5, false, false},
    {"side step into a full own region", {{4, {9}}, {3, {10, 11}}}, 9, 3, false, false},
    {"side step into own region with room", {{4, {9}}, {3, {10}}}, 9, 3, false, true},
    {"missed click (region -1)", {{4, {9}}}, 9, -1, false, false},
};

TEST_F(BoardPosition, CanRetreatToAndCanStepSidewaysTo) {
    for (const StepCase& c : STEP_CASES) {
        clear_position(g);
        lay_out(g, c.layout);
        EXPECT_EQ(can_retreat_to(g, c.piece, c.region), c.retreat) << c.what;
        EXPECT_EQ(can_step_sideways_to(g, c.piece, c.region), c.sideways) << c.what;
    }
}

struct EscapeCase {
    const char* what;
    Layout layout;
    int piece;
    bool escape, retreat;
};

// The first case fails because region 6 has no beside links and its only way back, region 3, holds
// an enemy. The second fails because both sides of region 4 are full and both ways back hold
// enemies.
const EscapeCase ESCAPE_CASES[] = {
    {"row 3 has no neighbours; region 6 leads back to 3", {{6, {9}}, {3, {0}}}, 9, false, false},
    {"both sides full, both backs enemy", {{4, {9}}, {3, {10, 11}}, {5, {0}}, {1, {1}}, {2, {2}}}, 9, false, false},
    {"one side free", {{4, {9}}, {3, {10, 11}}}, 9, true, true},
    {"home region has no way back", {{0, {9}}}, 9, false, false},
    {"side 0 at home", {{15, {0}}}, 0, false, false},
};

TEST_F(BoardPosition, CanEscapeSidewaysAndHasRetreat) {
    for (const EscapeCase& c : ESCAPE_CASES) {
        clear_position(g);
        lay_out(g, c.layout);
        EXPECT_EQ(can_escape_sideways(g, c.piece), c.escape) << c.what;
        EXPECT_EQ(has_retreat(g, c.piece), c.retreat) << c.what;
    }
}

// Every case fills region 3 alone, in list order. The cases fit ownership by the first piece
// listed: piece 0 behind enemy 9 is in an enemy region, and with 9 and 10 ahead of it it faces
// several; piece 9 at the head is not. An empty region has owner -1.
TEST_F(BoardPosition, EnemyRegionQueries) {
    struct Case {
        std::vector<int> region_3;
        int piece;
        bool in_enemy, several;
    } cases[] = {
        {{9, 0}, 0, true, false},
        {{9, 10, 0}, 0, true, true},
        {{9, 10, 0}, 9, false, false},
        {{0, 1}, 1, false, false},
    };
    for (const Case& c : cases) {
        clear_position(g);
        for (int p : c.region_3) put_pieces(g, 3, {p});
        EXPECT_EQ(in_enemy_region(g, c.piece), c.in_enemy);
        EXPECT_EQ(faces_several_enemies(g, c.piece), c.several);
    }
    clear_position(g);
    EXPECT_FALSE(in_enemy_region(g, 0)) << "a piece off the board is nowhere";
    EXPECT_EQ(region_owner(g.regions[3]), -1);
}

// Before the deploy, already_there pieces of the deploying side are put in the target region. They
// start at 10 for side 1 and at 1 for side 0, so they never include the piece being deployed.
TEST_F(BoardPosition, CanDeployTo) {
    struct Case {
        int piece, region, already_there;
        bool legal;
    } cases[] = {
        {9, 0, 0, true},  {9, 5, 0, true},   {9, 6, 0, false}, {9, 15, 0, false}, {0, 10, 0, true},
        {0, 15, 0, true}, {0, 9, 0, false},  {0, 0, 0, false}, {9, -1, 0, false},
        {9, 1, 2, true},   // one over capacity is accepted: the ready rule waits for it to be put right
        {9, 1, 3, false},
    };
    for (const Case& c : cases) {
        clear_position(g);
        // Piece 9 into region 1 (capacity 2) is still accepted with 2 already there and refused
        // with 3.
        const int first = piece_side(c.piece) == 1 ? 10 : 1;
        for (int k = 0; k < c.already_there; ++k) put_pieces(g, c.region, {first + k});
        EXPECT_EQ(can_deploy_to(g, c.piece, c.region), c.legal) << c.piece << " -> " << c.region;
    }
}

// ---- the move of a turn -----------------------------------------------

// Piece 9 stands in region 0 in the move tests below: off the board it
// would end the game at once.
TEST_F(BoardPosition, MoveIntoEmptyRegionEndsTheTurn) {
    // Piece 9 is placed only to keep side 1 on the board. move_piece returns false here; in the
    // cases below it returns true only when a target has to be chosen.
    put_pieces(g, 0, {9});
    put_pieces(g, 13, {0});
    EXPECT_FALSE(move_piece(g, 0, 10, 0));
    EXPECT_EQ(g.pieces[0].place, 10);
    EXPECT_EQ(g.regions[13].count, 0);
    EXPECT_EQ(g.phase, PHASE_TURN);
    EXPECT_EQ(g.current_side, 1);
    // The snapshot for side 1 is taken after the move, so undoing on side 1's turn cannot take
    // back side 0's move.
    EXPECT_EQ(inst.snapshots[1].pieces[0].place, 10) << "side 1's undo point is after the move";
    EXPECT_EQ(occupancy_problems(g), "");
}

TEST_F(BoardPosition, MoveIntoOwnRegionTakesTheSlot) {
    // Slot 0 puts the mover ahead of piece 1. Slots 1 and 10 both put it after piece 1, so a slot
    // past the end appends.
    for (int slot : {0, 1, 10}) {
        clear_position(g);
        put_pieces(g, 0, {9});
        put_pieces(g, 13, {0});
        put_pieces(g, 10, {1});
        move_piece(g, 0, 10, slot);
        const int expected_first = slot == 0 ? 0 : 1;
        EXPECT_EQ(g.regions[10].occupants[0], expected_first) << "slot " << slot;
        EXPECT_EQ(g.regions[10].count, 2);
        EXPECT_EQ(g.current_side, 1);
        EXPECT_EQ(occupancy_problems(g), "");
    }
}

// With a single enemy in the region the fight is paired at once. The attacker goes after the
// defender in the list, and the turn stays with side 0 to choose cards.
TEST_F(BoardPosition, MoveOntoOneEnemyStartsTheFight) {
    put_pieces(g, 0, {9});
    put_pieces(g, 10, {2});
    put_pieces(g, 7, {12});
    EXPECT_FALSE(move_piece(g, 2, 7, 10));
    EXPECT_EQ(g.regions[7].occupants[0], 12) << "the enemy stays first: the region stays its own";
    EXPECT_EQ(g.regions[7].occupants[1], 2);
    EXPECT_EQ(g.pieces[2].opponent, 12);
    EXPECT_EQ(g.attacker, 2);
    EXPECT_EQ(g.defender, 12);
    EXPECT_EQ(g.phase, PHASE_CHOOSE_CARDS);
    EXPECT_EQ(g.current_side, 0);
}

// With two enemies, opponent stays -1 until a target is chosen. The attacker is appended as the
// third occupant, one over the region's capacity of 2.
TEST_F(BoardPosition, MoveOntoSeveralEnemiesAsksForATarget) {
    put_pieces(g, 0, {9});
    put_pieces(g, 13, {2});
    put_pieces(g, 11, {12, 13});
    EXPECT_TRUE(move_piece(g, 2, 11, 10));
    EXPECT_EQ(g.phase, PHASE_CHOOSE_TARGET);
    EXPECT_EQ(g.attacker, 2);
    EXPECT_EQ(g.battle_region, 11);
    EXPECT_EQ(g.pieces[2].opponent, -1);
    EXPECT_EQ(g.regions[11].count, 3);
    EXPECT_EQ(g.regions[11].occupants[2], 2);
}

struct JumpCase {
    const char* what;
    Layout layout;
    int phase;
    int intercept_piece;
    int current_side;
};

// Side 1's piece 12 jumps from 4 to 11.
const JumpCase JUMP_CASES[] = {
    {"guard in 7, piece 1 elsewhere: interception", {{0, {9}}, {4, {12}}, {7, {3}}, {15, {1}}, {11, {0}}}, PHASE_INTERCEPTION, 12,
     1},
    {"no guard in 7: straight to the fight", {{0, {9}}, {4, {12}}, {15, {1}}, {11, {0}}}, PHASE_CHOOSE_CARDS, -1, 1},
    {"guard but piece 1 removed: straight to the fight", {{0, {9}}, {4, {12}}, {7, {3}}, {11, {0}}}, PHASE_CHOOSE_CARDS, -1, 1},
    {"guard and an empty 11: the turn ends, the jumper stays marked", {{0, {9}}, {4, {12}}, {7, {1}}}, PHASE_TURN, 12, 0},
};

// Each case starts with side 1 to move and piece 12 jumping from 4 to 11. A guard in region 7
// leads to interception only while piece 1 is on the board and an enemy waits in 11. With 11
// empty, the turn passes to side 0 and intercept_piece keeps 12.
TEST_F(BoardPosition, JumpFrom4To11PastTheGuard) {
    for (const JumpCase& c : JUMP_CASES) {
        clear_position(g);
        g.current_side = 1;
        lay_out(g, c.layout);
        move_piece(g, 12, 11, 10);
        EXPECT_EQ(g.phase, c.phase) << c.what;
        EXPECT_EQ(g.intercept_piece, c.intercept_piece) << c.what;
        EXPECT_EQ(g.current_side, c.current_side) << c.what;
        if (c.phase == PHASE_INTERCEPTION) {
            EXPECT_EQ(g.attacker, 12) << c.what;
        }
    }
}

// The same position is built as seen by each side. Only side 0's screen turns the guard (spin 30),
// and each side sees the other's fighting piece flipped face down.
TEST_F(BoardPosition, InterceptionShowsTheGuardOnlyToSide0) {
    for (int side : {0, 1}) {
        play_as(side);
        clear_position(g);
        g.current_side = 1;
        lay_out(g, {{0, {9}}, {4, {12}}, {7, {3}}, {15, {1}}, {11, {0}}});
        move_piece(g, 12, 11, 10);
        ASSERT_EQ(g.phase, PHASE_INTERCEPTION);
        EXPECT_EQ(s.pieces[3].target.spin, side == 0 ? 30 : 0) << "side " << side;
        // The jumper and its opponent stay face down for whoever does not own them.
        EXPECT_EQ(s.pieces[12].target.flip, side == 0 ? 180 : 0);
        EXPECT_EQ(s.pieces[0].target.flip, side == 1 ? 180 : 0);
    }
}

// Side 0's piece 5 striking from 4 into 11 is no jump past its own guard.
TEST_F(BoardPosition, Side0Piece5From4To11IsAnOrdinaryAttack) {
    // Both the layout and the target match the jump case. The difference is that the mover belongs
    // to side 0, so the guard rule never fires and the move becomes a plain attack on piece 14.
    lay_out(g, {{0, {9}}, {4, {5}}, {7, {1}}, {11, {14}}});
    ASSERT_TRUE(can_move_to(g, 5, 11));
    move_piece(g, 5, 11, 10);
    EXPECT_EQ(g.intercept_piece, -1);
    EXPECT_NE(g.phase, PHASE_INTERCEPTION);
    EXPECT_EQ(g.attacker, 5);
    EXPECT_EQ(g.defender, 14);
}

TEST_F(BoardPosition, ContinuationFightsTheNextEnemyOrEndsTheTurn) {
    // The attacker won in region 11 and one enemy is left there.
    lay_out(g, {{0, {9}}, {11, {13, 2}}});
    // Here the mover already stands in region 11, so the move is taken as the continuation of a
    // won fight: the next enemy, 13, becomes its opponent.
    move_piece(g, 2, 11, 0);
    EXPECT_EQ(g.pieces[2].opponent, 13);
    EXPECT_EQ(g.phase, PHASE_CHOOSE_CARDS);

    // Nobody is left: the region is re-arranged and the turn ends.
    clear_position(g);
    // With no enemy left the turn ends and passes to side 1, and the winner stays in region 11.
    lay_out(g, {{0, {9}}, {11, {2}}});
    move_piece(g, 2, 11, 0);
    EXPECT_EQ(g.phase, PHASE_TURN);
    EXPECT_EQ(g.current_side, 1);
    EXPECT_EQ(g.pieces[2].place, 11);
}

// With region_card_pending set, a move without a fight spends card 20 and keeps the turn with the
// same side. The mover stays lifted, ready for the next move.
TEST_F(BoardPosition, SecondMoveCardKeepsTheSideOrGoesBackBeforeAFight) {
    // A move without a fight: the same side moves again, the mover stays lifted.
    g.current_side = 1;
    g.region_card_pending = 1;
    lay_out(g, {{1, {9}}, {15, {0}}});
    move_piece(g, 9, 3, 0);
    EXPECT_EQ(g.current_side, 1);
    EXPECT_EQ(g.region_card_pending, 0);
    EXPECT_TRUE(g.cards[20].used);
    EXPECT_EQ(s.pieces[9].target.z, LIFT_Z);

    // A move into a fight: the card goes back to the hand unspent.
    clear_position(g);
    g.current_side = 1;
    g.region_card_pending = 1;
    // Piece 10 moves from 1 to 3 onto enemy 2. Because a fight starts, the pending card is cleared
    // but card 20 stays unused.
    lay_out(g, {{1, {10}}, {3, {2}}, {15, {0}}, {5, {9}}});
    move_piece(g, 10, 3, 10);
    EXPECT_EQ(g.region_card_pending, 0);
    EXPECT_FALSE(g.cards[20].used);
    EXPECT_EQ(g.attacker, 10);
}

// Piece 0 claims region 13, but the list there holds only piece 1. Traces are switched on just
// around the move and stdout is captured to catch the report; then tracing is switched off again
// so later tests print nothing.
TEST_F(BoardPosition, PieceMissingFromItsListIsReportedAndTheListKept) {
    lay_out(g, {{0, {9}}, {13, {1}}, {10, {2}}});
    g.pieces[0].place = 13;  // says region 13, but the list does not hold it
    traces_enabled = true;
    testing::internal::CaptureStdout();
    move_piece(g, 0, 10, 0);
    const std::string out = testing::internal::GetCapturedStdout();
    traces_enabled = false;
    EXPECT_NE(out.find("Oh No!!!\n"), std::string::npos);
    // The removal finds nothing to take out, so region 13 keeps piece 1 and its count of 1.
    EXPECT_EQ(g.regions[13].count, 1);
    EXPECT_EQ(g.regions[13].occupants[0], 1);
    EXPECT_EQ(g.pieces[0].place, 10) << "the move goes on";
}

}  // namespace
