// Random self-play in lockstep, a few dozen games per delivery mode (the
// long runs are tools/selfplay_stress and ./selfplay.sh): whatever both
// players do, in order or crossing each other, the two games never part,
// every invariant holds after every line, and every game reaches the next
// first-player choice.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/selfplay.h"

namespace {

SelfPlayFigures play(Delivery delivery, long games, uint64_t seed, const SelfPlayOptions& base = {}) {
    SelfPlayOptions options = base;
    options.delivery = delivery;
    SelfPlayFigures total;
    for (uint64_t k = 0; total.games < games && total.sessions < games; ++k)
        total.add(play_session(session_seed(seed, k), options));
    return total;
}

std::string reports(const SelfPlayFigures& f) {
    std::string text = f.summary();
    for (const std::string& r : f.reports) text += "\n" + r;
    return text;
}

TEST(SelfPlay, GamesInEitherDeliveryModeNeverPart) {
    for (Delivery delivery : {Delivery::IN_ORDER, Delivery::CONCURRENT}) {
        SCOPED_TRACE(delivery_name(delivery));
        const SelfPlayFigures f = play(delivery, 48, 2024);
        EXPECT_EQ(f.divergences, 0) << reports(f);
        EXPECT_EQ(f.invariant_failures, 0) << reports(f);
        EXPECT_EQ(f.stuck, 0) << reports(f);
        EXPECT_EQ(f.dropped_in_order, 0) << reports(f);
        EXPECT_GE(f.games, 48);
        // What the games went through, so that the figures mean something.
        for (char letter : std::string("PGWRMACcSUuVX!?$"))
            EXPECT_GT(f.sent.count(letter) ? f.sent.at(letter) : 0, 0) << "no line " << letter << " sent";
        EXPECT_GT(f.games_with_undo, 0);
        EXPECT_GT(f.games_conceded, 0);
        EXPECT_GT(f.double_clicks, 0);
        EXPECT_GT(f.comparisons, f.games);
    }
}

// The checks find what they are there for: a receiver that loses a line or
// applies it differently parts the screens, and a broken game record is
// reported as such.
TEST(SelfPlay, FaultsAreFound) {
    struct Fault {
        const char* name;
        std::function<MessageResult(GameState&, const std::string&)> receiver;
        bool diverges;
        bool breaks_invariant;
    };
    const Fault faults[] = {
        {"a move lost",
         [](GameState& g, const std::string& line) {
             return line[0] == 'M' ? MessageResult::Applied : apply_peer_message(g, line.c_str());
         },
         true, false},
        {"a deployment put in the other half of its place",
         [](GameState& g, const std::string& line) {
             int piece = 0, region = 0, slot = 0;
             if (std::sscanf(line.c_str(), "W %d %d %d", &piece, &region, &slot) == 3 && slot >= 0 && slot <= 1) {
                 const std::string moved = "W " + std::to_string(piece) + " " + std::to_string(region) + " " +
                                           std::to_string(1 - slot);
                 return apply_peer_message(g, moved.c_str());
             }
             return apply_peer_message(g, line.c_str());
         },
         true, false},
        {"a moved piece left listed where it stands, but off the board",
         [](GameState& g, const std::string& line) {
             const MessageResult r = apply_peer_message(g, line.c_str());
             int piece = -1;
             if (line[0] == 'M' && std::sscanf(line.c_str(), "M %d", &piece) == 1) g.pieces[piece].place = -1;
             return r;
         },
         false, true},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        SelfPlayOptions options;
        options.receiver = fault.receiver;
        const SelfPlayFigures f = play(Delivery::IN_ORDER, 12, 7, options);
        EXPECT_EQ(f.divergences > 0, fault.diverges) << reports(f);
        EXPECT_EQ(f.invariant_failures > 0, fault.breaks_invariant) << reports(f);
        ASSERT_FALSE(f.reports.empty());
        EXPECT_NE(f.reports.front().find("last events"), std::string::npos);
    }
}

// The same seed plays the same games: a failure found in a long run can be
// played again alone.
TEST(SelfPlay, ASessionPlaysAgainFromItsSeed) {
    SelfPlayOptions options;
    options.delivery = Delivery::CONCURRENT;
    const SelfPlayFigures a = play_session(session_seed(5, 3), options);
    const SelfPlayFigures b = play_session(session_seed(5, 3), options);
    EXPECT_EQ(a.summary(), b.summary());
    EXPECT_GT(a.actions, 0);
}

}  // namespace
