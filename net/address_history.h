// The client's list of server addresses used before (myaddresses.txt):
// one address per line, newest first.
//
// Core: plain files, no window.
#pragma once

#include <cstdio>

constexpr int MAX_HISTORY = 48;
constexpr int HISTORY_ENTRY_SIZE = 512;  // 511 characters and the terminator

struct AddressHistory {
    char entries[MAX_HISTORY][HISTORY_ENTRY_SIZE];  // newest first
    int lengths[MAX_HISTORY];
    int count;
};

// Reads at most MAX_HISTORY addresses from path; a missing file gives an
// empty history. Each address ends with a line feed (a carriage return just
// before it is dropped); a last line without its line feed is not taken.
// Empty lines, lines too long for an entry and lines holding a NUL byte
// (which no address holds, and which would cut the entry short of its
// recorded length) are passed over.
void load_address_history(AddressHistory& history, const char* path);
// The same from a file already open for reading (read to its end or to
// the 48th address; not closed).
void read_address_history(AddressHistory& history, FILE* file);

// Writes address first, then every entry that differs from it, in their
// order. The file is written beside path under a temporary name and then
// renamed over it, so a crash or a full disk leaves the old list whole.
// False (and the old file untouched) when it could not be written.
bool save_address_history(const AddressHistory& history, const char* address, const char* path);
