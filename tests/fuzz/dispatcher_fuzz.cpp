// The message dispatcher on a live pair of instances, fed lines a peer
// could send: a server and a client that have played (by random clicks
// through the real click handler, every line delivered in order) to one of
// many saved positions of every phase, then receive the fuzzer's lines
// through the real receive path. Whatever an instance sends in answer (a
// token's "G") goes to the other. After every line both instances must
// keep the game-state invariants (rules/invariants.h), and a line the
// receiver refuses (malformed, unknown, stale or illegal) must leave it
// exactly as it was, game, snapshots, log and all, and send nothing; the
// one exception by design is a stale concession, which settles the result
// of a game that ended here first. A broken check aborts with its
// description.
//
// Input: byte 0 picks the position, byte 1's low bit the mode, the rest
// the lines (at most MAX_LINES):
//  - raw lines: the rest split at line feeds; each line's first byte says
//    who receives it (low bit: 0 server, 1 client), the other bytes are the
//    line as the connection would hand it over;
//  - letters with numbers: records of four bytes, a control byte (bits 0-4
//    the letter, bits 5-6 one field too few or too many, bit 7 the
//    receiver) and three numbers, each byte mapped to -2..23 or to one of a
//    few edge values (-100, 10, 1023, 1024, INT_MAX ...).
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "app/instance.h"
#include "app/trace.h"
#include "net/protocol.h"
#include "rules/invariants.h"
#include "scene/scene_state.h"
#include "tests/support/random_clicks.h"
#include "tests/support/two_instances.h"

namespace {

constexpr int MAX_LINES = 64;
constexpr int CLICKS_PLAYED = 60000;
constexpr int POSITIONS_PER_PHASE = 10;
constexpr int PHASES = 12;

// The parts of an instance that a received line can change (the hooks stay
// the harness's own): the record and what the screen shows of it.
struct SavedInstance {
    GameState game;
    GameState snapshots[2];
    SceneKeeper scenes;
    MessageLog log;
    int local_side, remote_side, selected_piece;
    bool is_server;
    RandomState own_rng;
    int own_seed;
    bool undo_request_pending;
    int32_t undo_request_ms;

    void save(const Instance& i) {
        game = i.game;
        snapshots[0] = i.snapshots[0];
        snapshots[1] = i.snapshots[1];
        scenes = *i.scenes;
        log = i.log;
        local_side = i.local_side;
        remote_side = i.remote_side;
        selected_piece = i.selected_piece;
        is_server = i.is_server;
        own_rng = i.own_rng;
        own_seed = i.own_seed;
        undo_request_pending = i.undo_request_pending;
        undo_request_ms = i.undo_request_ms;
    }
    void restore(Instance& i) const {
        i.game = game;
        i.snapshots[0] = snapshots[0];
        i.snapshots[1] = snapshots[1];
        *i.scenes = scenes;
        i.log = log;
        i.local_side = local_side;
        i.remote_side = remote_side;
        i.selected_piece = selected_piece;
        i.is_server = is_server;
        i.own_rng = own_rng;
        i.own_seed = own_seed;
        i.undo_request_pending = undo_request_pending;
        i.undo_request_ms = undo_request_ms;
    }
};

// The bytes of everything a received line could change on an instance.
struct InstanceBytes {
    std::vector<unsigned char> bytes;

