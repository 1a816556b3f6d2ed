// The scripted player that tools and benchmarks use reaches every stage,
// for both sides, through the rules' own actions.
#include "rules/script_player.h"

#include <gtest/gtest.h>

#include "app/trace.h"
#include "app/random.h"
#include "data/game_data.h"
#include "rules/setup.h"
#include "tests/support/fake_clock.h"

namespace {

// One scripted stage with the game phase it must leave the game in.
struct Stage {
    ScriptStage stage;
    int phase;
};

TEST(ScriptPlayer, ReachesEveryStageForBothSides) {
    traces_enabled = false;
    const Stage stages[] = {
        {SCRIPT_TOKENS, PHASE_FIRST_PLAYER}, {SCRIPT_LINEUP, PHASE_DEPLOYMENT},
        {SCRIPT_DEPLOYMENT, PHASE_DEPLOYMENT}, {SCRIPT_PLAY, PHASE_TURN},
        {SCRIPT_FIGHT, PHASE_RESULT}, {SCRIPT_GAME_OVER, PHASE_RESULT},
    };
    for (const Stage& s : stages)
        for (int side : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "stage " << s.stage << " side " << side);
            Instance inst;
            ActiveInstance active(inst);
            // Each action moves this clock on, so it is kept in a variable that the callback
            // updates.
            uint32_t ms = 1000;
            set_clock_ms(ms);
            // A fixed seed makes each scripted run repeat the same game.
            seed_random(inst.game, 1);
            prepare_game_state(inst.game);
            // A return of 0 means the data file loaded; without it the game has nothing to play.
            ASSERT_EQ(load_game_data_file(DRAV_SOURCE_DIR "/assets/drav.dat", inst.scene(), inst.game, game_texts), 0);
            init_game_objects(inst.game);
            int actions = 0;
            // The callback runs once per scripted action, counting it and moving the hand-set
            // clock 3000 ms on before the next.
            ASSERT_TRUE(play_script(inst, s.stage, side, 6, [&] {
                ++actions;
                set_clock_ms(ms += 3000);
            }));
            const GameState& g = inst.game;
            EXPECT_EQ(g.phase, s.phase);
            EXPECT_EQ(inst.local_side, side);
            if (s.stage == SCRIPT_DEPLOYMENT) {
                int placed = 0;
                // A piece counts as placed when its place is 0 or more.
                for (const Piece& p : g.pieces) placed += p.place >= 0;
                EXPECT_EQ(placed, PIECE_COUNT);
            }
            if (s.stage == SCRIPT_FIGHT) {
                EXPECT_EQ(g.after_ack, AFTER_ACK_FINISH_FIGHT);
            }
            if (s.stage == SCRIPT_GAME_OVER) {
                EXPECT_EQ(g.after_ack, AFTER_ACK_NEW_CHOICE);
            }
        }
    // Puts back the real clock once all stages and sides have run.
    restore_clock();
}

}  // namespace
