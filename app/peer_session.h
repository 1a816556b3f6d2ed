// What one instance knows of the session with its peer beyond the game:
// whether both speak the protocol's extensions, how many lines of the
// game's protocol each way it has sent and handled, and the session's
// lines for a divergence report.
//
// Plain per-instance data; net/session_check.h keeps it.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

// The most lines of the session kept for a divergence report (the newest).
constexpr size_t SESSION_TRANSCRIPT_LINES = 20000;

struct PeerSession {
    bool announced = false;       // this instance announced the extensions
    unsigned peer_features = 0;   // the FEATURE_* bits the peer announced
    int lines_sent = 0;           // lines of the game's protocol sent (extension lines not counted)
    int lines_handled = 0;        // the peer's lines of the game's protocol handled, whatever came of them
    int sync_points_seen = 0;     // the rules' sync points already checked (GameEvents::sync_points)
    int digests_compared = 0;     // the peer's digests compared with this game
    int divergences = 0;          // of those, how many differed
    std::string last_report;      // the file of the last divergence report, "" none
    // This instance's counts of lines sent and handled where it last found
    // a difference (-1 never): the peer's word of the same difference is
    // not told twice.
    int found_at_sent = -1;
    int found_at_handled = -1;
    std::deque<std::string> transcript;  // "> line" sent, "< line" received
    // Client: the server's record as it arrives after a difference
    // ("#= SENT HANDLED CHUNK HEX"), and the server's counts it was sent at.
    std::string record_bytes;
    int record_sent = -1;
    int record_handled = -1;
    int repairs = 0;              // client: records taken; server: records sent

    // Taking a lost connection up again (net/session_link.h).
    std::string secret;           // the session's secret, "" none: never shown, logged or kept in a transcript
    bool resumable = false;       // both hold the secret: a lost connection is waited for
    bool peer_left = false;       // the peer said it leaves on purpose
    // Lines of the game's protocol sent and not yet known to be handled by
    // the peer, in order: line number acknowledged + 1 first.
    std::deque<std::string> unacknowledged;
    int acknowledged = 0;         // the peer has handled this many of the lines sent
    bool link_down = false;       // the connection is lost and waited for
    int32_t down_since_ms = 0;
    int32_t next_attempt_ms = 0;  // client: when to try to reconnect next
    int resumes = 0;              // how many times the connection was taken up again
    int lines_sent_again = 0;     // lines sent once more after a reconnection
    int strangers_refused = 0;    // connections refused while the seat was held
};

// The letters of the extension lines: no conforming peer acts on them (it
// prints its warning for an unknown letter and changes nothing).
constexpr char EXTENSIONS_LETTER = '&';  // "& dravolinth-extensions FEATURE..."
constexpr char DIGEST_LETTER = '#';      // "# SENT HANDLED DIGEST", "#! SENT HANDLED DIGEST", "#= ..."
// The letter of the counted extension lines ("% undo-declined"): unlike
// '&' and '#' they are counted and kept like the game's lines, since they
// change what the peer's game accepts next. Sent only to a peer that
// announced their feature.
constexpr char COUNTED_EXTENSION_LETTER = '%';

// The extensions, as bits of what a peer announced; each is used only
// when both announced it (uses_feature).
enum : unsigned {
    FEATURE_DIGEST = 1u << 0,  // "digest": the divergence check
    FEATURE_RESUME = 1u << 1,  // "resume": a broken connection is taken up again
    FEATURE_UNDO = 1u << 2,    // "undo": an undo offer is answered in words, never by the clock
};
bool uses_feature(const PeerSession& session, unsigned feature);

// Whether the lines sent are kept until the peer acknowledges them: when
// both announced "resume", and before the peer's announcement can have
// come (its first line).
bool keeps_sent_lines(const PeerSession& session);

bool is_extension_line(const char* line);
// Counts a line of the game's protocol and keeps every line for a report.
void note_line_sent(PeerSession& session, const char* line);
void note_line_received(PeerSession& session, const char* line);
