// Crossings: both players act before the other's message has arrived, or
// one player clicks twice. Each known crossing is played both ways through
// the harness; where the mended code makes the games agree, the same
// crossing played the way the unmended code would (its click or its
// receiver, written out here) shows the divergence the mend prevents.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "data/game_data.h"
#include "net/protocol.h"
#include "rules/board.h"
#include "rules/combat.h"
#include "rules/turns.h"
#include "scene/arrange.h"
#include "tests/support/lockstep_fixture.h"
#include "tests/support/positions.h"

namespace {

// ---- the unmended code, written out ----

// The receivers of "c", "C", "E" and "M" as the message table has them,
// without the checks that drop stale or impossible messages; other lines
// go to the real dispatcher.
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
    case 'E':
        std::sscanf(line.c_str() + 1, "%d %d %d", &value, &region, &slot);
        ability_move(g, value, region, slot);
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
    press(1, Click::nothing());
    // Side 0 clicks twice before side 1's "c" arrives; the unmended handler
    // sends "c" on every click in the result.
    for (int click = 0; click < 2; ++click) {
        ActiveInstance active(on(0));
        if (game(0).phase != PHASE_RESULT) continue;
        send_acknowledge();
        acknowledge(game(0), 0);
    }
    deliver_unchecked(true);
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
        if (!side0_card_arrives_first) {
            EXPECT_EQ(press(1, Click::card(12)), Lines{});
        }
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
        if (side1_clicks_first) {
            EXPECT_EQ(press(1, Click::card(14)), Lines{});
        }
        EXPECT_EQ(press(0, Click::piece(0)), Lines{"C -1"});
        if (!side1_clicks_first) {
            EXPECT_EQ(press(1, Click::card(14)), Lines{});
        }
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
        bool after_the_result;    // compared once both acknowledged
        const char* apart;
    };
    // With the receiver's mend alone the card is dropped, but side 1's
    // screen took the undo snapshot of its choice: an undo in the result
    // would restore different games.
    const Variant variants[] = {
        {"neither mend", false, true, "cards[14].used: 0 vs 1"},
        {"the receiver's mend alone", true, false, "snapshots[1].undo_valid: 1 vs 0"},
    };
    const auto mended = [](GameState& g, const std::string& line) { apply_peer_message(g, line.c_str()); };
    two.check_lockstep = false;
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        position(piece_0_attacks);
        act(0, 0, Click::region(10, 0));
        press(0, Click::piece(0));
        unmended_card_choice(on(1), 14);
        if (v.stale_card_dropped) deliver_unchecked(true, mended);
        else deliver_unchecked(true);
        if (v.after_the_result) {
            press(0, Click::nothing());
            press(1, Click::nothing());
            deliver_unchecked(true, mended);
        }
        const std::string diff = two.difference();
        EXPECT_NE(diff.find(v.apart), std::string::npos) << diff;
    }
}

// ---- side 1 told to wait while side 0 decides first ----

