#include "app/peer_session.h"

namespace {

void keep(PeerSession& session, const char* direction, const char* line) {
    if (session.transcript.size() >= SESSION_TRANSCRIPT_LINES) session.transcript.pop_front();
    session.transcript.push_back(std::string(direction) + line);
}

}  // namespace

bool uses_feature(const PeerSession& session, unsigned feature) {
    return session.announced && (session.peer_features & feature) != 0;
}

bool is_extension_line(const char* line) {
    return line && (line[0] == EXTENSIONS_LETTER || line[0] == DIGEST_LETTER);
}

void note_line_sent(PeerSession& session, const char* line) {
    if (!line) return;
    if (!is_extension_line(line)) ++session.lines_sent;
    keep(session, "> ", line);
}

void note_line_received(PeerSession& session, const char* line) {
    if (!line) return;
    if (!is_extension_line(line)) ++session.lines_handled;
    keep(session, "< ", line);
}
