#include "app/peer_session.h"

#include <cstring>

namespace {

// The line that gives the session's secret is kept without it.
bool gives_secret(const char* line) { return std::strncmp(line, "& session ", 10) == 0; }

void keep(PeerSession& session, const char* direction, const char* line) {
    if (session.transcript.size() >= SESSION_TRANSCRIPT_LINES) session.transcript.pop_front();
    session.transcript.push_back(std::string(direction) + (gives_secret(line) ? "& session (secret)" : line));
}

}  // namespace

bool uses_feature(const PeerSession& session, unsigned feature) {
    return session.announced && (session.peer_features & feature) != 0;
}

bool is_extension_line(const char* line) {
    return line && (line[0] == EXTENSIONS_LETTER || line[0] == DIGEST_LETTER);
}

bool keeps_sent_lines(const PeerSession& session) {
    if (!session.announced) return false;
    if (session.peer_features != 0) return uses_feature(session, FEATURE_RESUME);
    // A peer announces before any line of the game: one that has sent a
    // line of the game without it never will.
    return session.lines_handled == 0;
}

void note_line_sent(PeerSession& session, const char* line) {
    if (!line) return;
    if (!is_extension_line(line)) {
        ++session.lines_sent;
        if (keeps_sent_lines(session)) session.unacknowledged.push_back(line);
    }
    keep(session, "> ", line);
}

void note_line_received(PeerSession& session, const char* line) {
    if (!line) return;
    if (!is_extension_line(line)) {
        ++session.lines_handled;
        if (!keeps_sent_lines(session)) session.unacknowledged.clear();
    }
    keep(session, "< ", line);
}