// While side 1's card clicks are refused (piece 16 choosing last, piece 0
// that may still fight without cards), its cursor and status say that it
// waits for the opponent; once side 0's card arrives, they tell it to
// choose. Without the mend they told it to choose at once while its clicks
// were refused: to the player the game seemed to hang.
TEST_F(Crossings, SideOneIsToldToWaitWhileSideZeroDecidesFirst) {
    struct Case {
        const char* name;
        void (*build)(GameState&);
        int attacker;
        int side1_card;
    };
    const Case cases[] = {
        {"piece 16 chooses last", piece_16_defends, 1, 12},
        {"piece 0 may fight without cards", piece_0_attacks, 0, 14},
    };
    const char* const choose = game_texts.status_texts[2 * PHASE_CHOOSE_CARDS];
    const char* const wait = game_texts.status_texts[2 * PHASE_CHOOSE_CARDS + 1];
    int cursor = -1;
    struct Told {
        bool may_act;
        int cursor;
        std::string status;
    };
    const auto told = [&]() {
        ActiveInstance active(on(1));
        return Told{local_may_act(game(1)), cursor, status_text(game(1))};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        position(c.build);
        on(1).set_cursor = [&cursor](int kind) { cursor = kind; };
        act(0, c.attacker, Click::region(10, 0));
        ASSERT_EQ(game(1).phase, PHASE_CHOOSE_CARDS);
        for (bool side0_chose : {false, true}) {
            SCOPED_TRACE(side0_chose ? "side 0's card is on its way" : "side 0 has not chosen");
            if (side0_chose) {
                EXPECT_EQ(press(0, Click::card(5)), Lines{"C 5"});
            }
            const Told t = told();
            EXPECT_FALSE(t.may_act);
            EXPECT_EQ(t.cursor, 1) << "the waiting cursor";
            EXPECT_EQ(t.status, wait);
            EXPECT_EQ(press(1, Click::card(c.side1_card)), Lines{});
        }
        two.deliver_all();
        const Told t = told();
        EXPECT_TRUE(t.may_act);
        EXPECT_EQ(t.cursor, 0) << "the cursor of a player to act";
        EXPECT_EQ(t.status, choose);
        EXPECT_EQ(act(1, Click::card(c.side1_card)), Lines{"C " + std::to_string(c.side1_card)});
    }
    on(1).set_cursor = nullptr;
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
        if (side0_clicks_first) {
            EXPECT_EQ(press(0, Click::card(5)), Lines{});
        }
        EXPECT_EQ(press(1, Click::region(4, 0)), Lines{"E 9 4 0"});
        if (!side0_clicks_first) {
            EXPECT_EQ(press(0, Click::card(5)), Lines{});
        }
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
    EXPECT_EQ(game(0).side_choice[0], -1) << "side 0's card went back to its hand";
    EXPECT_EQ(game(1).side_choice[0], 5) << "the card landed after the fight, ready for the next one";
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

// Side 0's piece 1 (region 13) may attack piece 17 in region 10.
void plain_attack_and_cards(GameState& g) {
    put_pieces(g, 13, {1});
    put_pieces(g, 10, {17});
    put_pieces(g, 0, {9});
    put_pieces(g, 15, {3});
}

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
        EXPECT_EQ(two.server().scene().buttons[BUTTON_UNDO_ACCEPT].visible, 0);
        EXPECT_EQ(two.client().scene().buttons[BUTTON_UNDO_ACCEPT].visible, 1);
        EXPECT_EQ(act(0, Click::button(BUTTON_UNDO_ACCEPT)), Lines{"U"});
        EXPECT_EQ(game(0).pieces[17].place, 3) << "the server's move was taken back";
        EXPECT_EQ(game(0).current_side, 1);
        EXPECT_FALSE(two.server().undo_request_pending);
    }
}

// Side 1 attacks and asks to take the attack back; side 0 accepts at once.
// The click side 1 makes meanwhile (a fight card) is held until the answer,
// for UNDO_HOLD_MS at most. The window left: an answer that spends longer
// on its way than the hold (the offer lapses UNDO_HOLD_MS - UNDO_OFFER_MS
// before the hold ends) is crossed by the card and the screens part.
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
            two.advance_clock(UNDO_HOLD_MS);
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

// The peer plays on instead of answering: its move hides the offer there,
// but here it may as well have crossed the request (see
// ARequestCrossedByAMoveIsAnsweredAlike), so the requester waits out its
// hold before it plays.
TEST_F(Crossings, APeersGameActionDoesNotEndTheWait) {
    position(side_1_may_attack);
    act(0, 1, Click::region(4, 0));
    EXPECT_EQ(act(0, Click::line("undo")), Lines{"u"});
    EXPECT_EQ(on(1).scene().buttons[BUTTON_UNDO_ACCEPT].visible, 1);
    EXPECT_EQ(act(1, 17, Click::region(6, 0)), Lines{"M 17 6 0"}) << "side 1 plays on instead";
    EXPECT_EQ(on(1).scene().buttons[BUTTON_UNDO_ACCEPT].visible, 0);
    EXPECT_TRUE(on(0).undo_request_pending);
    EXPECT_EQ(act(0, 1, Click::region(1, 0)), Lines{}) << "still held";
    two.advance_clock(UNDO_HOLD_MS);
    EXPECT_EQ(act(0, 1, Click::region(1, 0)), Lines{"M 1 1 0"});
    EXPECT_FALSE(on(0).undo_request_pending);
}

