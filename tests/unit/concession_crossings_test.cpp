// Concessions that cross the peer's acknowledgement, the peer's own
// concession or the end of the game, played in both delivery orders
// through the two-instance harness. Each mended crossing is also played the
// way the code was before (written out here), which parts the screens.
#include <gtest/gtest.h>

#include <string>

#include "app/console.h"
#include "app/input_line.h"
#include "app/keys.h"
#include "data/game_data.h"
#include "net/protocol.h"
#include "rules/turns.h"
#include "tests/support/lockstep_fixture.h"
#include "tests/support/positions.h"

namespace {

const char* newest_line(const Instance& inst) { return inst.log.lines[inst.log.newest]; }

class ConcessionCrossings : public LockstepTest {
protected:
    // The fight of attacker_falls up to its result on both screens.
    void fight_to_the_result() {
        position(attacker_falls);
        act(0, 1, Click::region(10, 0));
        act(0, Click::card(0));
        act(1, Click::card(11));
        ASSERT_EQ(game(0).phase, PHASE_RESULT);
        ASSERT_EQ(game(1).phase, PHASE_RESULT);
    }

    // Delivers the queue of one side and then the other's.
    void deliver_side_first(int side) {
        while (two.deliver_one(on(side))) {
        }
        two.deliver_all();
    }
};

// The conceder's acknowledgements are reset by the game's end as before
// the mend: the acknowledgement of the fight that crossed the concession
// counts for the end of the game on the conceder's screen only.
void concede_resetting_acknowledgements(GameState& g, int winner) {
    concede(g, winner);
    g.side_done[0] = g.side_done[1] = 0;
}

// Side 1 concedes while the result of a fight is shown, and side 0
// acknowledges that result at the same moment. Its "c" arrives after the
// concession on side 1's screen and before it on its own: counted for the
// end of the game on both, it means the same to both.
TEST_F(ConcessionCrossings, AnAcknowledgementCrossingAConcessionCountsOnBothScreens) {
    for (int first : {0, 1}) {
        SCOPED_TRACE("side " + std::to_string(first) + "'s line arrives first");
        fight_to_the_result();
        EXPECT_EQ(press(1, Click::line("concede")), Lines{"V"});
        EXPECT_EQ(press(0, Click::nothing()), Lines{"c"});
        deliver_side_first(first);
        for (int side = 0; side < 2; ++side) {
            EXPECT_EQ(game(side).after_ack, AFTER_ACK_NEW_CHOICE);
            EXPECT_EQ(game(side).side_done[0], 1) << "side 0 acknowledged on side " << side << "'s screen";
        }
        EXPECT_EQ(act(0, Click::nothing()), Lines{}) << "side 0 has acknowledged";
        EXPECT_EQ(act(1, Click::nothing()), Lines{"c"});
        EXPECT_EQ(game(0).phase, PHASE_FIRST_PLAYER);
        EXPECT_EQ(game(1).phase, PHASE_FIRST_PLAYER);
    }
}

TEST_F(ConcessionCrossings, WithoutTheMendTheCrossedAcknowledgementEndsTheGameOnOneScreen) {
    fight_to_the_result();
    two.check_lockstep = false;
    {
        ActiveInstance active(on(1));
        send_concede();
        concede_resetting_acknowledgements(game(1), 0);
    }
    press(0, Click::nothing());
    while (two.deliver_one_with(on(0), [](GameState& g, const std::string& line) {
        if (line == "V") concede_resetting_acknowledgements(g, instance().local_side);
        else apply_peer_message(g, line.c_str());
    })) {
    }
    two.deliver_all();
    act(1, Click::nothing());
    EXPECT_EQ(game(1).phase, PHASE_FIRST_PLAYER);
    EXPECT_EQ(game(0).phase, PHASE_RESULT) << "side 0 must acknowledge again";
    EXPECT_NE(two.difference(), "");
}

// Once a player has acknowledged a result, the peer's acknowledgement may
// end the fight there (and the turn go on) before a concession arrives.
// The player concedes once the result is over.
// The refusal says so, and when the player can concede; it never claims
// that no game is in progress (the text for a finished game or none).
TEST_F(ConcessionCrossings, NoConcessionWhileTheOwnAcknowledgementWaits) {
    for (bool by_key : {false, true}) {
        SCOPED_TRACE(by_key ? "F12" : "typed");
        const auto concede_now = [&]() {
            if (!by_key) return press(1, Click::line("concede"));
            const size_t before = two.transcript().size();
            {
                ActiveInstance active(on(1));
                handle_key(KEY_F12, 0, 0);
            }
            Lines sent;
            for (size_t i = before; i < two.transcript().size(); ++i) sent.push_back(two.transcript()[i].substr(2));
            return sent;
        };
        fight_to_the_result();
        EXPECT_EQ(act(1, Click::nothing()), Lines{"c"});
        EXPECT_EQ(concede_now(), Lines{});
        EXPECT_STREQ(newest_line(on(1)), game_texts.extra_texts[TEXT_CONCEDE_AFTER_RESULT]);
        EXPECT_EQ(game(1).after_ack, AFTER_ACK_FINISH_FIGHT);
        EXPECT_EQ(act(0, Click::nothing()), Lines{"c"});
        ASSERT_EQ(game(1).phase, PHASE_TURN);
        EXPECT_EQ(concede_now(), Lines{"V"});
        EXPECT_STREQ(newest_line(on(1)), game_texts.concede_done);
        two.deliver_all();
        EXPECT_EQ(concede_now(), Lines{}) << "the game is over";
        EXPECT_STREQ(newest_line(on(1)), game_texts.concede_not_possible);
    }
}

TEST_F(ConcessionCrossings, WithoutTheMendAConcessionAfterTheOwnAcknowledgementMeetsAGameThatWentOn) {
    fight_to_the_result();
    two.check_lockstep = false;
    press(1, Click::nothing());
    {
        ActiveInstance active(on(1));
        send_concede();
        concede(game(1), 0);
    }
    press(0, Click::nothing());
    two.deliver_all();
    EXPECT_EQ(game(1).phase, PHASE_FIRST_PLAYER) << "side 0's \"c\" ended the game there";
    EXPECT_EQ(game(0).phase, PHASE_RESULT) << "the fight ended first here, then the game";
    EXPECT_NE(two.difference(), "");
}

// Two concessions that cross, or a concession that crosses the move that
// won the game: each screen ends the game with its own line first and
// drops the other's. Both count the same result: the conceder's loss, or
// nothing when both conceded.
TEST_F(ConcessionCrossings, ConcessionsCrossingTheEndCountOneResult) {
    struct Case {
        const char* name;
        Click side0;     // side 0's last input
        Lines sent;
        int side0_wins;  // games won by side 0 as both count them
        int side1_wins;
    };
    const Case cases[] = {
        {"both concede", Click::line("concede"), {"V"}, 0, 0},
        {"side 0's move wins as side 1 concedes", Click::region(0, 0), {"M 4 0 0"}, 1, 0},
    };
    for (const Case& c : cases) {
        for (int first : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + ", side " + std::to_string(first) + "'s line arrives first");
            position([](GameState& g) {
                put_pieces(g, 0, {0, 1, 2});
                put_pieces(g, 1, {4});
                put_pieces(g, 5, {9});
            });
            press(0, Click::piece(4));
            EXPECT_EQ(press(0, c.side0), c.sent);
            EXPECT_EQ(press(1, Click::line("concede")), Lines{"V"});
            deliver_side_first(first);
            for (int side = 0; side < 2; ++side) {
                const GameState& g = game(side);
                EXPECT_EQ(g.phase, PHASE_RESULT);
                EXPECT_EQ(games_won_by_side(g, 0), c.side0_wins) << "on side " << side << "'s screen";
                EXPECT_EQ(games_won_by_side(g, 1), c.side1_wins) << "on side " << side << "'s screen";
            }
            act(0, Click::nothing());
            act(1, Click::nothing());
            EXPECT_EQ(game(0).phase, PHASE_FIRST_PLAYER);
        }
    }
}

