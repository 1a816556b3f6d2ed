// The next game on the same connection starts clean: a piece the player
// still held when the last game ended is let go, since the sides may have
// changed and the deployment would act on it as on an own piece.
#include <gtest/gtest.h>

#include "tests/support/lockstep_fixture.h"

namespace {

using NextGame = LockstepTest;

TEST_F(NextGame, APieceHeldWhenTheGameEndedIsLetGo) {
    for (bool mended : {true, false}) {
        SCOPED_TRACE(mended ? "mended" : "the held piece kept as before");
        start_game_by_clicks(0, 1);  // the client plays side 0 and moves first
        Instance& client = two.client();
        ASSERT_EQ(client.local_side, 0);
        EXPECT_EQ(press(0, Click::piece(3)), Lines{});
        ASSERT_EQ(client.selected_piece, 3);
        EXPECT_EQ(act(1, Click::line("concede")), Lines{"V"});
        act(0, Click::nothing());
        act(1, Click::nothing());
        two.choose_tokens(1, 0);  // now the client plays side 1
        ASSERT_EQ(client.local_side, 1);
        ASSERT_EQ(client.game.phase, PHASE_DEPLOYMENT);
        if (!mended) client.selected_piece = 3;
        two.check_lockstep = mended;
        // A first click on a place of the other side's zone.
        const Lines sent = press(1, Click::region(15, 0));
        two.deliver_all();
        if (mended) {
            EXPECT_EQ(client.selected_piece, -1);
            EXPECT_EQ(sent, Lines{});
            EXPECT_EQ(client.game.pieces[3].place, -1);
        } else {
            EXPECT_EQ(sent, Lines{"W 3 15 0"}) << "the other side's piece deployed";
            EXPECT_NE(two.difference(), "");
        }
    }
}

}  // namespace
