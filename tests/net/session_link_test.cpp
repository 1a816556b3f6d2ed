// Two instances joined by real connections on loopback, each driven
// through the link as the programs drive it (link_send, link_receive):
// the session secret, breaks of the connection at many points with lines
// on their way both ways, strangers at the door, a wrong secret, a peer
// leaving on purpose, and the peer given up after the patience. Every
// wait ends as soon as its state is reached; its bound only catches a hang.
#include "net/session_link_asio.h"

#include <gtest/gtest.h>

#include <asio.hpp>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/game_clock.h"
#include "app/instance.h"
#include "data/game_data.h"
#include "net/connection_asio.h"
#include "net/protocol.h"
#include "net/session_check.h"
#include "net/session_link.h"
#include "rules/setup.h"
#include "tests/support/linked_programs.h"

namespace {

using asio::ip::tcp;
using namespace std::chrono_literals;

constexpr std::chrono::milliseconds HANG{30000};

// The clock the link reads: real time plus what a test skips ahead.
int32_t skipped_ms = 0;
uint32_t test_ticks() {
    static const auto start = std::chrono::steady_clock::now();
    const auto real = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    return static_cast<uint32_t>(real.count() + skipped_ms);
}

using Program = LinkedProgram;

bool pump_until(Program& a, Program& b, const std::function<bool()>& done) { return pump_until(a, b, done, HANG); }

bool log_holds(const Instance& inst, const char* part) {
    for (int i = 0; i < LOG_LINES; ++i)
        if (std::strstr(inst.log.lines[i], part)) return true;
    return false;
}

class SessionLinkTest : public testing::Test {
protected:
    void SetUp() override {
        set_default_extra_texts(game_texts.extra_texts);
        set_tick_source(test_ticks);
        skipped_ms = 0;
        game_clock.update();
        port = connect_linked(server, client, HANG);
        ASSERT_GT(port, 0);
    }
    void TearDown() override { set_tick_source(nullptr); }

    void announce_both() {
        ASSERT_TRUE(announce_linked(server, client, HANG));
    }

    // Every line each side said has reached the other once, in order.
    void expect_all_arrived() {
        ASSERT_TRUE(pump_until(server, client, [&] {
            return server.received.size() >= client.sent.size() && client.received.size() >= server.sent.size();
        })) << "server got " << server.received.size() << " of " << client.sent.size() << ", client got "
            << client.received.size() << " of " << server.sent.size();
        EXPECT_EQ(server.received, client.sent);
        EXPECT_EQ(client.received, server.sent);
    }

    tcp::socket stranger() {
        tcp::socket socket(io);
        socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
        return socket;
    }

    // The first line the server sends a newcomer, pumping both meanwhile.
    std::string first_answer(tcp::socket& socket) {
        socket.non_blocking(true);
        std::string got;
        pump_until(server, client, [&] {
            char c;
            asio::error_code ec;
            while (socket.read_some(asio::buffer(&c, 1), ec) == 1 && !ec) {
                if (c == '\n') return true;
                if (c != '\r') got.push_back(c);
            }
            return ec && ec != asio::error::would_block;
        });
        return got;
    }

