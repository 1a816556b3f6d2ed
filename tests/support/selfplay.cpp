#include "tests/support/selfplay.h"

#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <set>
#include <sstream>

#include "net/protocol.h"
#include "net/session_check.h"
#include "rules/invariants.h"
#include "rules/lockstep.h"

namespace {

constexpr int EVENT_MS = 400;         // the clock moves on by up to this at every event
constexpr uint32_t CONCEDE_ONE_IN = 400;
constexpr uint32_t DOUBLE_CLICK_ONE_IN = 25;
constexpr size_t MAX_REPORTS = 8;

}  // namespace

const char* const UNDO_ANSWER_AFTER_THE_HOLD = "an undo answer arriving after the requester's hold ended";

namespace {

// Divergence reports of the run go to a temporary directory of its own,
// never to the user's data directory; it is removed at the end unless a
// report was written there.
struct ReportDirectory {
    std::string dir;
    ~ReportDirectory() {
        if (dir.empty()) return;
        rmdir((dir + "/dravolinth").c_str());
        rmdir(dir.c_str());
    }
};

void use_report_directory() {
    static ReportDirectory reports;
    if (!reports.dir.empty()) return;
    char pattern[] = "/tmp/drav-selfplay-XXXXXX";
    if (!mkdtemp(pattern)) return;
    reports.dir = pattern;
    setenv("XDG_DATA_HOME", reports.dir.c_str(), 1);
}

class Session {
public:
    Session(uint64_t seed, const SelfPlayOptions& options)
        : seed_(seed), options_(options), actions_(seed, ActionChoice{options.undo_requests}) {
        two_.start();
        // A game seed of the session's own, which the server sends in "G".
        two_.server().own_seed = static_cast<int>(seed % 1024);
        if (options.extensions) {
            use_report_directory();
            for (Instance* inst : {&two_.server(), &two_.client()}) {
                const ActiveInstance active(*inst);
                announce_extensions();
            }
        }
    }

    SelfPlayFigures run() {
        figures_.sessions = 1;
        for (int n = 0; n < options_.games_per_session && !failed_; ++n) {
            game_number_ = n + 1;
            if (play_game()) ++figures_.games;
        }
        for (const std::string& line : two_.transcript())
            if (line.size() > 2) ++figures_.sent[line[2]];
        figures_.digests_compared = server().session.digests_compared + client().session.digests_compared;
        return figures_;
    }

private:
    Instance& server() { return two_.server(); }
    Instance& client() { return two_.client(); }
    const char* tag(const Instance& inst) { return &inst == &two_.server() ? "S" : "C"; }
    bool undo_in_words() { return uses_feature(server().session, FEATURE_UNDO); }
    bool quiet() { return two_.pending(server()) == 0 && two_.pending(client()) == 0; }

    void note(const std::string& event) {
        events_.push_back(event);
        while (events_.size() > options_.report_events) events_.pop_front();
    }

    void fail(long& counter, const std::string& what) {
        ++counter;
        failed_ = true;
        if (figures_.reports.size() >= MAX_REPORTS) return;
        std::ostringstream out;
        out << delivery_name(options_.delivery) << " session seed " << seed_ << ", game " << game_number_
            << ", action " << game_actions_ << ": " << what << "\n  last events:";
        for (const std::string& e : events_) out << "\n    " << e;
        figures_.reports.push_back(out.str());
    }

    // The letters sent since the two games last agreed: the crossing.
    std::string letters_since_agreement() {
        std::set<char> letters;
        const std::vector<std::string>& t = two_.transcript();
        for (size_t i = agreed_mark_; i < t.size(); ++i)
            if (t[i].size() > 2) letters.insert(t[i][2]);
        return std::string(letters.begin(), letters.end());
    }

    // Between two peers that answer undo offers in words the requester is
    // held until the answer arrives: no divergence is of the tolerated kind.
    std::string crossing_kind(const std::string& letters) {
        if (acted_after_hold_ && !undo_in_words()) return UNDO_ANSWER_AFTER_THE_HOLD;
        if (letters.find_first_of("uU") != std::string::npos) return "undo request or answer crossing";
        if (letters.find('V') != std::string::npos) return "concession crossing";
        return "crossing of " + letters;
    }

