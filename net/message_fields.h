// Strict reading of a received message line's numeric fields, and a safe
// copy of peer text for printing.
//
// Shared core: no state, no allocation.
#pragma once

// A message with numbers is its letter followed, for each field, by exactly
// one blank and a whole decimal number (an optional '-' and at least one
// digit), with nothing after the last field. Reads exactly count fields of
// line (line[0] is the letter) into out; false when the line has fewer or
// more fields or anything else in it. Numbers too large for an int are
// read as INT_MAX or INT_MIN, so a range check rejects them.
bool parse_message_fields(const char* line, int count, int out[]);

// Copies text into out (size bytes, always terminated, cut when longer) with
// every control character replaced by '?', so text from the peer can be
// printed without reaching the terminal as commands.
void printable_copy(const char* text, char* out, int size);
