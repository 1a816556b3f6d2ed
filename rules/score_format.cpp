#include "rules/score_format.h"

#include <cstdio>
#include <cstring>

namespace {

bool is_flag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_integer_conversion(char c) { return c != '\0' && std::strchr("diuoxX", c) != nullptr; }

}  // namespace

bool score_format_valid(const char* format) {
    if (!format) return false;
    int conversions = 0;
    for (const char* c = format; *c; ++c) {
        if (*c != '%') continue;
        ++c;
        if (*c == '%') continue;
        while (is_flag(*c)) ++c;
        while (is_digit(*c)) ++c;
        if (*c == '.') {
            ++c;
            while (is_digit(*c)) ++c;
        }
        if (!is_integer_conversion(*c)) return false;
        ++conversions;
    }
    return conversions == SCORE_VALUES;
}

void format_score(char* buffer, std::size_t size, const char* format, const int values[SCORE_VALUES]) {
    if (size == 0) return;
    if (!score_format_valid(format)) {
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