    void check_invariants(const Instance& inst, const std::string& after) {
        if (failed_) return;
        std::string broken = instance_invariant_violation(inst);
        if (broken.empty()) broken = scene_invariant_violation(inst.scene());
        if (!broken.empty()) fail(figures_.invariant_failures, std::string(tag(inst)) + " invariant after " + after + ": " + broken);
    }

    void compare_if_quiet() {
        if (failed_ || !quiet()) return;
        ++figures_.comparisons;
        const std::string diff = two_.difference();
        if (diff.empty() && digest_flagged_) {
            fail(figures_.false_alarms, "the digests differed, yet the games agree");
            return;
        }
        if (diff.empty()) {
            agreed_mark_ = two_.transcript().size();
            acted_after_hold_ = false;
            return;
        }
        const std::string letters = letters_since_agreement();
        ++figures_.divergence_kinds[crossing_kind(letters)];
        fail(figures_.divergences,
             "the games parted (lines since they last agreed: " + letters + "):\n" + where() + "\n" + diff);
    }

    // Where each instance stands, for a report.
    std::string where() {
        std::ostringstream out;
        for (Instance* inst : {&server(), &client()}) {
            const GameState& g = inst->game;
            out << tag(*inst) << ": side " << inst->local_side << ", phase " << g.phase << ", to move "
                << g.current_side << ", after_ack " << g.after_ack << ", side_done " << int(g.side_done[0])
                << int(g.side_done[1]) << ", undo request " << (inst->undo_request_pending ? "pending" : "none")
                << (inst->undo_offer_pending ? ", offer open" : "") << "; ";
        }
        return out.str();
    }

    bool deliver(Instance& to) {
        if (two_.pending(to) == 0) return false;
        const std::string line = two_.queue(to).front();
        MessageResult result = MessageResult::Applied;
        two_.deliver_one_with(to, [&](GameState& g, const std::string& l) {
            result = options_.receiver ? options_.receiver(g, l) : apply_peer_message(g, l.c_str());
        });
        ++figures_.lines;
        std::string event = std::string("-> ") + tag(to) + " " + line;
        if (result == MessageResult::Ignored) {
            ++figures_.dropped_stale;
            event += "   (dropped as stale)";
        } else if (result == MessageResult::Illegal) {
            ++figures_.dropped_illegal;
            event += "   (refused as illegal)";
        }
        note(event);
        check_invariants(to, "\"" + line + "\"");
        // In order, a line is dropped only by design: the server drops the
        // client's undo request when its own is pending (its own wins).
        const bool by_design = result == MessageResult::Ignored && line == "u" && to.is_server;
        const bool extension = result == MessageResult::Extension;
        if (result != MessageResult::Applied && !by_design && !extension && options_.delivery == Delivery::IN_ORDER)
            fail(figures_.dropped_in_order, std::string(tag(to)) + " dropped a line sent in order: " + line);
        // A difference of digests is only told: the comparison below judges
        // the games. Found while the games agree, it is a false alarm.
        if (to.session.divergences > digest_divergences_seen_[&to == &server() ? 0 : 1]) {
            digest_divergences_seen_[&to == &server() ? 0 : 1] = to.session.divergences;
            ++figures_.digest_divergences;
            digest_flagged_ = true;
            note(std::string("   ") + tag(to) + " found the digests of the two games differ");
        }
        compare_if_quiet();
        return true;
    }

    void deliver_everything() {
        // Each pass offers one line to each side, so neither side's
        // queue runs ahead of the other's.
        while (!failed_) {
            const bool to_server = deliver(server());
            const bool to_client = deliver(client());
            if (!to_server && !to_client) break;
        }
    }

    // A player whose undo request is still unanswered when its hold ends
    // may act again, or ask again; an answer still on its way then crosses
    // that action, or is taken for the answer to the new request.
    void note_action_after_hold(const Instance& who, bool was_pending, size_t sent_before) {
        const std::vector<std::string>& t = two_.transcript();
        if (!was_pending) return;
        for (size_t i = sent_before; i < t.size(); ++i) {
            if (t[i][0] != tag(who)[0] || t[i].size() <= 2) continue;
            if (is_game_message(t[i][2]) || t[i][2] == 'u') acted_after_hold_ = true;
        }
    }

