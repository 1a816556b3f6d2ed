// The rule actions decide with the game record alone and show what happened
// only through their reports to the scene: an instance that shows nothing
// (no scene hook, as the computer player's search runs) applies every line
// of whole games, crossing lines included, to the same record, undo
// snapshots and random state, and sends the same lines, as the instance
// that shows them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/protocol.h"
#include "rules/scene_reports.h"
#include "tests/support/random_player.h"
#include "tests/support/two_instances.h"

namespace {

template <typename T>
bool same_bytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// What differs between the instance that shows and the one that does not,
// after both applied one line; empty when nothing.
std::string blind_difference(const Instance& shown, const Instance& blind) {
    if (!same_bytes(shown.game, blind.game)) return "the live record";
    for (int s = 0; s < 2; ++s)
        if (!same_bytes(shown.snapshots[s], blind.snapshots[s])) return "undo snapshot " + std::to_string(s);
    if (!same_bytes(shown.own_rng, blind.own_rng)) return "the instance's own random state";
    if (shown.local_side != blind.local_side || shown.selected_piece != blind.selected_piece) return "the sides or the held piece";
    return "";
}

class SceneReports : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        two.receive = [this](Instance& to, const std::string& line) { receive_twice(to, line); };
        two.start();
    }

    // Applies the line to a copy of the receiver without the scene hook,
    // then to the receiver itself (active, as the harness has it).
    void receive_twice(Instance& to, const std::string& line) {
        Instance blind(to);
        blind.show_report = nullptr;
        std::vector<std::string> blind_sent;
        blind.send_line = [&](const char* l) {
            blind_sent.push_back(l);
            return true;
        };
        blind.request_redraw = nullptr;
        blind.set_cursor = nullptr;
        {
            ActiveInstance active(blind);
            apply_peer_message(blind.game, line.c_str());
        }

        std::vector<std::string> sent;
        const auto sink = to.send_line;
        const auto show = to.show_report;
        to.send_line = [&](const char* l) {
            sent.push_back(l);
            return sink(l);
        };
        to.show_report = [&](const SceneReport& r) {
            ++reports;
            show(r);
        };
        apply_peer_message(to.game, line.c_str());
        to.send_line = sink;
        to.show_report = show;

        ++lines;
        if (!difference.empty()) return;
        difference = blind_difference(to, blind);
        if (difference.empty() && sent != blind_sent) difference = "the lines sent";
        if (!difference.empty()) difference += " after \"" + line + "\" (line " + std::to_string(lines) + ")";
    }

    TwoInstances two;
    int lines = 0;
    int reports = 0;
    std::string difference;
};

TEST_P(SceneReports, AnInstanceThatShowsNothingKeepsTheSameRecord) {
    const bool crossing = GetParam();
    RandomPlayer player(two, crossing ? 31 : 7, crossing);
    InputLog log;
    for (int game = 0; game < 2 && difference.empty(); ++game) ASSERT_TRUE(player.play_game(log)) << "play got stuck";
    EXPECT_EQ(difference, "");
    // The games were played and shown: lines of every kind applied, the
    // scene told what happened along the way.
    EXPECT_GT(lines, 100);
    EXPECT_GT(reports, lines);
}

INSTANTIATE_TEST_SUITE_P(Delivery, SceneReports, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "crossing" : "in_order"); });

}  // namespace