// The offer lapses before the requester's hold ends: a player who is free
// again can no longer be taken back by a late accept. Within the hold the
// requester's game clicks (a stack reordered, a result acknowledged) wait.
TEST_F(Crossings, TheOfferLapsesBeforeTheHoldEnds) {
    struct Case {
        const char* name;
        void (*build)(GameState&);
        int side_to_move;
        Click held;
        Lines sent_after_the_hold;
    };
    const Case cases[] = {
        {"a stack reordered in the own turn",
         [](GameState& g) {
             put_pieces(g, 0, {9, 10});
             put_pieces(g, 15, {1});
         },
         1, Click::region(0, 0).with_mouse(MOUSE_MIDDLE), {"X 0"}},
        {"a result acknowledged", attacker_falls, 0, Click::nothing(), {"c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        position(c.build, c.side_to_move);
        if (c.side_to_move == 0) {
            act(0, 1, Click::region(10, 0));
            act(0, Click::card(0));
            act(1, Click::card(11));
            ASSERT_EQ(game(1).phase, PHASE_RESULT);
        }
        EXPECT_EQ(act(1, Click::line("undo")), Lines{"u"});
        EXPECT_EQ(act(1, c.held), Lines{}) << "held";
        two.advance_clock(UNDO_OFFER_MS);
        EXPECT_EQ(act(0, Click::button(BUTTON_UNDO_ACCEPT)), Lines{}) << "the offer has lapsed";
        EXPECT_EQ(on(0).scene().buttons[BUTTON_UNDO_ACCEPT].visible, 0);
        EXPECT_EQ(act(1, c.held), Lines{}) << "still held";
        two.advance_clock(UNDO_HOLD_MS - UNDO_OFFER_MS);
        EXPECT_EQ(act(1, c.held), c.sent_after_the_hold);
    }
}

// A request that was not answered within its hold lapses on both screens:
// the offer has faded out on the peer's, the requester's game input is
// free again, and from then on a request of the peer is shown and the
// requester may ask anew. Without the mend the server's lapsed request
// stayed pending until its player acted: the client's request was dropped
// as crossing it (the client's player asked, the server's player never saw
// the offer), and the server's own later requests were refused.
TEST_F(Crossings, AnUnansweredRequestLapsesOnBothScreens) {
    enum Asker { CLIENT, SERVER, BOTH_SERVER_HEARS_FIRST, BOTH_CLIENT_HEARS_FIRST };
    const char* const names[] = {"the client asks", "the server asks again", "both ask, the server hears first",
                                 "both ask, the client hears first"};
    for (Asker asker : {CLIENT, SERVER, BOTH_SERVER_HEARS_FIRST, BOTH_CLIENT_HEARS_FIRST}) {
        SCOPED_TRACE(names[asker]);
        position(side_1_may_attack, 1);  // the server plays side 1
        act(1, 17, Click::region(6, 0));
        EXPECT_EQ(act(1, Click::line("undo")), Lines{"u"});
        two.advance_clock(UNDO_HOLD_MS);
        EXPECT_EQ(act(0, Click::button(BUTTON_UNDO_ACCEPT)), Lines{}) << "the offer has lapsed";
        EXPECT_EQ(act(0, 1, Click::region(4, 0)), Lines{"M 1 4 0"});
        // Side 1 (the server) is to move; side 0 asks to take its move back.
        Lines client_asks, server_asks;
        if (asker != SERVER) client_asks = press(0, Click::line("undo"));
        if (asker != CLIENT) server_asks = press(1, Click::line("undo"));
        EXPECT_EQ(client_asks, asker == SERVER ? Lines{} : Lines{"u"});
        EXPECT_EQ(server_asks, asker == CLIENT ? Lines{} : Lines{"u"}) << "the server asks anew";
        two.deliver_one(asker == BOTH_CLIENT_HEARS_FIRST ? two.client() : two.server());
        two.deliver_all();
        // Crossed requests: the server's wins, as within a hold.
        const bool client_asked_alone = asker == CLIENT;
        Instance& offered = client_asked_alone ? two.server() : two.client();
        EXPECT_EQ(offered.scene().buttons[BUTTON_UNDO_ACCEPT].visible, 1);
        EXPECT_EQ(two.other(offered).scene().buttons[BUTTON_UNDO_ACCEPT].visible, 0);
        EXPECT_EQ(act(offered.local_side, Click::button(BUTTON_UNDO_ACCEPT)), Lines{"U"});
        const int back_in = client_asked_alone ? 7 : 4;  // side 0's move taken back, or side 1's turn restarted
        for (int side = 0; side < 2; ++side) EXPECT_EQ(game(side).pieces[1].place, back_in) << "side " << side;
    }
}

// Asked twice before the answer: one request goes out, so one answer
// comes. Sent twice, the peer shows the second offer after accepting the
// first and its second answer takes back on its screen only.
TEST_F(Crossings, OneUndoRequestAtATime) {
    for (bool mended : {true, false}) {
        SCOPED_TRACE(mended ? "mended" : "asked twice as before");
        position(plain_attack_and_cards);
        two.check_lockstep = true;
        act(0, 1, Click::region(10, 0));
        act(0, Click::card(5));
        two.check_lockstep = mended;
        EXPECT_EQ(press(0, Click::line("undo")), Lines{"u"});
        if (mended) {
            EXPECT_EQ(press(0, Click::line("undo")), Lines{});
        } else {
            ActiveInstance active(on(0));
            send_undo_request();
        }
        two.deliver_one(on(1));
        EXPECT_EQ(press(1, Click::button(BUTTON_UNDO_ACCEPT)), Lines{"U"});
        EXPECT_EQ(press(1, Click::card(11)), Lines{"C 11"}) << "side 1 plays on";
        two.deliver_all();
        act(1, Click::button(BUTTON_UNDO_ACCEPT));
        EXPECT_EQ(two.difference() == "", mended);
    }
}

// The peer's own move declines the offer (every rule action hides it),
// but reordering a stack of its own is no rule action: the offer stays and
// may be accepted, whether the reorder came before the request arrived or
// after. Both screens apply the answer after the "X". Without the mend the
// reorder hid the offer, and the requester waited out its hold for an
// answer that could not come.
TEST_F(Crossings, AStackOrderKeepsTheOfferAndAMoveDeclinesIt) {
    struct Case {
        const char* name;
        bool request_first;  // the request arrives before the peer's input
        Click click;
        Lines sent;
        bool offer_kept;
    };
    const Case cases[] = {
        {"a stack reordered after the request arrived", true, Click::region(15, 0).with_mouse(MOUSE_MIDDLE),
         {"X 15"}, true},
        {"a stack reordered before the request arrived", false, Click::region(15, 0).with_mouse(MOUSE_RIGHT),
         {"X 15"}, true},
        {"a move", true, Click::region(14, 0), {"M 1 14 0"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        position([](GameState& g) {
            put_pieces(g, 0, {9, 10});
            put_pieces(g, 15, {1, 2});
        }, 1);
        act(1, 9, Click::region(1, 0));
        EXPECT_EQ(press(1, Click::line("undo")), Lines{"u"});
        if (c.request_first) {
            two.deliver_all();
            ASSERT_EQ(on(0).scene().buttons[BUTTON_UNDO_ACCEPT].visible, 1);
        }
        if (!c.offer_kept) press(0, Click::piece(1));
        EXPECT_EQ(press(0, c.click), c.sent);
        two.deliver_all();
        EXPECT_EQ(on(0).scene().buttons[BUTTON_UNDO_ACCEPT].visible, c.offer_kept ? 1 : 0);
        EXPECT_EQ(act(0, Click::button(BUTTON_UNDO_ACCEPT)), c.offer_kept ? Lines{"U"} : Lines{});
        for (int side = 0; side < 2; ++side)
            EXPECT_EQ(game(side).pieces[9].place, c.offer_kept ? 0 : 1) << "side " << side;
    }
}

// A request that crosses a game action of the peer: the peer shows the
// offer after its action and may accept it. The requester, still held,
// applies the answer after that action as well, so both take back alike.
// Without the mend, the peer's action withdrew the request and the
// requester dropped the answer the peer had applied.
TEST_F(Crossings, ARequestCrossedByAMoveIsAnsweredAlike) {
    const auto withdrawing_receiver = [](GameState& g, const std::string& line) {
        if (is_game_message(line[0])) instance().undo_request_pending = false;
        apply_peer_message(g, line.c_str());
    };
    for (bool mended : {true, false}) {
        for (bool request_first : {true, false}) {
            SCOPED_TRACE(std::string(mended ? "mended" : "unmended") + (request_first ? ", request arrives first" : ", crossing"));
            position(side_1_may_attack);
            two.check_lockstep = true;
            act(0, 1, Click::region(4, 0));
            two.check_lockstep = false;
            EXPECT_EQ(press(0, Click::line("undo")), Lines{"u"});
            if (request_first) two.deliver_one(on(1));
            press(1, Click::piece(17));
            EXPECT_EQ(press(1, Click::region(6, 0)), Lines{"M 17 6 0"});
            if (!request_first) two.deliver_one(on(1));
            if (mended) two.deliver_one(on(0));
            else two.deliver_one_with(on(0), withdrawing_receiver);
            const Lines answer = press(1, Click::button(BUTTON_UNDO_ACCEPT));
            two.deliver_all();
            if (request_first) {
                EXPECT_EQ(answer, Lines{}) << "the move hid the offer";
                EXPECT_EQ(two.difference(), "");
                continue;
            }
            EXPECT_EQ(answer, Lines{"U"});
            if (!mended) {
                EXPECT_NE(two.difference(), "");
                continue;
            }
            EXPECT_EQ(two.difference(), "");
            // Side 1's move ended its turn and so took side 0's snapshot
            // anew on both screens: the undo goes back to that.
            for (int side = 0; side < 2; ++side) {
                EXPECT_EQ(game(side).pieces[1].place, 4);
                EXPECT_EQ(game(side).pieces[17].place, 6);
                EXPECT_EQ(game(side).current_side, 0);
            }
        }
    }
}

// ---- concessions ----

// The result counts once and alike. The finished boards differ by the
// crossing move until the next game lays them out afresh, but a finished
// board decides nothing (no undo after a concession), so the two games
// agree throughout.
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
        for (int side = 0; side < 2; ++side) {
            EXPECT_EQ(game(side).phase, PHASE_RESULT);
            EXPECT_EQ(game(side).after_ack, AFTER_ACK_NEW_CHOICE);
        }
        EXPECT_EQ(tally_wins(game(0), on(0).is_server, 0), 1);
        EXPECT_EQ(tally_losses(game(1), on(1).is_server, 1), 1);
        if (!move_arrives_first) {
            EXPECT_NE(game(0).pieces[1].place, game(1).pieces[1].place);
        }
        act(0, Click::nothing());
        act(1, Click::nothing());
        EXPECT_EQ(game(0).phase, PHASE_FIRST_PLAYER);
        two.choose_tokens(0, 1);
        EXPECT_EQ(two.difference(), "");
    }
}

// After a concession crossed by a move, the mover's screen has taken a
// snapshot (the end of its turn) that the conceder's never took. A
// concession is therefore never taken back: neither player may ask.
TEST_F(Crossings, NoUndoAfterAConcession) {
    for (bool move_arrives_first : {false, true}) {
        SCOPED_TRACE(move_arrives_first ? "the move arrives first" : "crossing");
        position([](GameState& g) {
            put_pieces(g, 13, {1});
            put_pieces(g, 3, {9});
            put_pieces(g, 0, {17});
        }, 1);
        act(1, 17, Click::region(1, 0));
        press(0, Click::piece(1));
        press(0, Click::region(10, 0));
        if (move_arrives_first) two.deliver_one(on(1));
        press(1, Click::line("concede"));
        two.deliver_all();
        for (int side = 0; side < 2; ++side)
            EXPECT_EQ(act(side, Click::line("undo")), Lines{}) << "side " << side;
        EXPECT_EQ(two.difference(), "");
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
