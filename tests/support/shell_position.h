// A BoardPosition whose instance records what the shell does through its
// hooks (exits, full-screen toggles, redraw requests), with recognisable
// game texts: named slot n reads "named n", status entry k "status k", and
// the score format prints its nine numbers separated by blanks.
#pragma once

#include <string>
#include <vector>

#include "tests/support/positions.h"

class ShellPosition : public BoardPosition {
protected:
    ShellPosition();

    // Log lines added since the fixture started (or since forget_log),
    // oldest first, each as "kind:text".
    std::vector<std::string> new_log_lines() const;
    void forget_log();

    std::vector<int> exits;  // statuses passed to exit_program
    int fullscreen_toggles = 0;

private:
    int log_mark_ = 0;  // newest at the last forget_log
};
