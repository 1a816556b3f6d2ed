// The score line's format comes from the data file: it is used with its
// nine numbers only when it asks for exactly nine integers, and otherwise
// shown as it stands, so no data file can make the formatting read past
// its arguments.
//
// Text from the record; decides nothing.
#pragma once

#include <cstddef>

#include "rules/game_state.h"

constexpr int SCORE_VALUES = 9;
constexpr int SCORE_TEXT_SIZE = 512;

// True when format holds exactly SCORE_VALUES conversions, each a plain
// integer conversion (d, i, u, o, x, X with optional flags, width and
// precision; no '*', no positional or length modifiers); "%%" is text.
bool score_format_valid(const char* format);

// Writes the score line into buffer (always terminated, cut to size).
void format_score(char* buffer, std::size_t size, const char* format, const int values[SCORE_VALUES]);

// The score line; a score format without exactly nine integer conversions
// is shown as it stands. The result lives in a buffer owned by the module.
// The tally is counted for the player of this instance (is_server).
const char* score_text(const GameState& g, bool is_server);
