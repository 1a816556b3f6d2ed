/*
 * Prints the program name and the build-defined version on one line.
 */
#include "app/version.h"

#include <cstdio>

#ifndef DRAV_VERSION
#error "the build defines DRAV_VERSION"
#endif

const char PROGRAM_VERSION[] = DRAV_VERSION;

void print_version(const char* program) { std::printf("%s %s\n", program, PROGRAM_VERSION); }
