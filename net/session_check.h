// The protocol's extensions between two instances of this program, and
// the divergence check they allow.
//
// After the greeting each instance announces what it supports on one line,
// "& dravolinth-extensions FEATURE...", whose letter no conforming peer
// acts on (it prints its warning for an unknown message and changes
// nothing). An extension is used only when both announced it; against a
// peer that speaks only the game's protocol nothing else changes.
//
// The divergence check ("digest"): at every sync point of the rules (a new
// game set up after the first-player choice, every turn begun) each
// instance sends "# SENT HANDLED DIGEST": how many lines of the game's
// protocol it has sent, how many of the peer's it has handled, and the
// digest of its whole game (rules/lockstep.h). The receiver compares it
// with its own game when both have then handled the same lines: the peer
// had handled every line sent from here (HANDLED is this instance's count
// of lines sent) and this instance has handled the SENT lines that came
// before the digest (lines arrive in order). Otherwise lines crossed and
// the two digests say nothing. On a difference the player is told, the
// session's lines and both digests are written to a report in the user's
// data directory, and the peer is told with "#! SENT HANDLED DIGEST" (the
// counts and the digest here): it may not have been able to compare (it
// had sent a line since), and tells its player too, unless it found the
// same difference itself (at the same counts, seen from its side).
// Then the server sends its whole record ("#= SENT HANDLED CHUNK HEX", 32
// bytes a line) and drops its undo points; the client takes it where both
// had handled the same lines and the record holds together, drops its undo
// points and shows the board anew: the two games agree again.
#pragma once

#include <cstdint>
#include <string>

#include "app/peer_session.h"

struct Instance;

constexpr const char* EXTENSIONS_NAME = "dravolinth-extensions";
// What this program announces: the features' names, in the order of
// their bits (FEATURE_DIGEST, FEATURE_RESUME, FEATURE_UNDO).
constexpr const char* FEATURE_NAMES[] = {"digest", "resume", "undo"};
constexpr unsigned ANNOUNCED_FEATURES = FEATURE_DIGEST | FEATURE_RESUME | FEATURE_UNDO;

// The active instance announces its extensions (once; after the greeting).
void announce_extensions();
// An extension line of the peer ('&' or '#'): handled here, true. Any other
// line: false, untouched. A digest line from a peer that did not announce
// the check is not an extension line (it is an unknown message).
bool handle_extension_line(Instance& inst, const char* line);
// After every step of the game (a local action, a handled line): a digest
// for each sync point the rules passed, when both check.
void check_sync_points(Instance& inst);

// Where divergence reports go: $XDG_DATA_HOME/dravolinth/ when that is an
// absolute path, else HOME/.local/share/dravolinth/; "" when neither.
std::string divergence_report_dir(const char* data_home, const char* home);
