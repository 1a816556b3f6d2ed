/*
 * Writes traces to standard output while traces_enabled is on; the switch is read at each call.
 */
#include "app/trace.h"

#include <cstdarg>
#include <cstdio>

bool traces_enabled = true;

void trace_printf(const char* format, ...) {
    if (!traces_enabled) return;
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
}

void trace_puts(const char* text) {
    if (traces_enabled) std::puts(text);
}
