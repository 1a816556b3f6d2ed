// Concessions that cross the peer's acknowledgement, the peer's own
// concession or the end of the game, played in both delivery orders
// through the two-instance harness. Each mended crossing is also played the
// way the code was before (written out here), which parts the screens.
#include <gtest/gtest.h>

#include <string>

#include "net/protocol.h"
#include "rules/turns.h"
#include "tests/support/lockstep_fixture.h"
#include "tests/support/positions.h"

namespace {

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
TEST_F(ConcessionCrossings, NoConcessionWhileTheOwnAcknowledgementWaits) {
    fight_to_the_result();
    EXPECT_EQ(act(1, Click::nothing()), Lines{"c"});
    EXPECT_EQ(act(1, Click::line("concede")), Lines{});
    EXPECT_EQ(game(1).after_ack, AFTER_ACK_FINISH_FIGHT);
    EXPECT_EQ(act(0, Click::nothing()), Lines{"c"});
    ASSERT_EQ(game(1).phase, PHASE_TURN);
    EXPECT_EQ(act(1, Click::line("concede")), Lines{"V"});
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
                EXPECT_EQ(g.wins[0] + g.losses[1], c.side0_wins) << "on side " << side << "'s screen";
                EXPECT_EQ(g.wins[1] + g.losses[0], c.side1_wins) << "on side " << side << "'s screen";
            }
            act(0, Click::nothing());
            act(1, Click::nothing());
            EXPECT_EQ(game(0).phase, PHASE_FIRST_PLAYER);
        }
    }
}

}  // namespace
