// The connection on loopback with the real functions, on ports chosen by
// the system: the handshake in both roles (against each other and against
// hand-made peers that greet oddly, stay silent or hang up), the time
// limits, the line primitives and the loss of the peer. Waits end as soon
// as what they wait for happens; their bounds only catch a hang
// (bench/network_timings.sh measures how long the limits take).
#include "net/connection_asio.h"

#include <gtest/gtest.h>

#include <asio.hpp>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "app/instance.h"
#include "data/game_data.h"
#include "net/protocol.h"

namespace {

using asio::ip::tcp;
using namespace std::chrono_literals;

void set_game_text(char* field, const char* value) { std::snprintf(field, GAME_TEXT_SIZE, "%s", value); }

// One end of a connection with its own names and status, as one program.
struct End {
    explicit End(const char* server_name = "Server", const char* client_name = "Client") {
        std::memset(names, 0, sizeof names);
        std::snprintf(names[0], sizeof names[0], "%s", server_name);
        std::snprintf(names[1], sizeof names[1], "%s", client_name);
        connection.names = names;
        connection.status = status;
        status[0] = '\0';
    }
    Connection connection;
    char names[2][512];
    char status[512];
};

// How long a test waits for something that should come at once: a bound
// that only catches a hang, never a measure of speed (bench/ measures).
constexpr auto HANG = 30s;

// Calls done every millisecond until it is true (true) or HANG has passed.
bool poll_until(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + HANG;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Polls server_accept until it accepts or the test's patience ends.
bool accept_within(Connection& server, std::chrono::milliseconds patience) {
    const auto end = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < end) {
        if (server_accept(server)) return true;
        std::this_thread::sleep_for(2ms);
    }
    return false;
}

std::string read_raw_line(tcp::socket& socket, asio::streambuf& buffer) {
    asio::error_code ec;
    asio::read_until(socket, buffer, '\n', ec);
    if (ec) return "<" + ec.message() + ">";
    std::istream in(&buffer);
    std::string line;
    std::getline(in, line);
    return line + "\n";
}

// Polls server_accept until the server has hung up on peer: true then;
// false when it accepted it or the test's patience ended.
bool refuse_within(Connection& server, tcp::socket& peer, std::chrono::milliseconds patience, int* polls = nullptr) {
    const auto end = std::chrono::steady_clock::now() + patience;
    peer.non_blocking(true);
    bool closed = false;
    while (!closed && std::chrono::steady_clock::now() < end) {
        if (polls) ++*polls;
        if (server_accept(server)) return false;
        char c;
        asio::error_code ec;
        peer.read_some(asio::buffer(&c, 1), ec);
        closed = ec == asio::error::eof || ec == asio::error::connection_reset;
        std::this_thread::sleep_for(2ms);
    }
    peer.non_blocking(false);
    return closed;
}

// True when the peer has closed the socket (a read ends the stream).
bool raw_sees_end(tcp::socket& socket) {
    char c;
    asio::error_code ec;
    socket.read_some(asio::buffer(&c, 1), ec);
    return ec == asio::error::eof || ec == asio::error::connection_reset;
}

class ConnectionTest : public testing::Test {
protected:
    void SetUp() override {
        set_game_text(game_texts.connect_error_1, "no answer");
        set_game_text(game_texts.connect_error_2, "unknown host");
        set_game_text(game_texts.connect_error_3, "odd answer");
        inst.exit_program = [this](int status) { exit_status = status; };
        server.connection.port = 0;
        ASSERT_TRUE(server_listen(server.connection));
        port = listening_port(server.connection);
        ASSERT_GT(port, 0);
        client.connection.port = port;
    }

    // A hand-made client connected to the server under test.
    tcp::socket raw_client() {
        tcp::socket socket(io);
        socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
        return socket;
    }

    // Real client against real server; true when both ends report success.
    bool handshake() {
        auto attempt = std::async(std::launch::async, [this] { return client_connect(client.connection, "127.0.0.1"); });
        const bool accepted = accept_within(server.connection, HANG);
        return attempt.get() && accepted;
    }

