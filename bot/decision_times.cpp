/*
 * Collects one time per pick and reports nearest-rank percentiles of them as a single formatted
 * line.
 */
#include "bot/decision_times.h"

#include <algorithm>
#include <cstdio>

void note_decision(DecisionTimes& times, int64_t micros) { times.micros.push_back(micros); }

int64_t decision_percentile(const DecisionTimes& times, int percent) {
    if (times.micros.empty()) return 0;
    std::vector<int64_t> sorted = times.micros;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    // Nearest rank: ceil(percent / 100 * n), counted from 1.
    size_t rank = (static_cast<size_t>(percent) * n + 99) / 100;
    rank = std::clamp<size_t>(rank, 1, n);
    return sorted[rank - 1];
}

void format_decision_times(const char* what, const DecisionTimes& times, char* out, int size) {
    // Times are kept in microseconds and printed in milliseconds; the 100th percentile is the
    // longest time.
    const auto ms = [](int64_t us) { return static_cast<double>(us) / 1000.0; };
    std::snprintf(out, static_cast<size_t>(size),
                  "%s: %zu picks, median %.3f ms, 95th percentile %.3f ms, longest %.3f ms", what,
                  times.micros.size(), ms(decision_percentile(times, 50)), ms(decision_percentile(times, 95)),
                  ms(decision_percentile(times, 100)));
}
