// The protocol's extensions between two instances of this program: the
// announcement, and the divergence check that compares digests of the two
// games at the rules' sync points (a new game set up, every turn begun).
#include "net/session_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/instance.h"
#include "data/game_texts.h"
#include "net/protocol.h"
#include "rules/invariants.h"
#include "rules/lockstep.h"
#include "rules/setup.h"
#include "tests/support/selfplay.h"
#include "tests/support/two_instances.h"

namespace {

const char* newest_line(const Instance& inst) { return inst.log.lines[inst.log.newest]; }

bool log_holds(const Instance& inst, const char* text) {
    for (const auto& line : inst.log.lines)
        if (strcmp(line, text) == 0) return true;
    return false;
}

bool starts_with(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

int lines_starting(const std::vector<std::string>& transcript, char letter) {
    int n = 0;
    for (const std::string& line : transcript) n += line.size() > 2 && line[2] == letter;  // "S X..." / "C X..."
    return n;
}

// Lines telling the peer of a difference ("#! ...") in the transcript.
int notices(const TwoInstances& t) {
    int n = 0;
    for (const std::string& line : t.transcript()) n += line.size() > 3 && line.compare(2, 2, "#!") == 0;
    return n;
}

TEST(Announcement, TheDigestFeatureOnlyUnderOurName) {
    const struct {
        const char* line;
        bool checks;
    } cases[] = {
        {"& dravolinth-extensions digest", true},
        {"& dravolinth-extensions resume digest", true},
        {"& dravolinth-extensions  digest ", true},
        {"& dravolinth-extensions", false},
        {"& dravolinth-extensions digests", false},
        {"& dravolinth-extensionsdigest", false},
        {"& other-program digest", false},
        {"&dravolinth-extensions digest", false},
    };
    for (const auto& c : cases) {
        Instance inst;
        EXPECT_TRUE(handle_extension_line(inst, c.line)) << c.line;
        EXPECT_EQ((inst.session.peer_features & FEATURE_DIGEST) != 0, c.checks) << c.line;
    }
}

// A digest line is the extension's only between two instances that both
// announced it; otherwise it is an unknown message like any other.
TEST(DigestLine, AnExtensionLineOnlyWhenBothAnnounced) {
    Instance inst;
    const char* digest = "# 0 0 0123456789abcdef";
    EXPECT_FALSE(handle_extension_line(inst, digest)) << "nobody announced";
    inst.session.peer_features = FEATURE_DIGEST;
    EXPECT_FALSE(handle_extension_line(inst, digest)) << "only the peer announced";
    inst.session.announced = true;
    EXPECT_TRUE(handle_extension_line(inst, digest));
    EXPECT_EQ(inst.session.digests_compared, 1) << "both had handled nothing: comparable";
    EXPECT_EQ(inst.session.divergences, 1) << "and an empty instance's game has another digest";
    EXPECT_FALSE(handle_extension_line(inst, "M 1 2 0"));
}

TEST(DigestLine, MalformedOrCrossedDigestsAreNotCompared) {
    const char* lines[] = {
        "# 0 0",                     // no digest
        "# 0 0 0123456789abcde",     // 15 digits
        "# 0 0 0123456789abcdef0",   // 17 digits
        "# 0 0 0123456789ABCDEF",    // not as sent
        "# -1 0 0123456789abcdef",   // a negative count
        "# 0 0 0123456789abcdef x",  // something after
        "# 0 1 0123456789abcdef",    // the peer had handled a line never sent from here
        "# 3 0 0123456789abcdef",    // the peer had sent lines not yet handled here
    };
    for (const char* line : lines) {
        Instance inst;
        inst.session.announced = true;
        inst.session.peer_features = FEATURE_DIGEST;
        EXPECT_TRUE(handle_extension_line(inst, line)) << line;
        EXPECT_EQ(inst.session.digests_compared, 0) << line;
    }
}

// The lines of a record as a server sends them: 32 bytes a line.
std::vector<std::string> record_lines(const GameState& g, int sent, int handled) {
    std::vector<std::string> lines;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&g);
    for (size_t from = 0, chunk = 0; from < sizeof g; from += 32, ++chunk) {
        char line[128];
        int at = std::snprintf(line, sizeof line, "#= %d %d %zu ", sent, handled, chunk);
        for (size_t i = from; i < std::min(sizeof g, from + 32); ++i) at += std::snprintf(line + at, 3, "%02x", bytes[i]);
        lines.push_back(line);
    }
    return lines;
}

// A client takes a server's record only whole, in order, sent where both
// had handled the same lines, and holding together; a server never takes one.
TEST(RecordLines, TakenOnlyWholeComparableAndSound) {
    TwoInstances t;  // a game in play, as the server has it
    t.start();
    t.choose_tokens(1, 0);
    t.deploy_and_ready(0);
    t.deploy_and_ready(1);
    Instance source = t.server();
    source.game.pieces[3].value += 2;  // something to tell it by
    ASSERT_EQ(game_invariant_violation(source.game), "");
    Instance broken_source = source;
    broken_source.game.regions[4].count = 40;
    const auto good = record_lines(source.game, 0, 0);
    ASSERT_LE(good.back().size(), 100u);
    ASSERT_LE(good.front().size(), 100u);
    auto out_of_order = good;
    std::swap(out_of_order[1], out_of_order[2]);
    auto cut_short = good;
    cut_short[3].pop_back();
    auto capitals = good;
    capitals[0].back() = 'A';
    const struct {
        const char* what;
        std::vector<std::string> lines;
        bool server;
        bool taken;
    } cases[] = {
        {"the whole record", good, false, true},
        {"to a server", good, true, false},
        {"sent after lines not handled here", record_lines(source.game, 1, 0), false, false},
        {"sent before lines of ours were handled there", record_lines(source.game, 0, 2), false, false},
        {"chunks out of order", out_of_order, false, false},
        {"a chunk cut short", cut_short, false, false},
        {"a digit not as sent", capitals, false, false},
        {"a record that does not hold together", record_lines(broken_source.game, 0, 0), false, false},
    };
    for (const auto& c : cases) {
        Instance client;
        prepare_game_state(client.game);
        client.is_server = c.server;
        client.session.announced = true;
        client.session.peer_features = FEATURE_DIGEST;
        client.session.lines_sent = 0;
        client.session.lines_handled = 0;
        for (const std::string& line : c.lines) EXPECT_TRUE(handle_extension_line(client, line.c_str())) << c.what;
        EXPECT_EQ(client.session.repairs, c.taken ? 1 : 0) << c.what;
        EXPECT_EQ(client.game.pieces[3].value == source.game.pieces[3].value, c.taken) << c.what;
        if (c.taken) {
            EXPECT_EQ(client.local_side, 1 - source.game.server_side) << "the side the server does not play";
        }
    }
}

TEST(DivergenceReports, GoToTheUsersDataDirectory) {
    EXPECT_EQ(divergence_report_dir("/data", "/home/ann"), "/data/dravolinth/");
    EXPECT_EQ(divergence_report_dir("relative", "/home/ann"), "/home/ann/.local/share/dravolinth/");
    EXPECT_EQ(divergence_report_dir(nullptr, "/home/ann"), "/home/ann/.local/share/dravolinth/");
    EXPECT_EQ(divergence_report_dir("", nullptr), "");
}

class SessionCheck : public ::testing::Test {
protected:
    SessionCheck() {
        char pattern[] = "/tmp/drav-session-XXXXXX";
        data_home_ = mkdtemp(pattern);
        const char* old = std::getenv("XDG_DATA_HOME");
        had_data_home_ = old != nullptr;
        if (old) old_data_home_ = old;
        setenv("XDG_DATA_HOME", data_home_.c_str(), 1);
    }
    ~SessionCheck() override {
        if (had_data_home_) setenv("XDG_DATA_HOME", old_data_home_.c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
        std::system(("rm -rf '" + data_home_ + "'").c_str());
    }

    // Started, with the given instances announcing, tokens chosen and both
    // sides deployed: play has begun, side 0 to move.
    static void start(TwoInstances& t, bool server_announces, bool client_announces) {
        t.start();
        if (server_announces) {
            const ActiveInstance active(t.server());
            announce_extensions();
        }
        if (client_announces) {
            const ActiveInstance active(t.client());
            announce_extensions();
        }
        t.deliver_all();
        t.choose_tokens(1, 0);
        t.deploy_and_ready(0);
        t.deploy_and_ready(1);
    }

    TwoInstances two;
    std::string data_home_;
    std::string old_data_home_;
    bool had_data_home_ = false;
};

TEST_F(SessionCheck, TwoGamesInStepCompareDigestsAndAgree) {
    start(two, true, true);
    ASSERT_EQ(two.play_first_moves(3), 3);
    for (Instance* inst : {&two.server(), &two.client()}) {
        EXPECT_TRUE(inst->session.peer_features & FEATURE_DIGEST);
        // The new game and each turn begun: both compared every one.
        EXPECT_GE(inst->session.digests_compared, 4);
        EXPECT_EQ(inst->session.divergences, 0);
    }
    EXPECT_EQ(two.difference(), "");
}

TEST_F(SessionCheck, NoDigestUnlessBothAnnounced) {
    for (const bool server_announces : {true, false}) {
        SCOPED_TRACE(server_announces ? "only the server announced" : "only the client announced");
        TwoInstances t;
        start(t, server_announces, !server_announces);
        ASSERT_EQ(t.play_first_moves(2), 2);
        EXPECT_EQ(lines_starting(t.transcript(), '&'), 1);
        EXPECT_EQ(lines_starting(t.transcript(), '#'), 0);
    }
}

// One field changed on one screen (a piece's strength, which no move shows)
// is found at the next turn begun, on both screens, and reported.
TEST_F(SessionCheck, AChangedFieldIsFoundAtTheNextTurnAndReported) {
    start(two, true, true);
    two.check_lockstep = false;  // the games are made to differ
    two.client().game.pieces[PIECE_COUNT - 1].value += 1;
    ASSERT_EQ(two.play_first_moves(1), 1);
    for (Instance* inst : {&two.server(), &two.client()}) {
        SCOPED_TRACE(inst == &two.server() ? "server" : "client");
        EXPECT_EQ(inst->session.divergences, 1);
        const std::string report = inst->session.last_report;
        ASSERT_TRUE(starts_with(report, data_home_ + "/dravolinth/divergence-")) << report;
        // The player is told in words where the report is.
        char told[LOG_LINE_SIZE];
        std::snprintf(told, sizeof told, game_texts.extra_texts[TEXT_DIVERGENCE], report.c_str());
        EXPECT_TRUE(log_holds(*inst, told));
        std::ifstream in(report);
        std::stringstream text;
        text << in.rdbuf();
        // Both digests, which differ.
        const std::string report_text = text.str();
        const size_t here = report_text.find("digest here "), peer = report_text.find("digest of the peer ");
        ASSERT_NE(here, std::string::npos) << report_text;
        ASSERT_NE(peer, std::string::npos) << report_text;
        EXPECT_NE(report_text.substr(here + 12, 16), report_text.substr(peer + 19, 16)) << report_text;
        EXPECT_NE(text.str().find("digest of the peer "), std::string::npos);
        // The session's lines, both ways, the move among them.
        EXPECT_NE(text.str().find("> & dravolinth-extensions digest"), std::string::npos);
        EXPECT_NE(text.str().find("< & dravolinth-extensions digest"), std::string::npos);
        EXPECT_NE(text.str().find("M "), std::string::npos);
    }
    EXPECT_NE(two.server().session.last_report, two.client().session.last_report) << "each screen its own report";
    // Each found it and told the other, who does not tell its player twice.
    EXPECT_EQ(notices(two), 2);
    // The server's game went to the client, which took it: the two agree
    // again, and play goes on in step.
    EXPECT_EQ(two.server().session.repairs, 1);
    EXPECT_EQ(two.client().session.repairs, 1);
    EXPECT_EQ(lockstep_difference(two.server(), two.client()), "");
    EXPECT_STREQ(newest_line(two.client()), game_texts.extra_texts[TEXT_RECORD_TAKEN]);
    two.check_lockstep = true;  // compared after every line from here on
    EXPECT_GE(two.play_first_moves(4), 2);
    EXPECT_EQ(two.server().session.divergences + two.client().session.divergences, 2) << "no difference since";
}

// The mover chats right after its move, before the peer's digest of the
// turn arrives: it cannot compare that digest (it has sent a line since),
// but the peer can, finds the difference and tells it.
TEST_F(SessionCheck, ADifferenceFoundOnOneScreenIsToldOnTheOther) {
    start(two, true, true);
    two.check_lockstep = false;
    Instance& mover = two.side(two.server().game.current_side);
    Instance& other = &mover == &two.server() ? two.client() : two.server();
    other.game.pieces[PIECE_COUNT - 1].value += 1;
    int piece = -1, region = -1;
    ASSERT_TRUE(two.first_move(mover, piece, region));
    two.click_piece(mover, piece);
    two.click_region(mover, region);
    two.type_line(mover, "hi");
    two.deliver_all();
    EXPECT_EQ(other.session.divergences, 1);
    EXPECT_EQ(mover.session.divergences, 1) << "told by the peer";
    EXPECT_EQ(mover.session.digests_compared, other.session.digests_compared - 1) << "the mover could not compare";
    char told[LOG_LINE_SIZE];
    std::snprintf(told, sizeof told, game_texts.extra_texts[TEXT_DIVERGENCE], mover.session.last_report.c_str());
    EXPECT_TRUE(log_holds(mover, told));
    std::ifstream in(mover.session.last_report);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("found by the peer"), std::string::npos) << text.str();
    EXPECT_EQ(notices(two), 1) << "one word of the difference, from the screen that found it";
    // Repaired: at once when the server's record could be taken, else at
    // the next turn.
    if (!lockstep_difference(two.server(), two.client()).empty()) {
        ASSERT_EQ(two.play_first_moves(1), 1);
    }
    EXPECT_EQ(lockstep_difference(two.server(), two.client()), "");
    EXPECT_GE(two.client().session.repairs, 1);
    two.check_lockstep = true;
    EXPECT_GE(two.play_first_moves(3), 1);
    EXPECT_EQ(other.session.divergences, 1) << "no difference since";
}

// Random self-play with the extensions, in both delivery modes: digests are
// compared all along, and none differs while the games agree (lines that
// crossed make two digests incomparable, never unequal).
TEST(SessionCheckSelfPlay, NoFalseAlarmInEitherDeliveryMode) {
    for (const Delivery delivery : {Delivery::IN_ORDER, Delivery::CONCURRENT}) {
        SelfPlayOptions options;
        options.delivery = delivery;
        options.extensions = true;
        SelfPlayFigures all;
        for (uint64_t n = 0; n < 6; ++n) all.add(play_session(session_seed(31, n), options));
        SCOPED_TRACE(all.summary());
        EXPECT_GT(all.digests_compared, 100);
        EXPECT_EQ(all.false_alarms, 0);
        EXPECT_EQ(all.invariant_failures, 0);
        EXPECT_EQ(all.stuck, 0);
    }
}

}  // namespace
