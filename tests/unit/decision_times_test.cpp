// The decision-time figures of the benchmarks: nearest-rank percentiles
// and the summary line.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bot/decision_times.h"

namespace {

// Notes each time in the given order, so cases can show that the percentile does not depend on
// that order.
DecisionTimes times_of(const std::vector<int64_t>& micros) {
    DecisionTimes t;
    for (int64_t us : micros) note_decision(t, us);
    return t;
}

// The nearest rank is the 1-based position ceil(percent × n / 100) in sorted order: 95% of 20
// times is rank 19, the value 19; 96% gives 19.2, rounded up to rank 20, the value 1000; no times
// give 0.
TEST(DecisionTimes, NearestRankPercentiles) {
    const struct {
        std::vector<int64_t> micros;
        int percent;
        int64_t expected;
    } cases[] = {
        {{}, 50, 0},
        {{700}, 95, 700},
        {{30, 10, 20}, 50, 20},                       // rank 2 of 3, whatever the order noted
        {{40, 10, 30, 20}, 50, 20},                   // rank 2 of 4
        {{40, 10, 30, 20}, 100, 40},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 1000}, 95, 19},  // rank 19 of 20
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 1000}, 96, 1000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, decision_percentile(times_of(c.micros), c.percent))
            << c.micros.size() << " times, " << c.percent << "%";
    }
}

TEST(DecisionTimes, SummaryLine) {
    char line[200];
    // Sorted, the times are 250, 1500 and 2000000 µs: the median at rank 2 is 1500 µs, printed as
    // 1.500 ms, and the 95th percentile at rank ceil(2.85) = 3 is the longest, 2000.000 ms.
    format_decision_times("Decision times", times_of({1500, 250, 2000000}), line, sizeof line);
    EXPECT_EQ(std::string("Decision times: 3 picks, median 1.500 ms, 95th percentile 2000.000 ms, "
                          "longest 2000.000 ms"),
              line);
}

}  // namespace
