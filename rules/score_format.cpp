/*
 * Fills a buffer with nine score integers through a caller's printf format, once format_matches
 * accepts it.
 */
#include "rules/score_format.h"

#include <cstdio>

#include "text/checked_format.h"

bool score_format_valid(const char* format) { return format_matches(format, "ddddddddd"); }

void format_score(char* buffer, std::size_t size, const char* format, const int values[SCORE_VALUES]) {
    if (size == 0) return;
    if (!score_format_valid(format)) {
        // A rejected format is copied as plain text through %s, so no conversion in it reads an
        // argument. A null format gives an empty string.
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
