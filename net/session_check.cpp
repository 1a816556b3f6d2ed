#include "net/session_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "app/instance.h"
#include "app/trace.h"
#include "data/game_texts.h"
#include "net/session_link.h"
#include "rules/invariants.h"
#include "rules/lockstep.h"
#include "rules/scene_reports.h"

namespace {

// Makes dir and its parents; true when it exists afterwards.
bool make_dirs(const std::string& dir) {
    for (size_t at = 1; at <= dir.size(); ++at) {
        if (at < dir.size() && dir[at] != '/') continue;
        const std::string part = dir.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Writes the report; the file's path, or "" when it could not be written.
std::string write_report(const Instance& inst, uint64_t here, uint64_t peer, int peer_sent, int peer_handled,
                         bool found_here) {
    const std::string dir = divergence_report_dir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (dir.empty() || !make_dirs(dir)) return "";
    char name[96];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(name, sizeof name, "divergence-%Y%m%d-%H%M%S", &local);
    // Two programs on one machine may both report in the same second.
    const std::string path = dir + name + (inst.is_server ? "-server-" : "-client-") + std::to_string(getpid()) + "-" +
                             std::to_string(inst.session.divergences) + ".txt";
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return "";
    std::fprintf(f, "Dravolinth divergence report\n");
    std::fprintf(f, "this instance: %s, playing side %d\n", inst.is_server ? "server" : "client", inst.local_side);
    std::fprintf(f, "found by %s\n", found_here ? "this instance" : "the peer");
    std::fprintf(f, "digest here %016" PRIx64 " after %d lines sent and %d handled\n", here,
                 inst.session.lines_sent, inst.session.lines_handled);
    std::fprintf(f, "digest of the peer %016" PRIx64 " after %d lines sent and %d handled\n", peer, peer_sent,
                 peer_handled);
    std::fprintf(f, "session lines (> sent, < received):\n");
    for (const std::string& line : inst.session.transcript) std::fprintf(f, "%s\n", line.c_str());
    const bool ok = std::fclose(f) == 0;
    return ok ? path : "";
}

// The record goes in chunks of this many bytes, one line each: 64 hex
// digits and at most 34 characters before them, within the 100 characters
// of a line.
constexpr int RECORD_CHUNK_BYTES = 32;
constexpr int RECORD_CHUNKS = (sizeof(GameState) + RECORD_CHUNK_BYTES - 1) / RECORD_CHUNK_BYTES;

// Server: its record goes to the client, which takes it where both had
// handled the same lines. Neither may undo past it: both drop their undo
// points (the client's are dropped with the record it takes).
void send_record(Instance& inst) {
    for (GameState& snapshot : inst.snapshots) snapshot.undo_valid = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&inst.game);
    static const char digits[] = "0123456789abcdef";
    const ActiveInstance active(inst);
    for (int chunk = 0; chunk < RECORD_CHUNKS; ++chunk) {
        char line[128];
        int at = std::snprintf(line, sizeof line, "%c= %d %d %d ", DIGEST_LETTER, inst.session.lines_sent,
                               inst.session.lines_handled, chunk);
        const int from = chunk * RECORD_CHUNK_BYTES;
        const int to = std::min<int>(from + RECORD_CHUNK_BYTES, sizeof(GameState));
        for (int i = from; i < to; ++i) {
            line[at++] = digits[bytes[i] >> 4];
            line[at++] = digits[bytes[i] & 15];
        }
        line[at] = '\0';
        send_line(line);
    }
    inst.session.repairs += 1;
}

// Client: the whole record has arrived; taken when both had handled the
// same lines when it was sent, and when it holds together.
void take_record(Instance& inst) {
    PeerSession& session = inst.session;
    if (session.record_handled != session.lines_sent || session.record_sent != session.lines_handled) return;
    GameState taken;
    std::memcpy(&taken, session.record_bytes.data(), sizeof taken);
    if (taken.server_side != 0 && taken.server_side != 1) return;
    const std::string broken = game_invariant_violation(taken);
    if (!broken.empty()) {
        trace_printf("WARNING!!! The peer's record was not taken: %s\n", broken.c_str());
        return;
    }
    inst.game = taken;
    for (GameState& snapshot : inst.snapshots) snapshot.undo_valid = 0;
    inst.local_side = 1 - taken.server_side;
    inst.remote_side = taken.server_side;
    inst.selected_piece = -1;
    session.repairs += 1;
    const ActiveInstance active(inst);
    report_to_scene(SceneReportKind::RECORD_ADOPTED);
    tell_player(inst, game_texts.extra_texts[TEXT_RECORD_TAKEN]);
}

// "#= SENT HANDLED CHUNK HEX": one chunk of the server's record.
void record_chunk(Instance& inst, const char* line) {
    PeerSession& session = inst.session;
    int sent = -1, handled = -1, chunk = -1, consumed = 0;
    char hex[2 * RECORD_CHUNK_BYTES + 1] = "";
    if (inst.is_server ||
        std::sscanf(line, "#= %d %d %d %64[0-9a-f]%n", &sent, &handled, &chunk, hex, &consumed) != 4 ||
        line[consumed] != '\0' || sent < 0 || handled < 0 || chunk < 0 || chunk >= RECORD_CHUNKS) {
        trace_printf("WARNING!!! Malformed record line dropped\n");
        return;
    }
    const int from = chunk * RECORD_CHUNK_BYTES;
    const int length = std::min<int>(RECORD_CHUNK_BYTES, sizeof(GameState) - from);
    if (static_cast<int>(std::strlen(hex)) != 2 * length) return;
    // A record arrives whole and in order; anything else starts it anew.
    if (chunk == 0) {
        session.record_bytes.clear();
        session.record_sent = sent;
        session.record_handled = handled;
    }
    if (sent != session.record_sent || handled != session.record_handled ||
        static_cast<int>(session.record_bytes.size()) != from) {
        session.record_bytes.clear();
        session.record_sent = session.record_handled = -1;
        return;
    }
    for (int i = 0; i < length; ++i) {
        const auto value = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
        session.record_bytes.push_back(static_cast<char>(value(hex[2 * i]) << 4 | value(hex[2 * i + 1])));
    }
    if (chunk == RECORD_CHUNKS - 1) {
        take_record(inst);
        session.record_bytes.clear();
        session.record_sent = session.record_handled = -1;
    }
}

void tell_divergence(Instance& inst, const std::string& report) {
    char line[LOG_LINE_SIZE];
    std::snprintf(line, sizeof line, game_texts.extra_texts[TEXT_DIVERGENCE],
                  report.empty() ? "no file (none could be written)" : report.c_str());
    tell_player(inst, line);
}

// A difference of the two games, found here (tell_peer) or by the peer:
// counted, reported, told to the player and, when found here, to the peer.
void found_difference(Instance& inst, uint64_t here, uint64_t peer, int peer_sent, int peer_handled,
                      bool tell_peer) {
    PeerSession& session = inst.session;
    session.divergences += 1;
    session.last_report = write_report(inst, here, peer, peer_sent, peer_handled, tell_peer);
    tell_divergence(inst, session.last_report);
    if (!tell_peer) {
        if (inst.is_server) send_record(inst);
        return;
    }
    session.found_at_sent = session.lines_sent;
    session.found_at_handled = session.lines_handled;
    char line[64];
    std::snprintf(line, sizeof line, "%c! %d %d %016" PRIx64, DIGEST_LETTER, session.lines_sent, session.lines_handled,
                  here);
    const ActiveInstance active(inst);
    send_line(line);
    if (inst.is_server) send_record(inst);
}

// "# SENT HANDLED DIGEST" (or "#! ..." for a difference found by the
// peer), every field present and nothing after.
bool parse_digest_line(const char* line, int& sent, int& handled, uint64_t& digest) {
    char hex[17] = "";
    int consumed = 0;
    const char* format = line[1] == '!' ? "#! %d %d %16[0-9a-f]%n" : "# %d %d %16[0-9a-f]%n";
    if (std::sscanf(line, format, &sent, &handled, hex, &consumed) != 3) return false;
    if (line[consumed] != '\0' || std::strlen(hex) != 16 || sent < 0 || handled < 0) return false;
    digest = std::strtoull(hex, nullptr, 16);
    return true;
}

// True when line was an announcement of this program's extensions.
bool handle_announcement(Instance& inst, const char* line) {
    // "& NAME FEATURE...": the features of a name this program knows.
    const size_t name_length = std::strlen(EXTENSIONS_NAME);
    if (std::strncmp(line, "& ", 2) != 0 || std::strncmp(line + 2, EXTENSIONS_NAME, name_length) != 0) return false;
    const char* rest = line + 2 + name_length;
    if (*rest != ' ' && *rest != '\0') return false;
    for (const char* p = rest; *p;) {
        while (*p == ' ') ++p;
        const char* end = p;
        while (*end && *end != ' ') ++end;
        const size_t length = static_cast<size_t>(end - p);
        for (unsigned bit = 0; bit < sizeof FEATURE_NAMES / sizeof FEATURE_NAMES[0]; ++bit)
            if (length == std::strlen(FEATURE_NAMES[bit]) && std::strncmp(p, FEATURE_NAMES[bit], length) == 0)
                inst.session.peer_features |= 1u << bit;
        p = end;
    }
    return true;
}

}  // namespace

std::string divergence_report_dir(const char* data_home, const char* home) {
    if (data_home && data_home[0] == '/') return std::string(data_home) + "/dravolinth/";
    if (home && home[0] == '/') return std::string(home) + "/.local/share/dravolinth/";
    return "";
}

void announce_extensions() {
    Instance& inst = instance();
    if (inst.session.announced) return;
    inst.session.announced = true;
    std::string line = std::string(1, EXTENSIONS_LETTER) + " " + EXTENSIONS_NAME;
    for (unsigned bit = 0; bit < sizeof FEATURE_NAMES / sizeof FEATURE_NAMES[0]; ++bit)
        if (ANNOUNCED_FEATURES & (1u << bit)) line += std::string(" ") + FEATURE_NAMES[bit];
    send_line(line.c_str());
}

bool handle_extension_line(Instance& inst, const char* line) {
    if (!line) return false;
    if (line[0] == EXTENSIONS_LETTER) {
        if (handle_link_line(inst, line)) return true;
        if (handle_announcement(inst, line)) peer_announced(inst);
        return true;
    }
    if (line[0] != DIGEST_LETTER || !uses_feature(inst.session, FEATURE_DIGEST)) return false;
    if (line[1] == '=') {
        record_chunk(inst, line);
        return true;
    }
    int peer_sent = 0, peer_handled = 0;
    uint64_t peer_digest = 0;
    if (!parse_digest_line(line, peer_sent, peer_handled, peer_digest)) {
        trace_printf("WARNING!!! Malformed digest dropped: \"%s\"\n", line);
        return true;
    }
    PeerSession& session = inst.session;
    // The peer has handled this many lines: those need not be kept.
    if (keeps_sent_lines(session)) acknowledge_lines(session, peer_handled);
    if (line[1] == '!') {
        // The peer found a difference. Found here too at the same point (the
        // peer's counts are this instance's, the other way round): told.
        if (peer_sent == session.found_at_handled && peer_handled == session.found_at_sent) return true;
        found_difference(inst, lockstep_digest(inst), peer_digest, peer_sent, peer_handled, false);
        return true;
    }
    // Comparable only when both games have handled the same lines.
    if (peer_handled != session.lines_sent || peer_sent != session.lines_handled) return true;
    session.digests_compared += 1;
    const uint64_t here = lockstep_digest(inst);
    if (here == peer_digest) return true;
    found_difference(inst, here, peer_digest, peer_sent, peer_handled, true);
    return true;
}

void check_sync_points(Instance& inst) {
    if (inst.events.sync_points == inst.session.sync_points_seen) return;
    inst.session.sync_points_seen = inst.events.sync_points;
    if (!uses_feature(inst.session, FEATURE_DIGEST)) return;
    char line[64];
    std::snprintf(line, sizeof line, "%c %d %d %016" PRIx64, DIGEST_LETTER, inst.session.lines_sent,
                  inst.session.lines_handled, lockstep_digest(inst));
    const ActiveInstance active(inst);
    send_line(line);
}
