// printf-style formats that come from the data file. A format is filled
// only when its conversions are exactly the ones its arguments need, in
// their order; otherwise the built-in wording stands in, so no data file
// can make the formatting read an argument that is not there or read one
// as the wrong type.
//
// Shared core, no window.
#pragma once

#include <cstddef>
#include <type_traits>

// True when format holds exactly the conversions of expected, in order:
// 'd' stands for a plain integer conversion (d, i, u, o, x or X), 's' for a
// string. Flags, a width and a precision are allowed; '*', positional
// arguments, length modifiers and any other conversion are not. "%%" is
// text. A null format matches nothing.
bool format_matches(const char* format, const char* expected);

namespace checked_format_detail {
// vsnprintf of a format already checked against the arguments.
void fill(char* out, std::size_t size, const char* format, ...);

template <typename T>
constexpr char letter() {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, const char*>,
                  "format arguments are int or const char*");
    return std::is_same_v<T, int> ? 'd' : 's';
}
inline int pass(int v) { return v; }
inline const char* pass(const char* s) { return s ? s : ""; }
}  // namespace checked_format_detail

// Writes format filled with args into out (always terminated, cut to
// size) when it matches the arguments' conversions; otherwise fallback
// (the built-in wording) when that matches; otherwise out is left empty.
// Returns whether format itself was used.
template <typename... Args>
bool format_checked(char* out, std::size_t size, const char* format, const char* fallback,
                    Args... args) {
    if (size == 0) return false;
    out[0] = '\0';
    const char expected[] = {checked_format_detail::letter<Args>()..., '\0'};
    const bool own = format_matches(format, expected);
    const char* use = own ? format : (format_matches(fallback, expected) ? fallback : nullptr);
    if (!use) return false;
    // Checked above: one conversion per argument, each of its argument's type.
    checked_format_detail::fill(out, size, use, checked_format_detail::pass(args)...);
    return own;
}
