// The program's version, as the build sets it (one number for the game,
// the computer player and the installed package).
#pragma once

extern const char PROGRAM_VERSION[];

// "<program> <version>" and a line feed on standard output, for --version.
void print_version(const char* program);