    template <typename T>
    void add(const T& value) {
        const auto* p = reinterpret_cast<const unsigned char*>(&value);
        bytes.insert(bytes.end(), p, p + sizeof value);
    }
    void take(const Instance& i) {
        bytes.clear();
        add(i.game);
        add(i.snapshots);
        add(*i.scenes);
        add(i.log);
        add(i.local_side);
        add(i.remote_side);
        add(i.selected_piece);
        add(i.is_server);
        add(i.own_rng);
        add(i.own_seed);
        add(i.undo_request_pending);
        add(i.undo_request_ms);
    }
};

struct Position {
    SavedInstance server, client;
};

struct Fixture {
    TwoInstances two;
    std::vector<Position> positions;
    const char* incoming = nullptr;  // the line the receive hook hands over next
    // While fuzzing, what each instance sends goes here (the harness's own
    // queues keep a transcript, which would grow with every execution).
    std::deque<std::string> to_server, to_client;
};

[[noreturn]] void broken(const char* what, const std::string& detail, const std::string& line) {
    std::fprintf(stderr, "\n*** %s: %s\n*** after the line \"%s\"\n", what, detail.c_str(), line.c_str());
    std::abort();
}

// The record's invariants, and the shape of every scene kept beside it
// (the live one, and each snapshot's while it may be restored).
std::string violation(const Instance& inst) {
    std::string broken = instance_invariant_violation(inst);
    if (!broken.empty()) return broken;
    broken = scene_invariant_violation(inst.scene());
    if (!broken.empty()) return "scene: " + broken;
    for (int s = 0; s < 2; ++s) {
        if (!inst.snapshots[s].undo_valid) continue;
        broken = scene_invariant_violation(inst.scenes->snapshots[s]);
        if (!broken.empty()) return "scene of snapshot " + std::to_string(s) + ": " + broken;
    }
    return "";
}

void check_pair(Fixture& f, const std::string& line) {
    const std::string server = violation(f.two.server());
    if (!server.empty()) broken("server invariant broken", server, line);
    const std::string client = violation(f.two.client());
    if (!client.empty()) broken("client invariant broken", client, line);
}

// Keeps the position now and then: the first few of a phase always (some
// phases are rare), later ones at random, so they spread over the games.
// The phase is the server's, or 11 while the client waits for "G".
void consider_position(Fixture& f, RandomClicks& clicks, int per_phase[PHASES]) {
    const int client_phase = f.two.client().game.phase;
    const int phase = client_phase == PHASE_WAITING ? client_phase : f.two.server().game.phase;
    if (phase < 0 || phase >= PHASES || per_phase[phase] >= POSITIONS_PER_PHASE) return;
    if (per_phase[phase] >= 3 && clicks.next() % 3 != 0) return;
    per_phase[phase] += 1;
    // Built in place: a position holds both screens' scenes, too large for the stack.
    f.positions.emplace_back();
    f.positions.back().server.save(f.two.server());
    f.positions.back().client.save(f.two.client());
}

// Plays random games, each line delivered in order, and keeps positions of
// every phase, also between the lines of one input (the client between the
// server's "P" and "G").
void collect_positions(Fixture& f) {
    TwoInstances& two = f.two;
    two.check_lockstep = false;
    two.start();
    RandomClicks clicks(20240611);
    int per_phase[PHASES] = {};
    for (int n = 0; n < CLICKS_PLAYED; ++n) {
        clicks.play_one(two);
        while (two.pending(two.server()) + two.pending(two.client()) > 0) {
            Instance& to = two.pending(two.server()) ? two.server() : two.client();
            const std::string line = two.queue(to).front();
            two.deliver_one(to);
            check_pair(f, line);
            consider_position(f, clicks, per_phase);
        }
    }
    std::fprintf(stderr, "dispatcher_fuzz: %zu positions; per phase:", f.positions.size());
    for (int i = 0; i < PHASES; ++i) std::fprintf(stderr, " %d", per_phase[i]);
    std::fprintf(stderr, "\n");
}

Fixture& fixture() {
    static Fixture* f = [] {
        traces_enabled = false;
        auto* made = new Fixture();
        for (Instance* inst : {&made->two.server(), &made->two.client()}) {
            inst->receive_line = [made](char* buffer, int size) {
                if (!made->incoming || size <= 0) return false;
                std::snprintf(buffer, static_cast<size_t>(size), "%s", made->incoming);
                made->incoming = nullptr;
                return true;
            };
        }
        collect_positions(*made);
        if (made->positions.empty()) broken("no positions", "random play reached none", "");
        made->two.server().send_line = [made](const char* line) {
            made->to_client.emplace_back(line);
            return true;
        };
        made->two.client().send_line = [made](const char* line) {
            made->to_server.emplace_back(line);
            return true;
        };
        return made;
    }();
    return *f;
}

// Hands one line to the instance through its receive hook, as the idle
// step does, and checks both instances.
void receive(Fixture& f, Instance& to, const std::string& line) {
    static InstanceBytes before, after;
    before.take(to);
    const size_t sent_before = f.to_server.size() + f.to_client.size();
    f.incoming = line.c_str();
    MessageResult result;
    {
        ActiveInstance active(to);
        result = handle_peer_message(to.game);
    }
    f.incoming = nullptr;
    check_pair(f, line);
    // Nothing received (an empty line) changes nothing either.
    const bool settles = result == MessageResult::Ignored && line[0] == 'V';
    if (result != MessageResult::Applied && !settles) {
        after.take(to);
        if (after.bytes != before.bytes) broken("a refused line changed the receiver", "", line);
        if (f.to_server.size() + f.to_client.size() != sent_before) broken("a refused line sent a line", "", line);
    }
}

// One line to the instance, then whatever either sends in answer to the
// other, until nothing more is sent.
void deliver(Fixture& f, Instance& to, const std::string& line) {
    receive(f, to, line);
    while (!f.to_server.empty() || !f.to_client.empty()) {
        const bool for_server = !f.to_server.empty();
        std::deque<std::string>& queue = for_server ? f.to_server : f.to_client;
        const std::string next = queue.front();
        queue.pop_front();
        receive(f, for_server ? f.two.server() : f.two.client(), next);
    }
}

int number_of(uint8_t b) {
    static const int EDGES[32] = {-100, 10,  1023, 1024, -101, 99, 100, INT_MAX, INT_MIN, 22, 18,
                                  16,   5,   4,    3,    0,    -1, 517, 12,      30,      -3, 2,
                                  255,  256, 1000, 21,   17,   15, 11,  9,       8,       -1000000};
    if (b < 0xE0) return b % 26 - 2;
    return EDGES[b - 0xE0];
}

struct LetterKind {
    char letter;
    int fields;  // -1: chat text
};
const LetterKind LETTERS[24] = {
    {'A', 2}, {'C', 1}, {'E', 3}, {'G', 2}, {'H', 0}, {'K', 0}, {'M', 3}, {'P', 1},
    {'R', 1}, {'S', 1}, {'U', 0}, {'V', 0}, {'W', 3}, {'X', 1}, {'c', 0}, {'k', 0},
    {'s', 1}, {'u', 0}, {'?', 0}, {'$', 0}, {'!', -1}, {'Z', 2}, {'v', 0}, {'M', 3},
};

std::string structured_line(const uint8_t* rec) {
    const LetterKind& kind = LETTERS[(rec[0] & 0x1F) % 24];
    std::string line(1, kind.letter);
    if (kind.fields < 0) {
        line += ' ';
        for (int i = 1; i < 4; ++i) line += static_cast<char>(32 + rec[i] % 95);
        return line;
    }
    int fields = kind.fields;
    const int variation = (rec[0] >> 5) & 3;
    if (variation == 1 && fields > 0) fields -= 1;
    if (variation == 2) fields += 1;
    for (int i = 0; i < fields; ++i) line += " " + std::to_string(number_of(rec[1 + i % 3]));
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fixture& f = fixture();
    if (size < 2) return 0;
    const Position& start = f.positions[data[0] % f.positions.size()];
    start.server.restore(f.two.server());
    start.client.restore(f.two.client());
    f.to_server.clear();
    f.to_client.clear();
    const bool structured = data[1] & 1;
    data += 2;
    size -= 2;

    int lines = 0;
    if (structured) {
        for (size_t at = 0; at + 4 <= size && lines < MAX_LINES; at += 4, ++lines) {
            Instance& to = data[at] & 0x80 ? f.two.client() : f.two.server();
            deliver(f, to, structured_line(data + at));
        }
        return 0;
    }
    size_t at = 0;
    while (at < size && lines < MAX_LINES) {
        const uint8_t* end = static_cast<const uint8_t*>(std::memchr(data + at, '\n', size - at));
        const size_t length = (end ? static_cast<size_t>(end - data) : size) - at;
        if (length > 0) {
            Instance& to = data[at] & 1 ? f.two.client() : f.two.server();
            const std::string line(reinterpret_cast<const char*>(data + at + 1), length - 1);
            deliver(f, to, line);
            ++lines;
        }
        at += length + 1;
    }
    return 0;
}
