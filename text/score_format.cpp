/*
 * Writes the score line from the data file's format and nine tallies, checking the format before
 * it reaches snprintf.
 */
#include "text/score_format.h"

#include <cstdio>

#include "data/game_data.h"
#include "text/checked_format.h"

bool score_format_valid(const char* format) { return format_matches(format, "ddddddddd"); }

void format_score(char* buffer, std::size_t size, const char* format, const int values[SCORE_VALUES]) {
    if (size == 0) return;
    if (!score_format_valid(format)) {
        // A rejected format is printed as plain text through "%s", so none of its conversions
        // reads an argument; a null format prints as empty.
        std::snprintf(buffer, size, "%s", format ? format : "");
        return;
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // Checked above: nine integer conversions, nothing else that reads an argument.
    std::snprintf(buffer, size, format, values[0], values[1], values[2], values[3], values[4], values[5],
                  values[6], values[7], values[8]);
#pragma GCC diagnostic pop
}

const char* score_text(const GameState& g, bool is_server) {
    // One static buffer: each call overwrites the text the last call returned.
    static char buffer[SCORE_TEXT_SIZE];
    const int w0 = tally_wins(g, is_server, 0), w1 = tally_wins(g, is_server, 1);
    const int l0 = tally_losses(g, is_server, 0), l1 = tally_losses(g, is_server, 1);
    // Total wins, total losses, all games, then wins, losses and games for tally 0, then for tally
    // 1; e.g. w0 2, l0 1, w1 3, l1 0 give 5, 1, 6, 2, 1, 3, 3, 0, 3.
    const int values[SCORE_VALUES] = {w0 + w1, l0 + l1, w0 + w1 + l0 + l1, w0, l0, w0 + l0, w1, l1, w1 + l1};
    format_score(buffer, sizeof buffer, game_texts.score_format, values);
    return buffer;
}
