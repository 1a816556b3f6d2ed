// The local player's mouse actions: what each click does, which lines it
// sends, and that the peer's copy of the game follows (the fixture compares
// the two games after every delivery).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/click_handler.h"
#include "rules/board.h"
#include "rules/lockstep.h"
#include "scene/arrange.h"
#include "tests/support/lockstep_fixture.h"

namespace {

using MouseActions = LockstepTest;

// ---- every button-down, the wheel, the tokens ----

TEST_F(MouseActions, EveryButtonDownRequestsExactlyOneRedraw) {
    two.start();
    auto every_click_redraws_once = [&](const char* when) {
        for (int side = 0; side < 2; ++side) {
            for (int button = MOUSE_LEFT; button <= MOUSE_WHEEL_DOWN; ++button) {
                for (const Click& c : TwoInstances::all_clicks()) {
                    two.lines_of(on(side), c.with_mouse(button));
                    EXPECT_EQ(two.trial_redraws(), 1) << when << ", side " << side << ": " << describe(c);
                }
            }
        }
    };
    every_click_redraws_once("choosing tokens");
    two.choose_tokens(0, 1);
    every_click_redraws_once("deploying");
    two.deploy_and_ready(0);
    two.deploy_and_ready(1);
    every_click_redraws_once("in side 0's turn");

    // The window's other mouse events ask for a frame and do nothing else.
    Instance& who = on(0);
    ActiveInstance active(who);
    const uint64_t digest = lockstep_digest(who);
    const int redraws = who.redraw_requests;
    const int sent = who.lines_sent;
    on_mouse_button(MOUSE_LEFT, EVENT_MOUSE_BUTTON_DOWN + 1, 10, 10);
    on_mouse_button(MOUSE_WHEEL_UP, EVENT_MOUSE_BUTTON_DOWN + 1, 10, 10);
    EXPECT_EQ(who.redraw_requests, redraws + 2);
    EXPECT_EQ(who.log.scroll, 0);
    on_mouse_button(MOUSE_LEFT, EVENT_MOUSE_BUTTON_DOWN, 10, 10);  // nothing drawn, nothing hit
    EXPECT_EQ(who.redraw_requests, redraws + 3);
    EXPECT_EQ(who.lines_sent, sent);
    EXPECT_EQ(lockstep_digest(who), digest);
}

struct WheelCase {
    int scroll_before;
    int button;
    int scroll_after;
};

TEST_F(MouseActions, TheWheelScrollsTheLogWithinItsBounds) {
    const WheelCase cases[] = {
        {0, MOUSE_WHEEL_UP, 1},   {99, MOUSE_WHEEL_UP, 100}, {100, MOUSE_WHEEL_UP, 100},
        {1, MOUSE_WHEEL_DOWN, 0}, {0, MOUSE_WHEEL_DOWN, 0},  {100, MOUSE_WHEEL_DOWN, 99},
    };
    two.start();
    for (const WheelCase& c : cases) {
        Instance& who = two.server();
        who.log.scroll = c.scroll_before;
        const uint64_t digest = lockstep_digest(who);
        // Over a token: the wheel never chooses one.
        two.play(who, Click::button(BUTTON_TOKEN_FIRST).with_mouse(c.button));
        EXPECT_EQ(who.log.scroll, c.scroll_after) << c.scroll_before << " button " << c.button;
        EXPECT_TRUE(two.transcript().empty());
        EXPECT_EQ(lockstep_digest(who), digest);
    }
}

struct TokenCase {
    const char* what;
    Click click;
    bool left_visible;  // the clicked button stays shown from before
    Lines sent;
};

TEST_F(MouseActions, OnlyTheThreeTokensChooseAndOnlyOnce) {
    const TokenCase cases[] = {
        {"token 1, left button", Click::button(1), false, {"P 1"}},
        {"token 0, middle button", Click::button(0).with_mouse(MOUSE_MIDDLE), false, {"P 0"}},
        {"token 2, right button", Click::button(2).with_mouse(MOUSE_RIGHT), false, {"P 2"}},
        {"the undo-accept button left shown", Click::button(BUTTON_UNDO_ACCEPT), true, {}},
        {"a ready button left shown", Click::button(BUTTON_READY_SIDE0), true, {}},
        {"nothing", Click::nothing(), false, {}},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        two.start();
        if (c.left_visible)
            two.both([&](GameState&, Instance& inst) { inst.scene().buttons[c.click.index].visible = 1; });
        EXPECT_EQ(press(0, c.click), c.sent);
        if (!c.sent.empty()) {
            const int chosen = game(0).side_choice[1];
            EXPECT_EQ(press(0, Click::button((c.click.index + 1) % 3)), Lines{}) << "a second token";
            EXPECT_EQ(game(0).side_choice[1], chosen);
        } else {
            EXPECT_EQ(game(0).side_choice[1], -1);
        }
        two.deliver_all();
    }
}

// ---- deployment ----

struct DeployCase {
    const char* name;
    std::vector<std::pair<int, int>> placed;  // side 0's pieces put into regions first, by clicks
    std::vector<Click> clicks;
    Lines sent;
    int selected;  // side 0's piece held afterwards
};

class DeploymentClicks : public LockstepTest, public ::testing::WithParamInterface<DeployCase> {};

// Side 0's zone is regions 10-15; placing pieces 0-6 into 10-14 and two
// into 15 lets the last two go home by themselves.
const std::vector<std::pair<int, int>> COMPLETE = {{0, 10}, {1, 11}, {2, 12}, {3, 13}, {4, 14}, {5, 15}, {6, 15}};

const DeployCase DEPLOY_CASES[] = {
    {"an own piece is picked up", {}, {Click::piece(2)}, {}, 2},
    {"clicking it again lets it go", {}, {Click::piece(2), Click::piece(2)}, {}, -1},
    {"another piece beside the board takes the selection", {}, {Click::piece(2), Click::piece(3)}, {}, 3},
    {"a piece on the board hands it to one beside the board", {{2, 12}}, {Click::piece(2), Click::piece(3)}, {}, 3},
    {"an opponent's piece changes nothing", {}, {Click::piece(2), Click::piece(12)}, {}, 2},
    {"a region outside the zone changes nothing", {}, {Click::piece(2), Click::region(4, 0)}, {}, 2},
    {"a zone region takes the piece at the half clicked", {}, {Click::piece(2), Click::region(12, 1)}, {"W 2 12 1"}, -1},
    {"a region one over its capacity is accepted", {{2, 12}, {3, 12}}, {Click::piece(4), Click::region(12, 0)},
     {"W 4 12 0"}, -1},
    {"two placed pieces change places", {{2, 12}, {3, 15}}, {Click::piece(2), Click::piece(3)}, {"W 2 3 -100"}, -1},
    {"the ready button is not there before the zone is filled", {{2, 12}}, {Click::button(BUTTON_READY_SIDE0)}, {}, -1},
    {"the ready button once the zone is filled", COMPLETE, {Click::button(BUTTON_READY_SIDE0)}, {"R 3"}, -1},
    {"not while a piece is held", COMPLETE, {Click::piece(2), Click::button(BUTTON_READY_SIDE0)}, {}, 2},
    {"the opponent's ready button does nothing", COMPLETE, {Click::button(BUTTON_READY_SIDE1)}, {}, -1},
};

TEST_P(DeploymentClicks, FollowTheSelectionRules) {
    const DeployCase& c = GetParam();
    two.start();
    two.choose_tokens(0, 1);  // the client plays side 0
    ASSERT_EQ(game(0).phase, PHASE_DEPLOYMENT);
    for (const auto& placed : c.placed) act(0, placed.first, Click::region(placed.second, 0));
    if (c.placed == COMPLETE) {
        ASSERT_EQ(game(0).to_deploy[0], 0);
        // The opponent's button as the peer shows it once that side is ready.
        two.both([](GameState&, Instance& inst) { inst.scene().buttons[BUTTON_READY_SIDE1].visible = 1; });
    }
    Lines sent;
    for (const Click& click : c.clicks) {
        const Lines lines = press(0, click);
        sent.insert(sent.end(), lines.begin(), lines.end());
    }
    EXPECT_EQ(sent, c.sent);
    EXPECT_EQ(on(0).selected_piece, c.selected);
    for (int p = 0; p < SIDE_PIECES; ++p)
        EXPECT_EQ(on(0).scene().pieces[p].target.z, p == c.selected ? LIFT_Z : 0) << "piece " << p << " raised";
    two.deliver_all();
    EXPECT_EQ(occupancy_problems(game(1)), "");
}

INSTANTIATE_TEST_SUITE_P(MouseActions, DeploymentClicks, ::testing::ValuesIn(DEPLOY_CASES));

// ---- the acknowledging click ----

// Side 1's piece 17 has attacked side 0's piece 1 in region 7 and lost;
// both players look at the result.
void attack_lost_by_side_1(TwoInstances& two) {
    two.start_position(1, [](GameState& g) {
        put_pieces(g, 3, {17});
        put_pieces(g, 7, {1});
        put_pieces(g, 0, {9});
        put_pieces(g, 15, {3});
        set_strength(g, {{17, 1}, {1, 4}, {9, 2}, {3, 7}});
    }, 1);
}

struct AckCase {
    const char* name;
    int first;          // side that acknowledges first, with a click on nothing
    int last;           // side that acknowledges last, with a click on its own piece
    int last_piece;
    int selected;       // the last clicker's piece held afterwards
};

TEST_F(MouseActions, TheAcknowledgingClickAlsoPicksUpAPieceWhenTheOwnTurnStarts) {
    const AckCase cases[] = {
        {"side 0's click starts its turn", 1, 0, 1, 1},
        {"side 1's click hands the turn over", 0, 1, 9, -1},
    };
    for (const AckCase& c : cases) {
        SCOPED_TRACE(c.name);
        attack_lost_by_side_1(two);
        EXPECT_EQ(act(1, 17, Click::region(7, 0)), (Lines{"M 17 7 0"}));
        EXPECT_EQ(act(0, Click::card(0)), Lines{"C 0"});
        EXPECT_EQ(act(1, Click::card(11)), Lines{"C 11"});
        ASSERT_EQ(game(0).phase, PHASE_RESULT);
        ASSERT_EQ(game(0).pieces[17].place, -1);
        EXPECT_EQ(act(c.first, Click::nothing()), Lines{"c"});
        EXPECT_EQ(act(c.last, Click::piece(c.last_piece)), Lines{"c"});
        EXPECT_EQ(game(0).phase, PHASE_TURN);
        EXPECT_EQ(game(0).current_side, 0);
        EXPECT_EQ(on(c.last).selected_piece, c.selected);
    }
}

// In a turn the held piece is raised; another own piece takes its place,
// the held piece itself or an unreachable region changes nothing, and the
// move lets it go.
TEST_F(MouseActions, InATurnTheHeldPieceIsRaisedUntilItMoves) {
    position([](GameState& g) {
        put_pieces(g, 13, {1});
        put_pieces(g, 15, {3});
        put_pieces(g, 3, {17});
        put_pieces(g, 0, {9});
    });
    const auto raised = [&](int piece) { return on(0).scene().pieces[piece].target.z == LIFT_Z; };
    EXPECT_EQ(act(0, Click::piece(1)), Lines{});
    EXPECT_TRUE(raised(1));
    EXPECT_EQ(act(0, Click::piece(3)), Lines{});
    EXPECT_FALSE(raised(1));
    EXPECT_TRUE(raised(3));
    EXPECT_EQ(on(0).selected_piece, 3);
    for (const Click& nothing_done : {Click::piece(3), Click::piece(17), Click::region(10, 0), Click::nothing()}) {
        EXPECT_EQ(act(0, nothing_done), Lines{}) << describe(nothing_done);
        EXPECT_EQ(on(0).selected_piece, 3);
    }
    EXPECT_EQ(act(0, Click::region(14, 1)), Lines{"M 3 14 1"});
    EXPECT_EQ(on(0).selected_piece, -1);
    EXPECT_FALSE(raised(3));
}

// A jump from 4 into an empty region 11 ends side 1's turn; side 0 picks
// up its guard and clicks it again to strike the jumper. Acknowledging
// that result lets the guard go: the turn goes on with nothing held.
TEST_F(MouseActions, AfterStrikingTheJumperNothingIsHeld) {
    position(guard_and_jumper, 1);
    EXPECT_EQ(act(1, 12, Click::region(11, 0)), Lines{"M 12 11 0"});
    EXPECT_EQ(act(0, Click::piece(1)), Lines{});
    EXPECT_EQ(on(0).selected_piece, 1);
    EXPECT_EQ(act(0, Click::piece(1)), Lines{"K"});
    EXPECT_EQ(act(0, Click::nothing()), Lines{"c"});
    EXPECT_EQ(on(0).selected_piece, -1);
    EXPECT_EQ(act(1, Click::nothing()), Lines{"c"});
    EXPECT_EQ(game(0).phase, PHASE_TURN);
    EXPECT_EQ(on(0).selected_piece, -1);
    EXPECT_EQ(on(0).scene().pieces[1].target.z, 0);
    EXPECT_EQ(act(0, 3, Click::region(14, 0)), Lines{"M 3 14 0"});
}

// ---- the defender's options ----

// Piece 9 defends with piece 10 beside it and no free step aside; a click
// on piece 10 substitutes it once. (The next option, seeing piece 10 as
// the defender and the click on it, used to send a second "H", which the
// peer refuses once the option is over.)
TEST_F(MouseActions, AClickOnPieceTenSubstitutesOnce) {
    position([](GameState& g) {
        put_pieces(g, 7, {1});
        put_pieces(g, 4, {9, 10});
        put_pieces(g, 3, {2});
        put_pieces(g, 5, {5});
        set_strength(g, {{1, 4}, {9, 2}, {10, 5}});
    });
    EXPECT_EQ(act(0, 1, Click::piece(9)), (Lines{"M 1 4 10", "A 1 9"}));
    ASSERT_EQ(game(0).phase, PHASE_DEFENDER_OPTION);
    EXPECT_EQ(act(1, Click::piece(10)), (Lines{"H"}));
    for (int side = 0; side < 2; ++side) {
        EXPECT_EQ(game(side).defender, 10);
        EXPECT_EQ(game(side).fighter_side1, 10);
        EXPECT_EQ(game(side).substituted, 1);
        EXPECT_EQ(game(side).phase, PHASE_CHOOSE_CARDS);
    }
}

// ---- the stack order ----

struct CycleCase {
    const char* name;
    int side;
    Click click;
    bool cycles;
};

TEST_F(MouseActions, MiddleOrRightClickOnAnOwnStackSendsXAndChangesOnlyItsOrder) {
    const CycleCase cases[] = {
        {"middle button on the own stack", 1, Click::region(0, 0).with_mouse(MOUSE_MIDDLE), true},
        {"right button on the own stack", 1, Click::region(0, 1).with_mouse(MOUSE_RIGHT), true},
        {"middle button on a piece of it", 1, Click::piece(10).with_mouse(MOUSE_MIDDLE), true},
        {"the left button", 1, Click::region(0, 0), false},
        {"the opponent's stack", 1, Click::region(13, 0).with_mouse(MOUSE_MIDDLE), false},
        {"an empty region", 1, Click::region(2, 0).with_mouse(MOUSE_MIDDLE), false},
        {"not the clicker's turn", 0, Click::region(13, 0).with_mouse(MOUSE_MIDDLE), false},
    };
    for (const CycleCase& c : cases) {
        SCOPED_TRACE(c.name);
        position([](GameState& g) {
            put_pieces(g, 0, {9, 10, 11});
            put_pieces(g, 13, {0, 1});
            put_pieces(g, 15, {2});
        }, 1);
        const uint64_t before[2] = {lockstep_digest(on(0)), lockstep_digest(on(1))};
        EXPECT_EQ(act(c.side, c.click), c.cycles ? Lines{"X 0"} : Lines{});
        for (int side = 0; side < 2; ++side) {
            const Region& home = game(side).regions[0];
            if (!c.cycles) {
                EXPECT_EQ(lockstep_digest(on(side)), before[side]);
                continue;
            }
            EXPECT_EQ(home.occupants[0], 10);
            EXPECT_EQ(home.occupants[1], 11);
            EXPECT_EQ(home.occupants[2], 9);
            // Put back, nothing else differs from before.
            ActiveInstance active(on(side));
            rotate_stack(game(side), 0);
            rotate_stack(game(side), 0);
            EXPECT_EQ(lockstep_digest(on(side)), before[side]);
        }
    }
}

// ---- the scout card ----

struct ScoutCase {
    const char* name;
    Click click;
    Lines sent;
};

TEST_F(MouseActions, TheScoutTakesARegionHeldBySideOneButNeverRegionZero) {
    const ScoutCase cases[] = {
        {"region 0", Click::region(0, 0), {}},
        {"a piece in region 0", Click::piece(9), {}},
        {"a region held by side 1", Click::region(3, 1), {"s 3"}},
        {"a piece of a stack of side 1", Click::piece(14), {"s 4"}},
        {"an own region", Click::region(13, 0), {}},
        {"an empty region", Click::region(6, 0), {}},
        {"nothing", Click::nothing(), {}},
    };
    for (const ScoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        position([](GameState& g) {
            put_pieces(g, 0, {9});
            put_pieces(g, 3, {12});
            put_pieces(g, 4, {13, 14});
            put_pieces(g, 13, {0});
            put_pieces(g, 10, {1});
        });
        EXPECT_EQ(act(0, Click::card(9)), Lines{"S 9"});
        ASSERT_EQ(game(1).phase, PHASE_SCOUT);
        EXPECT_EQ(act(0, c.click), c.sent);
        EXPECT_EQ(game(1).phase, c.sent.empty() ? PHASE_SCOUT : PHASE_TURN);
        EXPECT_EQ(game(1).cards[9].used, c.sent.empty() ? 0 : 1);
    }
}

// ---- each block acts only in its phase ----

struct OutOfPhaseCase {
    const char* name;
    int side;
    void (*build)(GameState&);
    Click click;
};

// A fight of side 0's piece 4 (region 12) against piece 13 in region 11,
// with region 10 beside it free for a step aside.
void fight_in_eleven(GameState& g) {
    put_pieces(g, 0, {9});
    put_pieces(g, 11, {13});
    put_pieces(g, 12, {4});
    put_pieces(g, 15, {3});
    engage(g, 4, 13);
}

TEST_F(MouseActions, BlocksActOnlyInTheirPhase) {
    const OutOfPhaseCase cases[] = {
        {"a card-granted step aside left allowed in a turn", 0,
         [](GameState& g) {
             put_pieces(g, 0, {9});
             put_pieces(g, 12, {4});
             g.fighter_side0 = 4;
             g.retreat_allowed[0] = 1;
         },
         Click::region(11, 0)},
        {"piece 9 stepping aside while the cards are chosen", 1,
         [](GameState& g) {
             put_pieces(g, 3, {9});
             put_pieces(g, 7, {1});
             put_pieces(g, 15, {3});
             engage(g, 1, 9);
             g.phase = PHASE_CHOOSE_CARDS;
         },
         Click::region(4, 0)},
        {"a target chosen outside phase 1", 0,
         [](GameState& g) {
             fight_in_eleven(g);
             g.battle_region = 11;
         },
         Click::piece(13)},
    };
    for (const OutOfPhaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        position(c.build);
        EXPECT_EQ(act(c.side, c.click), Lines{});
    }
}

}  // namespace