    Instance inst;
    ActiveInstance active{inst};
    int exit_status = -1;
    asio::io_context io;
    End server;
    End client;
    int port = 0;
};

TEST_F(ConnectionTest, HandshakeExchangesNamesWithTheUnderscore) {
    testing::internal::CaptureStdout();
    ASSERT_TRUE(handshake());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_STREQ(server.names[1], "_Client");
    EXPECT_STREQ(client.names[0], "_Server");
    EXPECT_STREQ(server.names[0], "Server");
    EXPECT_STREQ(client.names[1], "Client");
    EXPECT_NE(out.find("Found a client...\nIt is active...\nReceiving...\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Received: Hello_I_m _Client...\n"), std::string::npos) << out;
    EXPECT_NE(out.find("_Client (from "), std::string::npos) << out;
    EXPECT_NE(out.find(") wants to play...\n"), std::string::npos) << out;
    EXPECT_NE(out.find("permission granted...\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\nSending play request!...\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Opening connection (at 127.0.0.1)...\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Open...\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Server found!\n"), std::string::npos) << out;
    EXPECT_NE(out.find(".\n!\nRECEIVED:Ok_I_m _ServerAll OK I'm accepted!\n"), std::string::npos) << out;

    for (End* end : {&server, &client}) {
        bool no_delay = false, keep_alive = false;
        ASSERT_TRUE(peer_socket_options(end->connection, &no_delay, &keep_alive));
        EXPECT_TRUE(no_delay);
        EXPECT_TRUE(keep_alive);
    }

    // Lines both ways, one per call, and nothing when nothing was sent.
    char buffer[MESSAGE_BUFFER_SIZE];
    EXPECT_FALSE(receive_message(server.connection, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
    ASSERT_TRUE(send_message(client.connection, "P 1"));
    ASSERT_TRUE(send_message(server.connection, "G 0 517"));
    auto wait_line = [&](Connection& c) {
        if (poll_until([&] { return receive_message(c, buffer, sizeof buffer); })) return std::string(buffer);
        return std::string("<none>");
    };
    EXPECT_EQ(wait_line(server.connection), "P 1");
    EXPECT_EQ(wait_line(client.connection), "G 0 517");
    EXPECT_EQ(exit_status, -1);
}

TEST_F(ConnectionTest, ConnectedServerStopsListening) {
    ASSERT_TRUE(handshake());
    EXPECT_EQ(listening_port(server.connection), 0);
    tcp::socket late(io);
    asio::error_code ec;
    late.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)), ec);
    EXPECT_EQ(ec, asio::error::connection_refused);
}

TEST_F(ConnectionTest, ClientReachesTheServerOverIpv6) {
    tcp::socket probe(io);
    asio::error_code ec;
    probe.open(tcp::v6(), ec);
    if (!ec) probe.bind(tcp::endpoint(asio::ip::make_address("::1"), 0), ec);
    if (ec) GTEST_SKIP() << "no IPv6 loopback here";
    auto attempt = std::async(std::launch::async, [this] { return client_connect(client.connection, "::1"); });
    EXPECT_TRUE(accept_within(server.connection, HANG));
    EXPECT_TRUE(attempt.get());
}

struct GreetingCase {
    const char* sent;      // bytes the client sends
    bool accepted;
    const char* name;      // stored name when accepted
    const char* printed;   // expected in standard output
};

TEST_F(ConnectionTest, ServerJudgesTheGreeting) {
    const GreetingCase cases[] = {
        {"Hello_I_m _Ann\r\n", true, "_Ann", "_Ann (from "},
        {"Hello_I_mX\r\n", true, "X", "X (from "},
        {"Hello_I_m   Bob rest\n", true, "Bob", "Bob (from "},
        {"Hello_I_m _Cy\r", true, "_Cy", "_Cy (from "},
        {"Hello_I_m\r\n", false, "", "No buono! Results=-1\n"},
        {"Good day\r\n", false, "", "No buono! Results=0\n"},
    };
    for (const GreetingCase& c : cases) {
        End fresh;
        fresh.connection.port = 0;
        ASSERT_TRUE(server_listen(fresh.connection));
        std::snprintf(fresh.names[1], sizeof fresh.names[1], "unchanged");
        tcp::socket peer(io);
        peer.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"),
                                   static_cast<unsigned short>(listening_port(fresh.connection))));
        asio::write(peer, asio::buffer(std::string(c.sent)));
        testing::internal::CaptureStdout();
        const bool accepted = c.accepted ? accept_within(fresh.connection, HANG)
                                         : !refuse_within(fresh.connection, peer, HANG);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(accepted, c.accepted) << c.sent;
        EXPECT_NE(out.find(c.printed), std::string::npos) << c.sent << out;
        if (c.accepted) {
            EXPECT_STREQ(fresh.names[1], c.name) << c.sent;
            asio::streambuf reply;
            EXPECT_EQ(read_raw_line(peer, reply), "Ok_I_m _Server\r\n");
        } else {
            EXPECT_STREQ(fresh.names[1], "unchanged") << c.sent;
            // The server waits on for a client that greets properly.
            EXPECT_GT(listening_port(fresh.connection), 0);
        }
    }
}

