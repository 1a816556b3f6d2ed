// Taking a lost connection up again: the lines and the bookkeeping.
//
// Between two instances that both announced "resume" (net/session_check.h)
// a broken connection does not end the session. The server makes a secret
// of 128 random bits and gives it to the client ("& session HEX"); the
// client keeps it ("& session-kept"), and from then on both wait for each
// other when the connection breaks. The secret is never shown, printed or
// kept in a transcript.
//
// Every line of the game's protocol is numbered in the order sent (the
// extension lines are not) and kept until the peer is known to have
// handled it: each digest line ("# SENT HANDLED DIGEST") and each
// reconnection say how many it has handled. To reconnect, the client
// reaches the server again and sends "& resume SECRET HANDLED"; the server
// answers "& resumed HANDLED" (its own count); then each sends again, in
// order, exactly the lines the other has not handled, and the session goes
// on. So every line is applied once and in order, whatever broke where.
// Anyone else who connects while the seat is held gets one line,
// "& seat-taken ...", and is closed; the session is not disturbed.
//
// A player who leaves on purpose says "& bye" first: the peer then ends
// at once, as with a peer that speaks only the game's protocol.
//
// Plain bookkeeping on PeerSession; the sockets are driven by
// net/session_link_asio.h.
#pragma once

#include <string>
#include <vector>

#include "app/peer_session.h"

struct Instance;

// How long a lost connection is waited for before the peer is given up
// (the client tries again every one to two seconds meanwhile).
constexpr int RESUME_PATIENCE_MS = 12 * 60 * 1000;
// How long the client waits between two attempts.
constexpr int RESUME_RETRY_MS = 1000;

// The line a newcomer gets while the seat is held.
constexpr const char* SEAT_TAKEN_LINE =
    "& seat-taken A game is in progress here; its seat is kept for the player who left it.";
constexpr const char* SEAT_TAKEN_PREFIX = "& seat-taken ";
constexpr const char* BYE_LINE = "& bye";

// 32 hex digits from the system's random source; "" when it has none.
std::string new_session_secret();
// Compares a secret in a time that does not depend on where they differ.
bool same_secret(const std::string& kept, const std::string& offered);

// "& resume SECRET HANDLED", "& resumed HANDLED".
std::string resume_request_line(const PeerSession& session);
bool parse_resume_request(const char* line, std::string& secret, int& handled);
std::string resume_answer_line(const PeerSession& session);
bool parse_resume_answer(const char* line, int& handled);

// The peer has handled `handled` of the lines sent: the kept lines up to
// it are dropped. False (nothing changed) when it cannot be: more than
// were sent, or fewer than it already acknowledged.
bool acknowledge_lines(PeerSession& session, int handled);
// The kept lines after the peer's `handled`, in order (after
// acknowledge_lines(handled) succeeded: every kept line).
std::vector<std::string> lines_to_send_again(const PeerSession& session);

// The session's own extension lines ("& session ...", "& session-kept",
// "& bye"): handled, true; anything else false.
bool handle_link_line(Instance& inst, const char* line);
// The peer's announcement has been read: the server gives the secret when
// both announced "resume"; without it, no line is kept any more.
void peer_announced(Instance& inst);
