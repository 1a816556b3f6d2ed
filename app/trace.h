// Traces and diagnostics on standard output.
//
// The program always prints them; tools that replay thousands of games may
// switch them off for speed (they never change what the game does).
#pragma once

extern bool traces_enabled;

// printf to standard output when traces are enabled.
void trace_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// puts to standard output when traces are enabled.
void trace_puts(const char* text);
