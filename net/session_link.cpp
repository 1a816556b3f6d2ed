/*
 * Bookkeeping for taking a broken peer connection up again. Once the peer's announcement is read,
 * the server makes a random hex secret and sends it as "& session"; the client keeps it, answers
 * "& session-kept", and both then print the resumable notice. Resume request and answer lines
 * carry each side's count of handled lines. acknowledge_lines drops the kept sent lines the peer
 * has handled, so lines_to_send_again returns exactly the rest. All state lives on the instance's
 * PeerSession.
 */
#include "net/session_link.h"

#include <sys/random.h>

#include <cstdio>
#include <cstring>

#include "app/instance.h"

namespace {

constexpr int SECRET_BYTES = 16;
constexpr const char* SESSION_PREFIX = "& session ";
constexpr const char* SESSION_KEPT_LINE = "& session-kept";
// Printed when both hold the secret (scripts wait for it).
constexpr const char* RESUMABLE_TEXT = "A broken connection will be waited for";

bool is_secret(const std::string& text) {
    // A secret is exactly 32 lowercase hex digits, the form new_session_secret produces; uppercase
    // digits are refused.
    if (text.size() != 2 * SECRET_BYTES) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// A count of lines: decimal digits only, at most nine of them.
bool parse_count(const char* text, int& count) {
    if (!text || !*text) return false;
    long value = 0;
    int digits = 0;
    for (const char* p = text; *p; ++p) {
        // Nine digits keep the value below 10^9, so the int cast is exact; a sign, blank or tenth
        // digit fails the whole count.
        if (*p < '0' || *p > '9' || ++digits > 9) return false;
        value = value * 10 + (*p - '0');
    }
    count = static_cast<int>(value);
    return true;
}

}  // namespace

std::string new_session_secret() {
    unsigned char bytes[SECRET_BYTES];
    size_t got = 0;
    while (got < sizeof bytes) {
        // getrandom may fill fewer bytes than asked, so the loop keeps going; an error or zero
        // return gives "" rather than a partly filled secret.
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n <= 0) return "";
        got += static_cast<size_t>(n);
    }
    static const char digits[] = "0123456789abcdef";
    std::string secret;
    for (const unsigned char b : bytes) {
        secret.push_back(digits[b >> 4]);
        secret.push_back(digits[b & 15]);
    }
    return secret;
}

bool same_secret(const std::string& kept, const std::string& offered) {
    // An empty kept secret never matches, so a server holding none refuses every resume request.
    if (kept.empty() || kept.size() != offered.size()) return false;
    unsigned char differ = 0;
    // Every byte difference is ORed in with no early exit, so the loop runs the full length
    // wherever the first mismatch is.
    for (size_t i = 0; i < kept.size(); ++i)
        differ |= static_cast<unsigned char>(kept[i] ^ offered[i]);
    return differ == 0;
}

std::string resume_request_line(const PeerSession& session) {
    return "& resume " + session.secret + " " + std::to_string(session.lines_handled);
}

bool parse_resume_request(const char* line, std::string& secret, int& handled) {
    if (!line || std::strncmp(line, "& resume ", 9) != 0) return false;
    const char* rest = line + 9;
    const char* space = std::strchr(rest, ' ');
    if (!space) return false;
    // The secret runs to the first blank; everything after it must be a bare count, so an extra
    // field fails parse_count.
    const std::string offered(rest, static_cast<size_t>(space - rest));
    if (!is_secret(offered) || !parse_count(space + 1, handled)) return false;
    secret = offered;
    return true;
}

std::string resume_answer_line(const PeerSession& session) {
    return "& resumed " + std::to_string(session.lines_handled);
}

bool parse_resume_answer(const char* line, int& handled) {
    if (!line || std::strncmp(line, "& resumed ", 10) != 0) return false;
    return parse_count(line + 10, handled);
}

bool acknowledge_lines(PeerSession& session, int handled) {
    if (handled < session.acknowledged || handled > session.lines_sent) return false;
    const int kept_from = session.lines_sent - static_cast<int>(session.unacknowledged.size());
    if (handled < kept_from) return false;  // lines the peer lacks are no longer kept
    while (session.lines_sent - static_cast<int>(session.unacknowledged.size()) < handled)
        session.unacknowledged.pop_front();
    session.acknowledged = handled;
    return true;
}

std::vector<std::string> lines_to_send_again(const PeerSession& session) {
    return {session.unacknowledged.begin(), session.unacknowledged.end()};
}

bool handle_link_line(Instance& inst, const char* line) {
    PeerSession& session = inst.session;
    if (!line) return false;
    if (std::strcmp(line, BYE_LINE) == 0) {
        // Said only where both take a connection up again; otherwise
        // nothing is waited for anyway.
        if (uses_feature(session, FEATURE_RESUME)) session.peer_left = true;
        return true;
    }
    if (std::strncmp(line, SESSION_PREFIX, std::strlen(SESSION_PREFIX)) == 0) {
        // Only the client takes a secret, once, from a peer that can resume.
        const std::string offered = line + std::strlen(SESSION_PREFIX);
        // Refused secret lines still return true: they are session lines, consumed without effect.
        if (inst.is_server || !uses_feature(session, FEATURE_RESUME) || !session.secret.empty() ||
            !is_secret(offered))
            return true;
        session.secret = offered;
        session.resumable = true;
        std::puts(RESUMABLE_TEXT);
        std::fflush(stdout);
        const ActiveInstance active(inst);
        send_line(SESSION_KEPT_LINE);
        return true;
    }
    if (std::strcmp(line, SESSION_KEPT_LINE) == 0) {
        // The resumable check keeps a repeated "& session-kept" from printing the notice twice.
        if (inst.is_server && !session.secret.empty() && !session.resumable) {
            session.resumable = true;
            std::puts(RESUMABLE_TEXT);
            std::fflush(stdout);
        }
        return true;
    }
    return false;
}

void peer_announced(Instance& inst) {
    PeerSession& session = inst.session;
    // Lines are kept only while keeps_sent_lines holds; otherwise they are cleared here so they
    // stop piling up.
    if (!keeps_sent_lines(session)) session.unacknowledged.clear();
    if (!inst.is_server || !uses_feature(session, FEATURE_RESUME) || !session.secret.empty()) return;
    session.secret = new_session_secret();
    if (session.secret.empty()) return;  // no random source: the session simply cannot resume
    const ActiveInstance active(inst);
    send_line((SESSION_PREFIX + session.secret).c_str());
}
