// Console commands and the command actions: what each logs, sends and
// changes in the active instance.
#include "app/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fake_clock.h"
#include "tests/support/shell_position.h"

namespace {

using Lines = std::vector<std::string>;

class ConsoleTest : public ShellPosition {
protected:
    ConsoleTest() { inst.snapshots[0].undo_valid = 1; }
};

struct CommandCase {
    const char* text;
    bool is_command;
    const char* sent;
    Lines logged;
    int exits;
    int fullscreen;
};

// Side 0 to move in phase 0 with an undo snapshot: every command can act.
TEST_F(ConsoleTest, CommandsMatchTheWholeTextExactly) {
    const CommandCase cases[] = {
        {"undo", true, "u\n", {"2:named 3"}, 0, 0},
        {"concede", true, "V\n", {"2:named 8"}, 0, 0},
        {"fullscreen", true, "", {}, 0, 1},
        {"status", true, "?\n", {"2:status 0"}, 0, 0},
        {"score", true, "$\n", {"2:0 1 1 0 1 1 0 0 0"}, 0, 0},  // the loss conceded above
        {"exit", true, "", {}, 1, 0},
        {"help", true, "", {"2:named 1", "2:named 2"}, 0, 0},
        {"Help", false, "", {}, 0, 0},
        {" help", false, "", {}, 0, 0},
        {"help ", false, "", {}, 0, 0},
        {"EXIT", false, "", {}, 0, 0},
        {"scores", false, "", {}, 0, 0},
        {"", false, "", {}, 0, 0},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        sent.clear();
        exits.clear();
        fullscreen_toggles = 0;
        forget_log();
        EXPECT_EQ(run_console_command(c.text), c.is_command);
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(new_log_lines(), c.logged);
        EXPECT_EQ(static_cast<int>(exits.size()), c.exits);
        if (c.exits > 0) {
            EXPECT_EQ(exits[0], 0);
        }
        EXPECT_EQ(fullscreen_toggles, c.fullscreen);
        g.phase = PHASE_TURN;  // concede ended the game; the next case plays on
    }
}

TEST_F(ConsoleTest, UndoRequestIsSentOnlyWhenAvailable) {
    struct Case {
        const char* what;
        int phase;
        bool snapshot_valid;
        bool available;
    };
    const Case cases[] = {
        {"own snapshot during play", PHASE_TURN, true, true},
        {"own snapshot in a fight", PHASE_CHOOSE_CARDS, true, true},
        {"no snapshot", PHASE_TURN, false, false},
        {"during deployment", PHASE_DEPLOYMENT, true, false},
        {"during the first-player choice", PHASE_FIRST_PLAYER, true, false},
    };
    set_clock_ms(4321);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sent.clear();
        forget_log();
        inst.undo_request_pending = false;
        inst.undo_request_ms = 0;
        g.phase = c.phase;
        inst.snapshots[0].undo_valid = c.snapshot_valid;
        inst.snapshots[1].undo_valid = 1;  // the opponent's snapshot does not count

        cmd_undo();

        EXPECT_EQ(sent, c.available ? "u\n" : "");
        EXPECT_EQ(new_log_lines(), Lines{c.available ? "2:named 3" : "2:named 4"});
        EXPECT_EQ(inst.undo_request_pending, c.available);
        EXPECT_EQ(inst.undo_request_ms, c.available ? 4321 : 0);
    }
}

TEST_F(ConsoleTest, ConcedeCountsALossOnlyWhileAGameIsInProgress) {
    g.phase = PHASE_DEPLOYMENT;
    cmd_concede();
    EXPECT_EQ(sent, "");
    EXPECT_EQ(new_log_lines(), Lines{"2:named 9"});
    EXPECT_EQ(tally_losses(g, inst.is_server, 0), 0);

    forget_log();
    g.phase = PHASE_TURN;
    cmd_concede();
    EXPECT_EQ(sent, "V\n");
    EXPECT_EQ(new_log_lines(), Lines{"2:named 8"});
    EXPECT_EQ(tally_losses(g, inst.is_server, 0), 1);
    EXPECT_EQ(tally_wins(g, inst.is_server, 0) + tally_wins(g, inst.is_server, 1), 0);
    EXPECT_EQ(g.phase, PHASE_RESULT);

    // The game is decided: a second concession is refused.
    forget_log();
    sent.clear();
    cmd_concede();
    EXPECT_EQ(sent, "");
    EXPECT_EQ(new_log_lines(), Lines{"2:named 9"});
    EXPECT_EQ(tally_losses(g, inst.is_server, 0), 1);
}

// Status and score show this instance's own view; the peer answers its
// request with its own line.
TEST_F(ConsoleTest, StatusAndScoreShowTheLocalView) {
    g.current_side = 1;  // the opponent moves: this side waits
    count_result(g, inst.is_server, 0, true, 2);
    count_result(g, inst.is_server, 1, true, 1);
    count_result(g, inst.is_server, 1, false, 4);
    cmd_status();
    cmd_score();
    EXPECT_EQ(new_log_lines(), (Lines{"2:status 1", "2:3 4 7 2 0 2 1 4 5"}));
    EXPECT_EQ(sent, "?\n$\n");
}

}  // namespace