    void play(Instance& who, const std::vector<Input>& inputs) {
        const bool was_pending = who.undo_request_pending;
        const size_t sent_before = two_.transcript().size();
        for (const Input& input : inputs) {
            play_input(two_, who, input);
            note(std::string(tag(who)) + " " + describe(input));
            check_invariants(who, describe(input));
        }
        ++figures_.actions;
        ++game_actions_;
        if (!inputs.empty() && actions_.one_in(DOUBLE_CLICK_ONE_IN)) {
            // One of the inputs again, before anything arrives.
            ++figures_.double_clicks;
            const Input& again = inputs[actions_.next() % inputs.size()];
            play_input(two_, who, again);
            note(std::string(tag(who)) + " " + describe(again) + "   (again)");
            check_invariants(who, describe(again));
        }
        note_action_after_hold(who, was_pending, sent_before);
        compare_if_quiet();
    }

    // One action of who's player, from its own screen; false when it has none.
    bool act(Instance& who) {
        std::vector<Input> action;
        if (!actions_.choose(two_, who, action)) return false;
        bool concede_now = game_actions_ >= options_.max_actions || actions_.one_in(CONCEDE_ONE_IN);
        {
            ActiveInstance active(who);
            concede_now = concede_now && game_in_progress(who.game);
        }
        play(who, concede_now ? actions_.concession() : action);
        return true;
    }

    bool step_in_order() {
        Instance* order[2] = {&server(), &client()};
        if (actions_.one_in(2)) std::swap(order[0], order[1]);
        for (Instance* who : order) {
            if (act(*who)) {
                deliver_everything();
                return true;
            }
        }
        return false;
    }

    bool step_concurrent() {
        enum Event { TO_SERVER, TO_CLIENT, SERVER_ACTS, CLIENT_ACTS };
        std::vector<std::pair<Event, int>> events = {
            {TO_SERVER, two_.pending(server()) ? 3 : 0},
            {TO_CLIENT, two_.pending(client()) ? 3 : 0},
            {SERVER_ACTS, 2},
            {CLIENT_ACTS, 2},
        };
        for (;;) {
            int total = 0;
            for (const auto& e : events) total += e.second;
            if (total == 0) return false;
            int left = static_cast<int>(actions_.next() % static_cast<uint32_t>(total));
            size_t i = 0;
            while (left >= events[i].second) left -= events[i++].second;
            bool happened = false;
            switch (events[i].first) {
            case TO_SERVER: happened = deliver(server()); break;
            case TO_CLIENT: happened = deliver(client()); break;
            case SERVER_ACTS: happened = act(server()); break;
            case CLIENT_ACTS: happened = act(client()); break;
            }
            if (happened) return true;
            events[i].second = 0;
        }
    }

    bool play_game() {
        bool started = false;
        game_actions_ = 0;
        const size_t game_mark = two_.transcript().size();
        const long step_limit = 6L * options_.max_actions + 600;
        for (long steps = 0; !failed_; ++steps) {
            for (Instance* inst : {&server(), &client()}) {
                const int phase = inst->game.phase;
                if (phase != PHASE_FIRST_PLAYER && phase != PHASE_WAITING) started = true;
            }
            if (started && quiet() && server().game.phase == PHASE_FIRST_PLAYER &&
                client().game.phase == PHASE_FIRST_PLAYER) {
                count_game_events(game_mark);
                return true;
            }
            if (steps > step_limit) {
                fail(figures_.stuck, "no end after " + std::to_string(steps) + " events:\n" + where());
                return false;
            }
            two_.advance_clock(static_cast<int>(actions_.next() % (EVENT_MS + 1)));
            const bool moved = options_.delivery == Delivery::IN_ORDER ? step_in_order() : step_concurrent();
            if (moved) continue;
            // Nobody can act: a requester held for an answer that does not
            // come waits out its hold. Answered in words, the hold has no
            // end but the answer: the offered player can always accept or
            // play on, so a requester held with nobody able to act is stuck.
            const bool held = undo_request_open(server()) || undo_request_open(client());
            if (held && !undo_in_words()) {
                two_.advance_clock(UNDO_HOLD_MS);
                note("* clock " + std::to_string(UNDO_HOLD_MS));
                continue;
            }
            // A side without a move left has nothing to do but concede.
            if (concede_without_moves()) continue;
            // Stuck: neither player has anything left to do, and nothing
            // is on its way. A failure like a divergence.
            fail(figures_.stuck, "neither player has anything left to do:\n" + where());
            return false;
        }
        return false;
    }