TEST_F(ConnectionTest, SilentClientIsDroppedAndTheServerListensOn) {
    server.connection.greeting_timeout_ms = 1000;
    tcp::socket silent = raw_client();
    testing::internal::CaptureStdout();
    int polls = 0;
    const bool dropped = refuse_within(server.connection, silent, HANG, &polls);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(dropped);
    // A poll that waited for the greeting would have dropped the client
    // in the first one.
    EXPECT_GT(polls, 1);
    EXPECT_NE(out.find("No greeting within 1000 ms"), std::string::npos) << out;
    EXPECT_TRUE(handshake());
}

TEST_F(ConnectionTest, LeavingTheServerRoleDropsAClientBeingGreeted) {
    tcp::socket slow = raw_client();
    EXPECT_FALSE(accept_within(server.connection, 50ms));
    close_server(server.connection);
    EXPECT_EQ(listening_port(server.connection), 0);
    EXPECT_TRUE(raw_sees_end(slow));
    EXPECT_FALSE(server_accept(server.connection));
    EXPECT_FALSE(client_connect(client.connection, "127.0.0.1"));
    EXPECT_STREQ(client.status, "Connection refused");
}

TEST_F(ConnectionTest, UnknownHostIsReported) {
    EXPECT_FALSE(client_connect(client.connection, "no-such-host.invalid"));
    EXPECT_STREQ(client.status, "unknown host");
}

// A hand-made server on its own port: accepts one client and runs script
// on it (in a thread of its own while the client under test waits).
class FakeServer {
public:
    explicit FakeServer(std::function<void(tcp::socket&)> script, int backlog = 5)
        : acceptor_(io_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        acceptor_.listen(backlog);
        port_ = acceptor_.local_endpoint().port();
        if (script) {
            thread_ = std::thread([this, script] {
                tcp::socket socket(io_);
                asio::error_code ec;
                acceptor_.accept(socket, ec);
                if (!ec) script(socket);
            });
        }
    }
    ~FakeServer() {
        if (thread_.joinable()) thread_.join();
    }
    int port() const { return port_; }

private:
    asio::io_context io_;
    tcp::acceptor acceptor_;
    int port_ = 0;
    std::thread thread_;
};

TEST_F(ConnectionTest, ClientSendsItsGreetingCutToOneHundredCharacters) {
    std::promise<std::string> received;
    std::snprintf(client.names[1], sizeof client.names[1], "%s", std::string(200, 'n').c_str());
    FakeServer fake([&](tcp::socket& s) {
        asio::streambuf buffer;
        received.set_value(read_raw_line(s, buffer));
        asio::write(s, asio::buffer(std::string("Ok_I_m _Ann\r\n")));
    });
    client.connection.port = fake.port();
    EXPECT_TRUE(client_connect(client.connection, "127.0.0.1"));
    EXPECT_EQ(received.get_future().get(), "Hello_I_m _" + std::string(89, 'n') + "\r\n");
    EXPECT_STREQ(client.names[0], "_Ann");
}

TEST_F(ConnectionTest, OddAnswerMakesTheClientWaitAgain) {
    FakeServer fake([](tcp::socket& s) {
        asio::streambuf buffer;
        read_raw_line(s, buffer);
        asio::write(s, asio::buffer(std::string("Nope\r\n")));
        std::this_thread::sleep_for(100ms);
        asio::write(s, asio::buffer(std::string("Ok_I_m _Ann\r\n")));
    });
    client.connection.port = fake.port();
    testing::internal::CaptureStdout();
    const bool ok = client_connect(client.connection, "127.0.0.1");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(ok);
    EXPECT_STREQ(client.names[0], "_Ann");
    EXPECT_STREQ(client.status, "odd answer");
    EXPECT_NE(out.find("RECEIVED:Nope"), std::string::npos) << out;
}

// Odd answers are passed over, but they do not keep the client waiting
// beyond the reply time: a server that babbles for ever is given up. This
// one babbles until the client hangs up (or, should the client wait on,
// until the test's patience ends and it hangs up itself, which the client
// would report as the server closing).
TEST_F(ConnectionTest, OddAnswersDoNotExtendTheReplyTime) {
    FakeServer fake([](tcp::socket& s) {
        asio::streambuf buffer;
        read_raw_line(s, buffer);
        asio::error_code ec;
        const auto end = std::chrono::steady_clock::now() + HANG;
        while (!ec && std::chrono::steady_clock::now() < end) {
            asio::write(s, asio::buffer(std::string("Nope\r\n")), ec);
            std::this_thread::sleep_for(50ms);
        }
    });
    client.connection.port = fake.port();
    client.connection.reply_timeout_ms = 300;
    testing::internal::CaptureStdout();
    const bool ok = client_connect(client.connection, "127.0.0.1");
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(ok);
    EXPECT_STREQ(client.status, "no answer");
}

