// Random self-play in lockstep, many games: two instances in one process
// play each other with random actions, in either delivery mode, and every
// divergence, broken invariant and stuck game is counted (see
// tests/support/selfplay.h for what is checked and when).
//
//   selfplay_stress [--games N] [--seed S[,S...]] [--delivery in-order|concurrent|both]
//                   [--no-undo] [--extensions] [--games-per-session N] [--max-actions N]
//                   [--session K] [--allow-divergences N]
//
// --games N     complete games per delivery mode and seed (default 1000)
// --seed S,...  the runs' seeds, one run each; session k of a run plays
//               from session_seed(S, k)
// --session K   plays only session K of the run (to look at a failure
//               again; one seed)
// --extensions  both instances announce the protocol's extensions and
//               compare digests of their games at every sync point; a
//               digest that differs while the games agree fails the run
//
// Prints the figures of each run and mode and the first failures with the
// events that led to them. Exit status 0 when no invariant broke, no game
// got stuck (neither player had anything left to do, or a game had no
// end), in-order play never parted and concurrent play parted only by the
// one crossing left (an undo answer arriving after the requester's hold),
// at most --allow-divergences times per run (default 0); with --extensions
// the undo offer is answered in words and no divergence is allowed; 1
// otherwise; 2 on a bad argument.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/selfplay.h"

namespace {

struct Run {
    long games = 1000;
    std::vector<uint64_t> seeds{1};
    bool in_order = true;
    bool concurrent = true;
    long only_session = -1;
    long allow_divergences = 0;
    SelfPlayOptions options;
};

void usage() {
    std::fprintf(stderr,
                 "usage: selfplay_stress [--games N] [--seed S[,S...]] [--delivery in-order|concurrent|both]\n"
                 "                       [--no-undo] [--extensions] [--games-per-session N] [--max-actions N]\n"
                 "                       [--session K] [--allow-divergences N]\n");
}

bool number(const char* text, long& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!text[0] || *end || v < 0) return false;
    out = v;
    return true;
}

// "S" or "S,S,...".
bool seed_list(const char* text, std::vector<uint64_t>& out) {
    out.clear();
    std::string item;
    for (const char* c = text;; ++c) {
        if (*c == ',' || *c == '\0') {
            long n = 0;
            if (!number(item.c_str(), n)) return false;
            out.push_back(static_cast<uint64_t>(n));
            item.clear();
            if (*c == '\0') return true;
        } else {
            item += *c;
        }
    }
}

bool parse(int argc, char** argv, Run& run) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long n = 0;
        if (arg == "--no-undo") {
            run.options.undo_requests = false;
            continue;
        }
        if (arg == "--extensions") {
            run.options.extensions = true;
            continue;
        }
        if (!value) return false;
        ++i;
        if (arg == "--delivery") {
            const std::string v = value;
            if (v != "in-order" && v != "concurrent" && v != "both") return false;
            run.in_order = v != "concurrent";
            run.concurrent = v != "in-order";
            continue;
        }
        if (arg == "--seed") {
            if (!seed_list(value, run.seeds)) return false;
            continue;
        }
        if (!number(value, n)) return false;
        if (arg == "--games") run.games = n;
        else if (arg == "--games-per-session" && n > 0) run.options.games_per_session = static_cast<int>(n);
        else if (arg == "--max-actions" && n > 0) run.options.max_actions = static_cast<int>(n);
        else if (arg == "--session") run.only_session = n;
        else if (arg == "--allow-divergences") run.allow_divergences = n;
        else return false;
    }
    return run.only_session < 0 || run.seeds.size() == 1;
}

SelfPlayFigures run_mode(const Run& run, uint64_t seed, Delivery delivery) {
    SelfPlayOptions options = run.options;
    options.delivery = delivery;
    SelfPlayFigures total;
    if (run.only_session >= 0) {
        options.report_events = 100000;
        total.add(play_session(session_seed(seed, static_cast<uint64_t>(run.only_session)), options));
        return total;
    }
    for (uint64_t k = 0; total.games < run.games; ++k) {
        const SelfPlayFigures f = play_session(session_seed(seed, k), options);
        if (!f.reports.empty() && total.reports.size() < 8) std::printf("session %llu failed\n", static_cast<unsigned long long>(k));
        total.add(f);
        if (f.games == 0 && total.sessions > run.games) break;  // nothing completes: give up
    }
    return total;
}

// Plays one run in one delivery mode and prints its figures; false when
// it failed.
bool run_and_report(const Run& run, uint64_t seed, Delivery delivery) {
    const SelfPlayFigures f = run_mode(run, seed, delivery);
    std::printf("== %s delivery%s, seed %llu\n%s\n", delivery_name(delivery),
                run.options.undo_requests ? "" : " without undo requests", static_cast<unsigned long long>(seed),
                f.summary().c_str());
    for (const std::string& report : f.reports) std::printf("-- %s\n", report.c_str());
    std::fflush(stdout);
    // Concurrent play of the game's protocol alone may meet the one
    // crossing left, an undo answer later than the hold, up to the allowed
    // number of times; answered in words, it cannot happen. A stuck game
    // fails the run like a divergence.
    long known = 0;
    if (delivery == Delivery::CONCURRENT && !run.options.extensions &&
        f.divergence_kinds.count(UNDO_ANSWER_AFTER_THE_HOLD))
        known = f.divergence_kinds.at(UNDO_ANSWER_AFTER_THE_HOLD);
    const long other = f.divergences - known;
    return !(f.invariant_failures || f.stuck || f.dropped_in_order || f.false_alarms || other > 0 ||
             known > run.allow_divergences);
}

}  // namespace

int main(int argc, char** argv) {
    Run run;
    if (!parse(argc, argv, run)) {
        usage();
        return 2;
    }
    bool ok = true;
    for (uint64_t seed : run.seeds) {
        if (run.in_order) ok = run_and_report(run, seed, Delivery::IN_ORDER) && ok;
        if (run.concurrent) ok = run_and_report(run, seed, Delivery::CONCURRENT) && ok;
    }
    return ok ? 0 : 1;
}