// Piece 1 stops piece 9 jumping past it: side 0 has won at once, on both
// screens, whether or not side 1's concession crossed the "K". Without the
// mend play went on with piece 9 off the board, the win counted only at
// side 0's next move, and a concession in between took it away.
TEST_F(ConcessionCrossings, StoppingTheKeyPieceEndsTheGameAtOnce) {
    enum Crossing { NONE, SIDE_0_HEARS_FIRST, SIDE_1_HEARS_FIRST };
    for (Crossing crossing : {NONE, SIDE_0_HEARS_FIRST, SIDE_1_HEARS_FIRST}) {
        SCOPED_TRACE(crossing == NONE ? "no concession" : crossing == SIDE_0_HEARS_FIRST ? "a concession crosses, side 0 hears first" : "a concession crosses, side 1 hears first");
        position([](GameState& g) {
            put_pieces(g, 4, {9});
            put_pieces(g, 7, {1});
            put_pieces(g, 11, {3});
            put_pieces(g, 15, {2});
            put_pieces(g, 0, {12});
        }, 1);
        act(1, 9, Click::region(11, 0));
        ASSERT_EQ(game(0).phase, PHASE_INTERCEPTION);
        EXPECT_EQ(press(0, Click::piece(1)), Lines{"K"});
        if (crossing != NONE) {
            EXPECT_EQ(press(1, Click::line("concede")), Lines{"V"});
            deliver_side_first(crossing == SIDE_0_HEARS_FIRST ? 0 : 1);
        }
        two.deliver_all();
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE("on side " + std::to_string(side) + "'s screen");
            const GameState& g = game(side);
            EXPECT_EQ(g.pieces[9].place, -1);
            EXPECT_EQ(g.phase, PHASE_RESULT);
            EXPECT_EQ(g.after_ack, AFTER_ACK_NEW_CHOICE);
            EXPECT_EQ(games_won_by_side(g, 0), 1) << "side 0 won";
            EXPECT_EQ(games_won_by_side(g, 1), 0);
        }
        EXPECT_EQ(act(0, Click::line("concede")), Lines{}) << "nothing left to concede";
        act(0, Click::nothing());
        act(1, Click::nothing());
        EXPECT_EQ(game(0).phase, PHASE_FIRST_PLAYER);
        EXPECT_EQ(game(1).phase, PHASE_FIRST_PLAYER);
    }
}

