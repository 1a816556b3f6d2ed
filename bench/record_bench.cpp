// Game record benchmark: the size of what an undo snapshot copies and of
// what two instances compare, and how long a snapshot, a comparison of two
// instances and a digest of one take, on two instances of one game in
// play (tokens chosen, both sides deployed, a few moves made, every line
// delivered). Reports medians of rounds of many calls, in nanoseconds per
// call.
//
//   record_bench [--rounds N]
//
// Runs without a window. Exit status 1 when the two instances do not
// agree (the comparison would measure a report, not a comparison).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "app/instance.h"
#include "rules/lockstep.h"
#include "tests/support/two_instances.h"

namespace {

// Median time per call in nanoseconds of `rounds` rounds of `calls` calls.
double median_ns(int rounds, int calls, const std::function<void()>& call) {
    std::vector<double> per_call;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i) call();
        const auto end = std::chrono::steady_clock::now();
        per_call.push_back(std::chrono::duration<double, std::nano>(end - start).count() / calls);
    }
    std::sort(per_call.begin(), per_call.end());
    return per_call[per_call.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 21;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: record_bench [--rounds N]\n");
            return 2;
        }
    }

    TwoInstances t;
    t.start();
    t.choose_tokens(1, 0);
    t.deploy_and_ready(0);
    t.deploy_and_ready(1);
    const int moves = t.play_first_moves(4);
    const std::string difference = t.difference();
    if (!difference.empty()) {
        std::fprintf(stderr, "the two instances differ: %s\n", difference.c_str());
        return 1;
    }

    Instance& a = t.server();
    Instance& b = t.client();
    static GameState copy;
    volatile uint64_t sink = 0;
    const double snapshot = median_ns(rounds, 2000, [&] {
        copy = a.game;
        sink = sink + copy.phase;
    });
    const double compare = median_ns(rounds, 200, [&] { sink = sink + lockstep_difference(a, b).size(); });
    const double digest = median_ns(rounds, 200, [&] { sink = sink + lockstep_digest(a); });

    std::printf("position: %d moves into play\n", moves);
    std::printf("record (GameState, what an undo snapshot copies): %zu bytes\n", sizeof(GameState));
    std::printf("instance (the record, two snapshots and the rest): %zu bytes\n", sizeof(Instance));
    std::printf("snapshot: %.0f ns\n", snapshot);
    std::printf("comparison of two instances: %.0f ns\n", compare);
    std::printf("digest of one instance: %.0f ns\n", digest);
    return 0;
}