    bool concede_without_moves() {
        for (Instance* who : {&server(), &client()}) {
            ActiveInstance active(*who);
            const GameState& g = who->game;
            if (g.phase != PHASE_TURN || g.current_side != who->local_side || !game_in_progress(g)) continue;
            ++figures_.no_move_left;
            note(std::string(tag(*who)) + " has no move left");
            play(*who, actions_.concession());
            if (options_.delivery == Delivery::IN_ORDER) deliver_everything();
            return true;
        }
        return false;
    }

    void count_game_events(size_t game_mark) {
        bool undo = false, conceded = false;
        const std::vector<std::string>& t = two_.transcript();
        for (size_t i = game_mark; i < t.size(); ++i) {
            if (t[i].size() == 3 && t[i][2] == 'U') undo = true;
            if (t[i].size() == 3 && t[i][2] == 'V') conceded = true;
        }
        figures_.games_with_undo += undo;
        figures_.games_conceded += conceded;
    }

    uint64_t seed_;
    SelfPlayOptions options_;
    TwoInstances two_;
    SelfPlayActions actions_;
    SelfPlayFigures figures_;
    std::deque<std::string> events_;
    size_t agreed_mark_ = 0;
    bool acted_after_hold_ = false;  // since the games last agreed
    int game_number_ = 0;
    int game_actions_ = 0;
    bool failed_ = false;
    bool digest_flagged_ = false;          // a digest differed since the games last agreed
    int digest_divergences_seen_[2] = {0, 0};  // each instance's count of differing digests
};

}  // namespace

const char* delivery_name(Delivery delivery) {
    return delivery == Delivery::IN_ORDER ? "in-order" : "concurrent";
}

void SelfPlayFigures::add(const SelfPlayFigures& o) {
    sessions += o.sessions;
    games += o.games;
    actions += o.actions;
    lines += o.lines;
    comparisons += o.comparisons;
    divergences += o.divergences;
    digests_compared += o.digests_compared;
    digest_divergences += o.digest_divergences;
    false_alarms += o.false_alarms;
    invariant_failures += o.invariant_failures;
    dropped_in_order += o.dropped_in_order;
    stuck += o.stuck;
    dropped_stale += o.dropped_stale;
    dropped_illegal += o.dropped_illegal;
    double_clicks += o.double_clicks;
    no_move_left += o.no_move_left;
    games_with_undo += o.games_with_undo;
    games_conceded += o.games_conceded;
    for (const auto& s : o.sent) sent[s.first] += s.second;
    for (const auto& d : o.divergence_kinds) divergence_kinds[d.first] += d.second;
    for (const std::string& r : o.reports)
        if (reports.size() < MAX_REPORTS) reports.push_back(r);
}

std::string SelfPlayFigures::summary() const {
    std::ostringstream out;
    out << games << " games in " << sessions << " sessions, " << actions << " actions, " << lines
        << " lines delivered, " << comparisons << " comparisons\n"
        << "divergences " << divergences << ", invariant failures " << invariant_failures << ", stuck " << stuck
        << ", lines dropped in order " << dropped_in_order << "\n"
        << "lines dropped as stale " << dropped_stale << ", refused as illegal " << dropped_illegal
        << ", double clicks " << double_clicks << "\n"
        << "games with an accepted undo " << games_with_undo << ", conceded " << games_conceded
        << " (" << no_move_left << " by a side without a move)\n";
    if (digests_compared > 0 || digest_divergences > 0)
        out << "digests compared " << digests_compared << ", differing " << digest_divergences << ", false alarms "
            << false_alarms << "\n";
    out << "lines sent:";
    for (const auto& s : sent) out << " " << s.first << "=" << s.second;
    for (const auto& d : divergence_kinds) out << "\n  divergences, " << d.first << ": " << d.second;
    return out.str();
}

SelfPlayFigures play_session(uint64_t seed, const SelfPlayOptions& options) { return Session(seed, options).run(); }

uint64_t session_seed(uint64_t run_seed, uint64_t n) {
    // splitmix64 of the pair
    uint64_t z = run_seed * 0x9E3779B97F4A7C15ull + n + 1;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
