// Assembles incoming bytes into lines.
//
// Shared core (no sockets): the connection feeds whatever a read returned
// and takes whole lines out, one per call. A line ends at CR LF, a lone LF
// or a lone CR, also when the CR ends one read and the LF starts the next.
// Lines up to LINE_READER_MAX characters are kept whole; a longer line is
// read to its end and dropped with a warning, so its rest is never taken
// for a line of its own. Empty lines (which a conforming peer never sends)
// and lines holding a NUL byte are passed over.
#pragma once

#include "net/protocol.h"

// The longest line kept: the message buffer less its terminator.
constexpr int LINE_READER_MAX = MESSAGE_BUFFER_SIZE - 1;
// Bytes a reader holds between a read and the taking of its lines.
constexpr int LINE_READER_RAW = 4096;

struct LineReader {
    char raw[LINE_READER_RAW];  // received bytes not yet looked at
    int raw_begin;
    int raw_end;
    char line[LINE_READER_MAX + 1];  // the line being assembled
    int line_length;  // characters seen in this line (may pass LINE_READER_MAX)
    bool has_nul;     // the line holds a NUL byte
    bool after_cr;    // the last line ended with CR: an LF next belongs to it
};

void reset_line_reader(LineReader& r);
// Free room for the next read (feed never takes more than this).
int line_reader_room(LineReader& r);
// Stores up to line_reader_room bytes; returns how many were taken.
int feed_line_reader(LineReader& r, const char* data, int n);
// Takes the next whole line into out (size bytes, terminated, the line end
// removed). False when no whole line has arrived yet; what has arrived of
// it is kept for the next call.
bool next_line(LineReader& r, char* out, int size);
