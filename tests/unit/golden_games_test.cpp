// Golden games: complete games played by clicks only, kept under
// tests/golden/ as input logs (<name>.inputs, one input a line: "S" or "C"
// for the server's or the client's player, then the click as describe()
// writes it, or "* clock <ms>" when the clock moved on) with their outcome
// beside them (<name>.outcome). Each is replayed headless through the two-
// instance harness, which compares the two games after every delivery.
//
// After an intended change of the rules or of the shipped data, record them
// anew (each game is played again by its seeded random player):
//   golden_games_test --gtest_also_run_disabled_tests --gtest_filter='*RecordGoldenGames*'
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "rules/lockstep.h"
#include "tests/support/random_player.h"
#include "tests/support/two_instances.h"

namespace {

struct GoldenGame {
    const char* name;
    uint32_t seed;
    const char* about;
};

const GoldenGame GOLDEN_GAMES[] = {
    {"scout_and_undo", 14, "a scout card and an accepted undo; side 1 wins"},
    {"chance_and_special_cards", 295, "both let chance decide; special cards"},
    {"interception_let_through", 29, "both let chance decide; a jump past the guard let through"},
    {"long_with_stack_order", 37, "a long game with a stack reordered and an undo; side 1 wins"},
};

void PrintTo(const GoldenGame& g, std::ostream* os) { *os << g.name; }

std::string golden_path(const std::string& name, const char* extension) {
    return source_path("tests/golden/" + name + extension);
}

uint64_t text_hash(const std::vector<std::string>& lines) {
    uint64_t h = 1469598103934665603ull;
    for (const std::string& line : lines) {
        for (unsigned char c : line + "\n") {
            h ^= c;
            h *= 1099511628211ull;
        }
    }
    return h;
}

std::string hex(uint64_t v) {
    char text[32];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// Replays the inputs on fresh instances and describes the outcome: the
// sides and tally at the end, the game state when the game was decided,
// and every line sent.
std::string replay_outcome(const InputLog& inputs, std::string& error) {
    TwoInstances two;
    two.start();
    std::string decided = "never";
    const bool read = replay_inputs(two, inputs, error, [&] {
        const GameState& g = two.server().game;
        if (decided == "never" && g.phase == PHASE_RESULT && g.after_ack == AFTER_ACK_NEW_CHOICE)
            decided = hex(lockstep_digest(two.server()));
    });
    if (!read) return "";
    const GameState& g = two.server().game;
    std::ostringstream out;
    out << "inputs " << inputs.size() << "\n";
    out << "lines " << two.transcript().size() << "\n";
    out << "transcript " << hex(text_hash(two.transcript())) << "\n";
    out << "decided " << decided << "\n";
    out << "server_side " << two.server().local_side << "\n";
    out << "phase " << g.phase << " " << two.client().game.phase << "\n";
    out << "games_won_by_side0 " << games_won_by_side(g, 0) << "\n";
    out << "games_won_by_side1 " << games_won_by_side(g, 1) << "\n";
    out << "agree " << (two.difference().empty() ? "yes" : "no") << "\n";
    return out.str();
}

bool read_lines(const std::string& path, std::vector<std::string>& lines) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        lines.push_back(line);
    }
    return true;
}

std::string read_text(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class GoldenGames : public ::testing::TestWithParam<GoldenGame> {};

TEST_P(GoldenGames, ReplayToTheirRecordedOutcome) {
    const GoldenGame& game = GetParam();
    InputLog inputs;
    ASSERT_TRUE(read_lines(golden_path(game.name, ".inputs"), inputs)) << golden_path(game.name, ".inputs");
    const std::string expected = read_text(golden_path(game.name, ".outcome"));
    ASSERT_FALSE(expected.empty());
    std::string error;
    const std::string outcome = replay_outcome(inputs, error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(outcome, expected);
    EXPECT_EQ(outcome.find("decided never"), std::string::npos) << "the game never ended";
}

INSTANTIATE_TEST_SUITE_P(Recorded, GoldenGames, ::testing::ValuesIn(GOLDEN_GAMES),
                         [](const auto& info) { return std::string(info.param.name); });

// The test mode that records the golden games anew.
TEST(GoldenGameRecorder, DISABLED_RecordGoldenGames) {
    for (const GoldenGame& game : GOLDEN_GAMES) {
        TwoInstances two;
        two.start();
        RandomPlayer player(two, game.seed);
        InputLog inputs;
        ASSERT_TRUE(player.play_game(inputs)) << game.name;
        std::string error;
        const std::string outcome = replay_outcome(inputs, error);
        ASSERT_EQ(error, "") << game.name;
        std::ofstream log(golden_path(game.name, ".inputs"));
        log << "# " << game.about << " (random player, seed " << game.seed << ")\n";
        for (const std::string& line : inputs) log << line << "\n";
        std::ofstream(golden_path(game.name, ".outcome")) << outcome;
        std::printf("%s: %zu inputs\n%s", game.name, inputs.size(), outcome.c_str());
    }
}

}  // namespace
