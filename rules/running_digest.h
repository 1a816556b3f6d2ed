// A running digest of one connection's game, which two instances of the
// game print (or compare) as they go, so that two programs that part are
// caught at the first line after which they disagree, not at the end of
// the game.
//
// Shared deterministic core. It takes in every line applied on this
// instance, the lines it sent and the lines it received, kept apart by the
// instance that sent them: each instance applies the lines of one
// direction in the order they were sent, while the two directions may
// interleave differently on the two screens (a crossing). A point of the
// game is the number of lines of each direction applied; the value at a
// point digests the lines up to it and the game record there
// (lockstep_digest). Two instances at the same point have applied the
// same lines, and must give the same value, whatever the interleaving.
#pragma once

#include <cstdint>

struct Instance;

struct RunningDigest {
    int32_t lines[2] = {0, 0};          // lines applied, sent by the server [0] / the client [1]
    uint64_t chain[2] = {0, 0};         // digest of those lines, in order
};

// One line applied on this instance, sent by the server or by the client.
void add_line_to_digest(RunningDigest& d, bool sent_by_server, const char* line);
// The value at the present point, with inst's game record as it is now.
uint64_t running_digest_value(const RunningDigest& d, const Instance& inst);