    asio::io_context io;
    Program server{true};
    Program client{false};
    int port = 0;
};

TEST_F(SessionLinkTest, TheSecretIsSharedButNeverKeptInTheTranscript) {
    announce_both();
    const std::string& secret = server.inst.session.secret;
    EXPECT_EQ(secret.size(), 32u);
    EXPECT_EQ(client.inst.session.secret, secret);
    for (const Program* p : {&server, &client})
        for (const std::string& line : p->inst.session.transcript)
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

// Lines said by both sides while the connection breaks, on either side or
// both, at random moments: each arrives once and in order.
TEST_F(SessionLinkTest, EveryLineArrivesOnceAndInOrderAcrossBreaks) {
    announce_both();
    std::mt19937 random(20261217);
    int breaks = 0;
    for (int round = 0; round < 12; ++round) {
        const int lines = 1 + static_cast<int>(random() % 6);
        for (int n = 0; n < lines; ++n) {
            Program& speaker = random() % 2 ? server : client;
            speaker.say("round " + std::to_string(round) + " line " + std::to_string(n));
            if (random() % 3 == 0) (random() % 2 ? server : client).pump();
        }
        switch (random() % 3) {
            case 0: break_connection(server.connection); break;
            case 1: break_connection(client.connection); break;
            default: break_connection(server.connection); break_connection(client.connection); break;
        }
        ++breaks;
        // Said while the connection is down: kept, sent when it is back.
        client.say("while down " + std::to_string(round));
        server.say("while down too " + std::to_string(round));
        ASSERT_TRUE(pump_until(server, client, [&] {
            return !server.inst.session.link_down && !client.inst.session.link_down &&
                   is_connected(server.connection) && is_connected(client.connection);
        })) << "round " << round;
    }
    expect_all_arrived();
    EXPECT_EQ(server.exit_status, -1);
    EXPECT_EQ(client.exit_status, -1);
    EXPECT_GE(client.inst.session.resumes, breaks);
    EXPECT_GT(server.inst.session.lines_sent_again + client.inst.session.lines_sent_again, 0);
    EXPECT_TRUE(log_holds(client.inst, "The connection to Ann is lost."));
    EXPECT_TRUE(log_holds(server.inst, "Bo is back: the game goes on."));
}

TEST_F(SessionLinkTest, AStrangerIsRefusedAndTheSessionGoesOn) {
    announce_both();
    // While connected, and while the seat is held for the client.
    for (bool held : {false, true}) {
        if (held) {
            break_connection(server.connection);
            ASSERT_TRUE(pump_until(server, client, [&] { return server.inst.session.link_down; }));
        }
        tcp::socket newcomer = stranger();
        asio::write(newcomer, asio::buffer(std::string("Hello_I_m _Eve\r\n")));
        EXPECT_EQ(first_answer(newcomer).rfind(SEAT_TAKEN_PREFIX, 0), 0u);
        tcp::socket guesser = stranger();
        asio::write(guesser, asio::buffer("& resume " + std::string(32, '0') + " 0\r\n"));
        EXPECT_EQ(first_answer(guesser).rfind(SEAT_TAKEN_PREFIX, 0), 0u);
        // A player of this program trying to join is told why not.
        Program eve(false);
        eve.connection.port = port;
        auto attempt = std::async(std::launch::async, [&] { return client_connect(eve.connection, "127.0.0.1"); });
        pump_until(server, client, [&] { return attempt.wait_for(0s) == std::future_status::ready; });
        EXPECT_FALSE(attempt.get());
        EXPECT_STREQ(eve.status, "A game is in progress here; its seat is kept for the player who left it.");
        client.say(held ? "after the strangers, held" : "after the strangers");
        server.say("answer");
        expect_all_arrived();
    }
    EXPECT_EQ(server.inst.session.strangers_refused, 6);
    EXPECT_EQ(server.exit_status, -1);
    EXPECT_EQ(client.exit_status, -1);
}

TEST_F(SessionLinkTest, APeerLeavingOnPurposeEndsTheSessionAtOnce) {
    announce_both();
    testing::internal::CaptureStdout();
    {
        // The client's program ends here, closing its connection.
        const ActiveInstance active(client.inst);
        link_leave(client.inst, client.connection);
        break_connection(client.connection);
    }
    const bool ended = pump_until(server, client, [&] { return server.exit_status >= 0; });
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ended);
    EXPECT_EQ(server.exit_status, 0);
    EXPECT_NE(out.find("OPPONENT DISCONNETTED!"), std::string::npos) << out;
    EXPECT_EQ(out.find("waiting"), std::string::npos) << out;
}

// Without "resume" announced on both sides a break ends the program as it
// always did.
TEST_F(SessionLinkTest, WithoutTheExtensionABreakEndsTheProgram) {
    {
        const ActiveInstance active(server.inst);
        announce_extensions();
    }
    client.pump();
    server.pump();
    {
        const ActiveInstance active(client.inst);
        break_connection(client.connection);
    }
    testing::internal::CaptureStdout();
    const bool ended = pump_until(server, client, [&] { return server.exit_status >= 0; });
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ended);
    EXPECT_EQ(server.exit_status, 0);
    EXPECT_EQ(out, "OPPONENT DISCONNETTED!\n");
    EXPECT_TRUE(server.inst.session.unacknowledged.empty()) << "nothing kept for a peer that cannot resume";
}

// The peer is waited for as long as the patience lasts, and an undo
// request's hold does not run meanwhile.
TEST_F(SessionLinkTest, ThePeerIsGivenUpOnlyAfterThePatience) {
    announce_both();
    client.inst.undo_request_pending = true;
    client.inst.undo_request_ms = game_clock.now();
    const int32_t asked_at = client.inst.undo_request_ms;
    // The server is gone for good: its connection breaks and it never
    // answers again.
    close_server(server.connection);
    break_connection(server.connection);
    const auto end = std::chrono::steady_clock::now() + HANG;
    while (!client.inst.session.link_down && std::chrono::steady_clock::now() < end) client.pump();
    ASSERT_TRUE(client.inst.session.link_down);
    skipped_ms += RESUME_PATIENCE_MS - 5000;
    client.pump();
    EXPECT_EQ(client.exit_status, -1) << "still waited for";
    testing::internal::CaptureStdout();
    skipped_ms += 10000;
    client.pump();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(client.exit_status, 0);
    EXPECT_NE(out.find("OPPONENT DISCONNETTED!"), std::string::npos) << out;
    EXPECT_EQ(client.inst.undo_request_ms, asked_at) << "not resumed: nothing shifted";
}

TEST_F(SessionLinkTest, TheTimeDownDoesNotCountAgainstAnUndoRequest) {
    announce_both();
    client.inst.undo_request_pending = true;
    client.inst.undo_request_ms = game_clock.now();
    const int32_t asked_at = client.inst.undo_request_ms;
    break_connection(client.connection);
    client.pump();
    ASSERT_TRUE(client.inst.session.link_down);
    const int32_t down_at = client.inst.session.down_since_ms;
    skipped_ms += 60000;
    ASSERT_TRUE(pump_until(server, client, [&] { return !client.inst.session.link_down; }));
    EXPECT_GE(client.inst.undo_request_ms - asked_at, 60000);
    EXPECT_LE(client.inst.undo_request_ms - asked_at, game_clock.now() - down_at);
}

}  // namespace