TEST_F(ConnectionTest, ServerHangingUpDuringTheReplyWaitEndsTheAttemptAtOnce) {
    FakeServer fake([](tcp::socket& s) {
        asio::streambuf buffer;
        read_raw_line(s, buffer);
        s.close();
    });
    client.connection.port = fake.port();
    EXPECT_FALSE(client_connect(client.connection, "127.0.0.1"));
    EXPECT_STREQ(client.status, "Connection closed by the server");
}

TEST_F(ConnectionTest, NoAnswerWithinTheReplyTime) {
    std::promise<void> done;
    FakeServer fake([&](tcp::socket& s) {
        asio::streambuf buffer;
        read_raw_line(s, buffer);
        done.get_future().wait();
    });
    client.connection.port = fake.port();
    client.connection.reply_timeout_ms = 300;
    EXPECT_FALSE(client_connect(client.connection, "127.0.0.1"));
    EXPECT_STREQ(client.status, "no answer");
    done.set_value();
}

TEST_F(ConnectionTest, RefusedConnection) {
    int closed_port;
    {
        FakeServer gone(nullptr);
        closed_port = gone.port();
    }
    client.connection.port = closed_port;
    EXPECT_FALSE(client_connect(client.connection, "127.0.0.1"));
    EXPECT_STREQ(client.status, "Connection refused");
    EXPECT_FALSE(send_message(client.connection, "c"));
    EXPECT_EQ(exit_status, -1);
}

TEST_F(ConnectionTest, HostThatDoesNotAnswerIsGivenUp) {
    // A listening socket whose queue is full drops further connection
    // requests: the connect hangs as with a host that does not answer.
    FakeServer full(nullptr, 0);
    tcp::socket first(io);
    first.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(full.port())));

    client.connection.port = full.port();
    client.connection.connect_timeout_ms = 400;
    EXPECT_FALSE(client_connect(client.connection, "127.0.0.1"));
    EXPECT_STREQ(client.status, "Connection timed out");
}

TEST_F(ConnectionTest, AnswerAndTwoMessagesInOneSegment) {
    std::promise<void> read_all;
    FakeServer fake([&](tcp::socket& s) {
        asio::streambuf buffer;
        read_raw_line(s, buffer);
        asio::write(s, asio::buffer(std::string("Ok_I_m _Ann\r\nM 1 2 3\r\nX 4\r\n")));
        read_all.get_future().wait();  // the connection stays open until then
    });
    client.connection.port = fake.port();
    ASSERT_TRUE(client_connect(client.connection, "127.0.0.1"));
    char buffer[MESSAGE_BUFFER_SIZE];
    ASSERT_TRUE(receive_message(client.connection, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "M 1 2 3");
    ASSERT_TRUE(receive_message(client.connection, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "X 4");
    EXPECT_FALSE(receive_message(client.connection, buffer, sizeof buffer));
    EXPECT_EQ(exit_status, -1);
    read_all.set_value();
}

TEST_F(ConnectionTest, PeerClosingEndsTheGame) {
    FakeServer fake([](tcp::socket& s) {
        asio::streambuf buffer;
        read_raw_line(s, buffer);
        asio::write(s, asio::buffer(std::string("Ok_I_m _Ann\r\nc\r\n")));
        s.close();
    });
    client.connection.port = fake.port();
    ASSERT_TRUE(client_connect(client.connection, "127.0.0.1"));
    char buffer[MESSAGE_BUFFER_SIZE];
    testing::internal::CaptureStdout();
    std::string got;
    poll_until([&] {
        if (receive_message(client.connection, buffer, sizeof buffer)) got += buffer;
        return exit_status >= 0;
    });
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(got, "c");  // the line sent before closing still counts
    EXPECT_EQ(exit_status, 0);
    EXPECT_EQ(out, "OPPONENT DISCONNETTED!\n");
    EXPECT_FALSE(receive_message(client.connection, buffer, sizeof buffer));
}

TEST_F(ConnectionTest, WritingToAClosedConnectionEndsTheGameWithoutASignal) {
    FakeServer fake([](tcp::socket& s) {
        asio::streambuf buffer;
        read_raw_line(s, buffer);
        asio::write(s, asio::buffer(std::string("Ok_I_m _Ann\r\n")));
        s.close();
    });
    client.connection.port = fake.port();
    ASSERT_TRUE(client_connect(client.connection, "127.0.0.1"));
    // With the default action a write to a closed connection would kill
    // this process.
    auto old_action = std::signal(SIGPIPE, SIG_DFL);
    testing::internal::CaptureStdout();
    bool sent = true;
    poll_until([&] {
        sent = send_message(client.connection, "M 1 2 3");
        return !sent;
    });
    const std::string out = testing::internal::GetCapturedStdout();
    std::signal(SIGPIPE, old_action);
    EXPECT_FALSE(sent);
    EXPECT_EQ(exit_status, 0);
    EXPECT_EQ(out, "OPPONENT DISCONNETTED!\n");
}

}  // namespace