// A concession crosses a card-granted move: the step aside is applied on
// the mover's screen and dropped after the game on the conceder's, so the
// finished fights differ. Play in the next game begins with no fight on
// both. Without the mend the step-aside flag left on the conceder's screen
// went into the next game there only, and the games parted once play
// began (found by the concurrent self-play stress, both ready buttons
// pressed at about the same time).
TEST_F(ConcessionCrossings, NothingOfAFightCrossedByAConcessionReachesTheNextGame) {
    for (int first : {0, 1}) {
        SCOPED_TRACE("side " + std::to_string(first) + "'s line arrives first");
        position(attacker_falls);
        act(0, 1, Click::region(10, 0));
        act(0, Click::card(6));  // side 0 may step aside
        act(1, Click::card(11));
        ASSERT_EQ(game(0).phase, PHASE_CARD_MOVE);
        EXPECT_EQ(press(0, Click::region(11, 0)), Lines{"E 1 11 0"});
        EXPECT_EQ(press(1, Click::line("concede")), Lines{"V"});
        deliver_side_first(first);
        act(0, Click::nothing());
        act(1, Click::nothing());
        ASSERT_EQ(game(0).phase, PHASE_FIRST_PLAYER);
        two.choose_tokens(0, 1);
        two.deploy_and_ready(0);
        two.deploy_and_ready(1);
        for (int side = 0; side < 2; ++side) {
            EXPECT_EQ(game(side).phase, PHASE_TURN);
            EXPECT_EQ(game(side).retreat_allowed[0], 0) << "side " << side;
        }
        EXPECT_EQ(two.difference(), "");
    }
}

}  // namespace
