/*
 * Checks printf-style formats against a string of expected conversion letters ('d' or 's'), and
 * fills a format once it has been checked. format_matches skips literal text and "%%", passes over
 * flags, width and precision, then requires each conversion to equal the next expected letter.
 */
#include "text/checked_format.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

bool is_flag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The letter a conversion stands for, 0 for one that is not allowed.
char conversion_letter(char c) {
    // Without the '\0' test, strchr would match the string's own terminator.
    if (c != '\0' && std::strchr("diuoxX", c)) return 'd';
    if (c == 's') return 's';
    return 0;
}

}  // namespace

bool format_matches(const char* format, const char* expected) {
    if (!format || !expected) return false;
    const char* want = expected;
    for (const char* c = format; *c; ++c) {
        if (*c != '%') continue;
        ++c;
        // The loop's own ++c then steps past the second '%'.
        if (*c == '%') continue;
        while (is_flag(*c)) ++c;
        while (is_digit(*c)) ++c;
        if (*c == '.') {
            ++c;
            while (is_digit(*c)) ++c;
        }
        const char letter = conversion_letter(*c);
        if (!letter || *want != letter) return false;
        ++want;
    }
    // Expected letters left unused mean too few conversions, so the match fails.
    return *want == '\0';
}

void checked_format_detail::fill(char* out, std::size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::vsnprintf(out, size, format, args);
#pragma GCC diagnostic pop
    va_end(args);
}
