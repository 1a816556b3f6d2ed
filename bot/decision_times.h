// How long the computer player takes per decision, for the benchmarks: the
// program notes each pick's time (from the moment it may act to the line
// sent), of every pick and of the moves of a turn apart (the picks the hard
// level searches), and prints the median and the 95th percentile of each
// when it leaves.
//
// Shared core; the times are measured by the program, never read by
// anything that decides.
#pragma once

#include <cstdint>
#include <vector>

struct DecisionTimes {
    std::vector<int64_t> micros;  // one entry per pick made
};

void note_decision(DecisionTimes& times, int64_t micros);
// The smallest time that at least percent per cent of the picks took no
// longer than (nearest rank); 0 when none was noted.
int64_t decision_percentile(const DecisionTimes& times, int percent);
// "WHAT: N picks, median M ms, 95th percentile P ms, longest L ms"
// (milliseconds with three decimals), e.g. WHAT "Decision times".
void format_decision_times(const char* what, const DecisionTimes& times, char* out, int size);
