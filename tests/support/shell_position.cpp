/*
 * Sets up the shell fixture by filling every named text, the score format and each status text
 * with strings that name their own slot, and by swapping the instance's exit and full-screen hooks
 * for recorders. The log mark starts at the current newest line. new_log_lines then reads the ring
 * from that mark up to newest.
 */
#include "tests/support/shell_position.h"

#include <cstdio>

#include "data/game_data.h"

ShellPosition::ShellPosition() {
    for (int slot = 1; slot <= NAMED_TEXTS; ++slot)
        std::snprintf(named_text(game_texts, slot), GAME_TEXT_SIZE, "named %d", slot);
    std::snprintf(game_texts.score_format, GAME_TEXT_SIZE, "%s", "%d %d %d %d %d %d %d %d %d");
    for (int k = 0; k < STATUS_TEXTS; ++k)
        std::snprintf(game_texts.status_texts[k], GAME_TEXT_SIZE, "status %d", k);
    inst.exit_program = [this](int status) { exits.push_back(status); };
    inst.toggle_fullscreen = [this] { ++fullscreen_toggles; };
    forget_log();
}

// Lines are told apart by their count since the mark, so the test must not
// add 100 or more between two looks.
std::vector<std::string> ShellPosition::new_log_lines() const {
    const MessageLog& log = inst.log;
    // Distance from the mark to newest on the ring. For example, with a ring of 100 lines, a mark
    // of 98 and newest at 2 give (2 - 98 + 100) % 100 = 4 new lines, read from i = 3 down to 0 so
    // the oldest comes first.
    const int added = (log.newest - log_mark_ + LOG_LINES) % LOG_LINES;
    std::vector<std::string> lines;
    for (int i = added - 1; i >= 0; --i) {
        const int at = (log.newest - i + LOG_LINES) % LOG_LINES;
        lines.push_back(std::to_string(log.kinds[at]) + ":" + log.lines[at]);
    }
    return lines;
}

void ShellPosition::forget_log() { log_mark_ = inst.log.newest; }
