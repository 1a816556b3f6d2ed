// Crossings: both players act before the other's message has arrived, or
// one player clicks twice. Each known crossing is played both ways through
// the harness; where the mended code makes the games agree, the same
// crossing played the way the unmended code would (its click or its
// receiver, written out here) shows the divergence the mend prevents.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "net/protocol.h"
#include "rules/board.h"
#include "rules/combat.h"
#include "rules/turns.h"
#include "scene/arrange.h"
#include "tests/support/lockstep_fixture.h"

namespace {

// ---- the unmended code, written out ----

// The receiver of "c", "C" and "M" as the message table has it, without
// the checks that drop stale messages; other lines go to the real one.
void unmended_receiver(GameState& g, const std::string& line) {
    Instance& inst = instance();
    int value = 0, region = 0, slot = 0;
    switch (line[0]) {
    case 'c':
        g.side_done[inst.remote_side] = 1;
        if (g.side_done[inst.local_side] == 1) acknowledge(g, inst.remote_side);
        return;
    case 'C':
        std::sscanf(line.c_str() + 1, "%d", &value);
        retire_fallen_pieces(g);
        if (value == -1 && inst.local_side == 1) fight_without_cards(g);
        else choose_card(g, inst.remote_side, value);
        return;
    case 'M':
        std::sscanf(line.c_str() + 1, "%d %d %d", &value, &region, &slot);
        retire_fallen_pieces(g);
        move_piece(g, value, region, slot);
        return;
    default:
        apply_peer_message(g, line.c_str());
    }
}

// Side 1 choosing a fight card as a click handler that offers every card.
void unmended_card_choice(Instance& side1, int card) {
    ActiveInstance active(side1);
    choose_card(side1.game, 1, card);
    send_choose_card(card);
}

class Crossings : public LockstepTest {
protected:
    // Delivers what is queued for each side, side 0 first or side 1 first,
    // with the given receiver, and leaves the comparison to the test.
    void deliver_unchecked(bool side0_first,
                           const std::function<void(GameState&, const std::string&)>& receiver = unmended_receiver) {
        Instance& first = on(side0_first ? 0 : 1);
        Instance& second = on(side0_first ? 1 : 0);
        while (two.deliver_one_with(first, receiver)) {
        }
        while (two.deliver_one_with(second, receiver)) {
        }
    }
};

// Side 0's piece 1 (region 13) attacks piece 17 in region 10 and falls.
void attacker_falls(GameState& g) {
    put_pieces(g, 13, {1});
    put_pieces(g, 10, {17});
    put_pieces(g, 0, {9});
    put_pieces(g, 15, {3});
    set_strength(g, {{1, 1}, {17, 6}});
}

// ---- a double acknowledgement ----

TEST_F(Crossings, OneAcknowledgementPerPlayerAndResult) {
    for (bool side1_clicks_first : {false, true}) {
        SCOPED_TRACE(side1_clicks_first ? "side 1 has acknowledged before" : "side 1 acknowledges after");
        position(attacker_falls);
        act(0, 1, Click::region(10, 0));
        act(0, Click::card(0));
        act(1, Click::card(11));
        ASSERT_EQ(game(0).phase, PHASE_RESULT);
        if (side1_clicks_first) act(1, Click::nothing());
        EXPECT_EQ(press(0, Click::nothing()), Lines{"c"});
        EXPECT_EQ(press(0, Click::nothing()), Lines{}) << "the second click";
        if (!side1_clicks_first) press(1, Click::nothing());
        two.deliver_all();
        EXPECT_EQ(game(0).phase, PHASE_TURN);
        EXPECT_EQ(game(0).current_side, 1);
    }
}

TEST_F(Crossings, WithoutTheMendADoubleAcknowledgementEndsTheTurnTwiceOnOneScreen) {
    two.check_lockstep = false;
    position(attacker_falls);
    act(0, 1, Click::region(10, 0));
    act(0, Click::card(0));
    act(1, Click::card(11));
    act(1, Click::nothing());
    // Side 0's clicks as the unmended handler makes them: "c" on each.
    for (int click = 0; click < 2; ++click) {
        ActiveInstance active(on(0));
        send_acknowledge();
        acknowledge(game(0), 0);
    }
    deliver_unchecked(false);
    EXPECT_EQ(game(0).current_side, 1);
    EXPECT_EQ(game(1).current_side, 0) << "the second \"c\" ran finish_combat again";
    EXPECT_NE(two.difference(), "");
}

// ---- piece 16 chooses last ----

// Side 0's piece 1 attacks piece 16.
void piece_16_defends(GameState& g) {
    put_pieces(g, 13, {1});
    put_pieces(g, 10, {16});
    put_pieces(g, 0, {9});
    put_pieces(g, 15, {3});
    set_strength(g, {{1, 4}, {16, 4}});
}

TEST_F(Crossings, PieceSixteenIsOfferedNoCardBeforeSideZeroChose) {
    for (bool side0_card_arrives_first : {false, true}) {
        SCOPED_TRACE(side0_card_arrives_first ? "side 0's card arrives first" : "side 1 clicks first");
        position(piece_16_defends);
        act(0, 1, Click::region(10, 0));
        if (!side0_card_arrives_first) EXPECT_EQ(press(1, Click::card(12)), Lines{});
        EXPECT_EQ(press(0, Click::card(5)), Lines{"C 5"});
        EXPECT_EQ(press(1, Click::card(12)), Lines{}) << "side 0's card has not arrived";
        two.deliver_all();
        EXPECT_EQ(act(1, Click::card(12)), Lines{"C 12"});
        EXPECT_EQ(game(0).phase, PHASE_RESULT);
    }
}

TEST_F(Crossings, WithoutTheMendPieceSixteensCardResolvesTheFightOnOneScreenOnly) {
    two.check_lockstep = false;
    position(piece_16_defends);
    act(0, 1, Click::region(10, 0));
    press(0, Click::card(5));
    unmended_card_choice(on(1), 12);
    deliver_unchecked(true, [](GameState& g, const std::string& line) { apply_peer_message(g, line.c_str()); });
    EXPECT_EQ(game(0).phase, PHASE_RESULT);
    EXPECT_EQ(game(1).phase, PHASE_CHOOSE_CARDS) << "side 1's card was cancelled there";
    EXPECT_NE(two.difference(), "");
}

// ---- fighting without cards ----

// Side 0's piece 0 attacks piece 17.
void piece_0_attacks(GameState& g) {
    put_pieces(g, 13, {0});
    put_pieces(g, 10, {17});
    put_pieces(g, 0, {9});
    put_pieces(g, 15, {3});
    set_strength(g, {{0, 6}, {17, 4}});
}

TEST_F(Crossings, NoCardForSideOneWhilePieceZeroMayStillFightWithoutCards) {
    for (bool side1_clicks_first : {false, true}) {
        SCOPED_TRACE(side1_clicks_first ? "side 1 clicks first" : "side 0 clicks first");
        position(piece_0_attacks);
        act(0, 0, Click::region(10, 0));
        if (side1_clicks_first) EXPECT_EQ(press(1, Click::card(14)), Lines{});
        EXPECT_EQ(press(0, Click::piece(0)), Lines{"C -1"});
        if (!side1_clicks_first) EXPECT_EQ(press(1, Click::card(14)), Lines{});
        two.deliver_all();
        act(0, Click::nothing());
        act(1, Click::nothing());
        EXPECT_EQ(game(0).pieces[17].place, -1);
        EXPECT_EQ(game(0).cards[14].used, 0);
    }
    // Once side 0 has chosen a card instead, side 1 chooses as usual.
    position(piece_0_attacks);
    act(0, 0, Click::region(10, 0));
    act(0, Click::card(0));
    EXPECT_EQ(act(1, Click::card(14)), Lines{"C 14"});
}

TEST_F(Crossings, WithoutTheMendsACardCrossingAFightWithoutCardsIsSpentOnOneScreen) {
    struct Variant {
        const char* name;
        bool stale_card_dropped;  // the receiver's mend alone
        const char* apart;
    };
    const Variant variants[] = {
        {"neither mend", false, "cards[14].used"},
        {"the receiver's mend alone", true, "snapshots[1]"},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        two.check_lockstep = false;
        position(piece_0_attacks);
        act(0, 0, Click::region(10, 0));
        press(0, Click::piece(0));
        unmended_card_choice(on(1), 14);
        deliver_unchecked(true, v.stale_card_dropped ? [](GameState& g, const std::string& line) {
            apply_peer_message(g, line.c_str());
        } : std::function<void(GameState&, const std::string&)>(unmended_receiver));
        two.check_lockstep = true;
        act(0, Click::nothing());
        act(1, Click::nothing());
        two.check_lockstep = false;
        const std::string diff = two.difference();
        EXPECT_NE(diff.find(v.apart), std::string::npos) << diff;
    }
}

// ---- the defender's options before the cards ----

// Side 0's piece 1 attacks piece 9, which can step aside into region 4.
void key_piece_can_step_aside(GameState& g) {
    put_pieces(g, 7, {1});
    put_pieces(g, 3, {9});
    put_pieces(g, 15, {3});
    set_strength(g, {{1, 4}, {9, 2}});
}

TEST_F(Crossings, SideOneStepsAsideBeforeAnyCardIsChosen) {
    for (bool side0_clicks_first : {false, true}) {
        SCOPED_TRACE(side0_clicks_first ? "side 0 clicks a card first" : "side 1 steps aside first");
        position(key_piece_can_step_aside);
        act(0, 1, Click::piece(9));
        ASSERT_EQ(game(0).phase, PHASE_DEFENDER_OPTION);
        if (side0_clicks_first) EXPECT_EQ(press(0, Click::card(5)), Lines{});
        EXPECT_EQ(press(1, Click::region(4, 0)), Lines{"E 9 4 0"});
        if (!side0_clicks_first) EXPECT_EQ(press(0, Click::card(5)), Lines{});
        two.deliver_all();
        EXPECT_EQ(game(0).current_side, 1);
        EXPECT_EQ(game(0).cards[5].used, 0);
    }
}

TEST_F(Crossings, WithoutTheMendAStepAsideCrossingSideZerosCardLeavesTheScreensApart) {
    two.check_lockstep = false;
    position([](GameState& g) {
        key_piece_can_step_aside(g);
        // As the fight began before the mend: the cards at once.
        engage(g, 1, 9);
        g.phase = PHASE_CHOOSE_CARDS;
        g.side_choice[0] = g.side_choice[1] = -1;
        g.kept_card[0] = g.kept_card[1] = -1;
    });
    EXPECT_EQ(press(0, Click::card(5)), Lines{"C 5"});
    {
        ActiveInstance active(on(1));  // side 1's option as it was offered in phase 2
        send_ability_move(9, 4, 0);
        ability_move(game(1), 9, 4, 0);
    }
    deliver_unchecked(true, unmended_receiver);
    EXPECT_NE(two.difference(), "");
}

TEST_F(Crossings, LeavingTheDefendersOptionSkipsNoFirstStrike) {
    struct Way {
        const char* name;
        Click click;
        Lines sent;
        int struck;
    };
    const Way ways[] = {
        {"going on to the cards", Click::piece(7), {"C -1"}, 9},
        {"choosing a card at once", Click::card(12), {"C 12"}, 9},
        {"piece 10 standing in", Click::piece(10), {"H"}, 10},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        position([](GameState& g) {
            put_pieces(g, 7, {7});
            put_pieces(g, 3, {9, 10});
            put_pieces(g, 4, {5});
            put_pieces(g, 15, {3});
        });
        act(0, 7, Click::piece(9));
        ASSERT_EQ(game(1).phase, PHASE_DEFENDER_OPTION);
        EXPECT_EQ(act(1, w.click), w.sent);
        EXPECT_EQ(game(1).pieces[w.struck].place, -1);
        EXPECT_EQ(game(1).phase, PHASE_RESULT);
    }
}

// ---- undo ----

// Side 1's piece 17 (region 3) may attack side 0's piece 1 in region 7.
void side_1_may_attack(GameState& g) {
    put_pieces(g, 3, {17});
    put_pieces(g, 7, {1});
    put_pieces(g, 0, {9});
    put_pieces(g, 15, {3});
}

TEST_F(Crossings, CrossedUndoRequestsTheServersWins) {
    for (bool server_hears_first : {false, true}) {
        SCOPED_TRACE(server_hears_first ? "the server hears first" : "the client hears first");
        position([](GameState& g) {
            put_pieces(g, 13, {1});
            put_pieces(g, 3, {17});
            put_pieces(g, 0, {9});
            put_pieces(g, 15, {3});
        });
        EXPECT_EQ(press(1, Click::line("undo")), Lines{}) << "side 1 has had no turn yet";
        act(0, 1, Click::region(10, 0));
        act(1, 17, Click::region(6, 0));
        // Both ask at once, each to take back its own last turn.
        EXPECT_EQ(press(0, Click::line("undo")), Lines{"u"});
        EXPECT_EQ(press(1, Click::line("undo")), Lines{"u"});
        Instance& first = server_hears_first ? two.server() : two.client();
        two.deliver_one(first);
        two.deliver_one(two.other(first));
        EXPECT_EQ(two.server().game.buttons[BUTTON_UNDO_ACCEPT].visible, 0);
        EXPECT_EQ(two.client().game.buttons[BUTTON_UNDO_ACCEPT].visible, 1);
        EXPECT_EQ(act(0, Click::button(BUTTON_UNDO_ACCEPT)), Lines{"U"});
        EXPECT_EQ(game(0).pieces[17].place, 3) << "the server's move was taken back";
        EXPECT_EQ(game(0).current_side, 1);
        EXPECT_FALSE(two.server().undo_request_pending);
    }
}

// Side 1 attacks and asks to take the attack back; side 0 accepts. The
// click side 1 makes meanwhile (a fight card) is held until the answer,
// for three seconds at most. After that the window left is open: the card
// crosses the answer and the screens part.
TEST_F(Crossings, TheRequesterIsHeldUntilTheAnswer) {
    enum When { ANSWER_FIRST, CLICK_FIRST, AFTER_THE_WAIT };
    for (When when : {ANSWER_FIRST, CLICK_FIRST, AFTER_THE_WAIT}) {
        SCOPED_TRACE(when == ANSWER_FIRST ? "answer first" : when == CLICK_FIRST ? "click first" : "after the wait");
        position(side_1_may_attack, 1);
        two.check_lockstep = true;
        EXPECT_EQ(act(1, 17, Click::region(7, 0)), Lines{"M 17 7 0"});
        EXPECT_EQ(act(1, Click::line("undo")), Lines{"u"});
        EXPECT_EQ(press(0, Click::button(BUTTON_UNDO_ACCEPT)), Lines{"U"});
        if (when == ANSWER_FIRST) two.deliver_all();
        if (when == AFTER_THE_WAIT) {
            two.advance_clock(3000);
            two.check_lockstep = false;
        }
        const Lines sent = press(1, Click::card(12));
        two.deliver_all();
        if (when == AFTER_THE_WAIT) {
            EXPECT_EQ(sent, Lines{"C 12"});
            EXPECT_NE(two.difference(), "");
            continue;
        }
        EXPECT_EQ(sent, Lines{});
        EXPECT_EQ(game(1).pieces[17].place, 3);
        EXPECT_EQ(act(1, 17, Click::region(6, 0)), Lines{"M 17 6 0"}) << "free again once answered";
    }
}

TEST_F(Crossings, APeersGameActionEndsTheWait) {
    position(side_1_may_attack);
    act(0, 1, Click::region(4, 0));
    EXPECT_EQ(act(0, Click::line("undo")), Lines{"u"});
    EXPECT_EQ(game(1).buttons[BUTTON_UNDO_ACCEPT].visible, 1);
    EXPECT_EQ(act(1, 17, Click::region(6, 0)), Lines{"M 17 6 0"}) << "side 1 plays on instead";
    EXPECT_EQ(game(1).buttons[BUTTON_UNDO_ACCEPT].visible, 0);
    EXPECT_FALSE(on(0).undo_request_pending);
    EXPECT_EQ(act(0, 1, Click::region(3, 0)), Lines{"M 1 3 0"});
}

// After its wait, the requester reorders a stack or acknowledges a result
// first. Neither hides the peer's offer there (no rule action runs), so the
// request must stand: an accepted undo is applied on both screens. Taken
// for a withdrawal, the "U" would be dropped by the requester alone.
TEST_F(Crossings, AStackOrderOrAFirstAcknowledgementKeepsTheRequest) {
    struct Case {
        const char* name;
        bool withdraw_as_before;  // the requester drops its request on its own line
    };
    for (const Case& c : {Case{"mended", false}, Case{"withdrawn as before", true}}) {
        SCOPED_TRACE(c.name);
        // A stack order in the requester's own turn.
        position([](GameState& g) {
            put_pieces(g, 0, {9, 10});
            put_pieces(g, 15, {1});
        }, 1);
        two.check_lockstep = !c.withdraw_as_before;
        EXPECT_EQ(act(1, Click::line("undo")), Lines{"u"});
        two.advance_clock(3000);
        EXPECT_EQ(act(1, Click::region(0, 0).with_mouse(MOUSE_MIDDLE)), Lines{"X 0"});
        EXPECT_TRUE(on(1).undo_request_pending);
        EXPECT_EQ(game(0).buttons[BUTTON_UNDO_ACCEPT].visible, 1);
        if (c.withdraw_as_before) on(1).undo_request_pending = false;
        EXPECT_EQ(act(0, Click::button(BUTTON_UNDO_ACCEPT)), Lines{"U"});
        EXPECT_EQ(two.difference() == "", !c.withdraw_as_before);

        // The first acknowledgement of a result.
        position(attacker_falls);
        two.check_lockstep = true;
        act(0, 1, Click::region(10, 0));
        act(0, Click::card(0));
        act(1, Click::card(11));
        two.check_lockstep = !c.withdraw_as_before;
        EXPECT_EQ(act(1, Click::line("undo")), Lines{"u"});
        two.advance_clock(3000);
        EXPECT_EQ(act(1, Click::nothing()), Lines{"c"});
        EXPECT_EQ(game(0).buttons[BUTTON_UNDO_ACCEPT].visible, 1);
        if (c.withdraw_as_before) on(1).undo_request_pending = false;
        EXPECT_EQ(act(0, Click::button(BUTTON_UNDO_ACCEPT)), Lines{"U"});
        EXPECT_EQ(two.difference() == "", !c.withdraw_as_before);
        if (!c.withdraw_as_before) EXPECT_EQ(game(1).phase, PHASE_CHOOSE_CARDS);
    }
}

// The peer shows its own offer hidden once it reorders a stack itself.
TEST_F(Crossings, AStackOrderOfThePeerDeclinesTheOffer) {
    position([](GameState& g) {
        put_pieces(g, 0, {9, 10});
        put_pieces(g, 15, {1});
    }, 1);
    act(1, 9, Click::region(1, 0));
    EXPECT_EQ(act(1, Click::line("undo")), Lines{"u"});
    ASSERT_EQ(game(0).buttons[BUTTON_UNDO_ACCEPT].visible, 1);
    act(0, 1, Click::region(14, 0));
    EXPECT_EQ(game(0).buttons[BUTTON_UNDO_ACCEPT].visible, 0);
}

// What is left: a request that crosses a game action of the peer (the
// peer acted before the request arrived). The requester takes the action
// for a withdrawal; the peer shows the offer after its action and may
// accept it. No mend without a new message.
TEST_F(Crossings, TheUndoWindowThatIsLeft) {
    two.check_lockstep = false;
    position(side_1_may_attack);
    act(0, 1, Click::region(4, 0));
    press(0, Click::line("undo"));
    press(1, Click::piece(17));
    EXPECT_EQ(press(1, Click::region(6, 0)), Lines{"M 17 6 0"});
    two.deliver_all();
    EXPECT_FALSE(on(0).undo_request_pending);
    EXPECT_EQ(act(1, Click::button(BUTTON_UNDO_ACCEPT)), Lines{"U"});
    EXPECT_NE(two.difference(), "");
}

// ---- concessions ----

TEST_F(Crossings, AMoveCrossingAConcessionIsDroppedAfterTheGame) {
    for (bool move_arrives_first : {false, true}) {
        SCOPED_TRACE(move_arrives_first ? "the move arrives first" : "crossing");
        position([](GameState& g) {
            put_pieces(g, 13, {1});
            put_pieces(g, 3, {9});
        });
        EXPECT_EQ(press(0, Click::piece(1)), Lines{});
        EXPECT_EQ(press(0, Click::region(10, 0)), Lines{"M 1 10 0"});
        if (move_arrives_first) two.deliver_one(on(1));
        EXPECT_EQ(press(1, Click::line("concede")), Lines{"V"});
        two.deliver_all();
        EXPECT_EQ(game(0).wins[0], 1);
        EXPECT_EQ(game(1).losses[1], 1);
        act(0, Click::nothing());
        act(1, Click::nothing());
        EXPECT_EQ(game(0).phase, PHASE_FIRST_PLAYER);
    }
}

TEST_F(Crossings, WithoutTheMendAMoveAfterAConcessionIsAppliedToAFinishedGame) {
    two.check_lockstep = false;
    position([](GameState& g) {
        put_pieces(g, 13, {1});
        put_pieces(g, 3, {9});
    });
    press(0, Click::piece(1));
    press(0, Click::region(10, 0));
    press(1, Click::line("concede"));
    deliver_unchecked(true, unmended_receiver);
    EXPECT_EQ(game(1).pieces[1].place, 10);
    EXPECT_NE(two.difference(), "");
}

}  // namespace
