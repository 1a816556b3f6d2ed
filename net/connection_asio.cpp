#include "net/connection_asio.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <asio.hpp>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/instance.h"
#include "data/game_data.h"
#include "net/line_reader.h"
#include "net/message_fields.h"
#include "net/session_link.h"

char connect_status[512];

using asio::ip::tcp;
using SteadyClock = std::chrono::steady_clock;

struct ConnectionSockets {
    asio::io_context io;
    std::vector<std::unique_ptr<tcp::acceptor>> acceptors;  // empty: not listening
    std::unique_ptr<tcp::socket> peer;  // the connection, or the client being greeted
    bool connected = false;             // handshake done
    bool greeting = false;              // server: waiting for the greeting on peer
    SteadyClock::time_point greeting_deadline;
    LineReader reader;
    int bound_port = 0;                 // the port first listened on (listening again takes it)
    // Listening again in a session: a failure is told once and tried again
    // a second later, not at every step.
    bool quiet_listen = false;
    SteadyClock::time_point next_listen_try;
    bool lost = false;                  // the peer was lost and kept_after_loss
    // The server's address, as the client reached it: where it takes the
    // connection up again.
    tcp::endpoint server_address;
    bool knows_server = false;
    // Client: an attempt to take the connection up again (on peer).
    bool resuming = false;
    bool resume_connected = false;      // its connect has succeeded, its first line sent
    bool resume_failed = false;         // its connect failed
    bool resume_sent = false;           // its first line has been sent
    SteadyClock::time_point resume_deadline;
    // Server: a connection that came while in a session, until its first line.
    std::unique_ptr<tcp::socket> candidate;
    LineReader candidate_reader;
    SteadyClock::time_point candidate_deadline;
};

namespace {

// Reads stop after this many bytes in one call, so a peer that floods the
// connection cannot hold the caller.
constexpr int MAX_READ_PER_CALL = 64 * 1024;
const char PEER_CLOSED_TEXT[] = "Connection closed by the server";

// The status holds 512 bytes: a longer text is cut.
void set_status(Connection& c, const char* text) {
    const size_t length = text ? std::strlen(text) : 0;
    const size_t kept = length < 511 ? length : 511;
    if (kept > 0) std::memcpy(c.status, text, kept);
    c.status[kept] = '\0';
}

std::string dotted(const asio::ip::address& address) {
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6()).to_string();
    return address.to_string();
}

std::string printable(const char* text) {
    char shown[2560];
    printable_copy(text, shown, sizeof shown);
    return shown;
}

// A greeting line of at most LINE_LIMIT characters: the name is cut to fit
// and a control character in it is sent as '?', so it can never end the
// line early.
std::string greeting_line(const char* prefix, const char* name) {
    std::string line = prefix;
    for (const char* p = name; *p && line.size() < static_cast<size_t>(LINE_LIMIT); ++p) {
        const unsigned char ch = static_cast<unsigned char>(*p);
        line.push_back(ch < 32 || ch == 127 ? '?' : static_cast<char>(ch));
    }
    return line;
}

// --- look-ups that never hold the caller for long -------------------------

struct Lookup {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::vector<tcp::endpoint> endpoints;
    std::string host_name;
};

// Runs work in a thread of its own and waits at most ms for it. A look-up
// that takes longer is left to end by itself: it owns its shared record.
std::shared_ptr<Lookup> bounded_lookup(std::function<void(Lookup&)> work, int ms) {
    auto record = std::make_shared<Lookup>();
    try {
        std::thread([record, work] {
            work(*record);
            std::lock_guard<std::mutex> lock(record->mutex);
            record->done = true;
            record->finished.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return nullptr;
    }
    std::unique_lock<std::mutex> lock(record->mutex);
    if (!record->finished.wait_for(lock, std::chrono::milliseconds(ms > 0 ? ms : 0),
                                   [&] { return record->done; }))
        return nullptr;
    return record;
}

std::vector<tcp::endpoint> resolve_host(const char* host, int port, int ms) {
    asio::error_code ec;
    const asio::ip::address address = asio::ip::make_address(host, ec);
    if (!ec) return {tcp::endpoint(address, static_cast<unsigned short>(port))};
    const std::string name = host;
    auto record = bounded_lookup(
        [name, port](Lookup& r) {
            asio::io_context io;
            tcp::resolver resolver(io);
            asio::error_code error;
            auto results = resolver.resolve(name, std::to_string(port),
                                            tcp::resolver::numeric_service, error);
            if (error) return;
            for (const auto& entry : results) r.endpoints.push_back(entry.endpoint());
        },
        ms);
    return record ? record->endpoints : std::vector<tcp::endpoint>{};
}

// The peer's host name for the trace, or its dotted address when the name
// is unknown or slow to come.
std::string peer_host(tcp::endpoint peer) {
    // A client reaching the dual-stack socket over IPv4 is named by its
    // IPv4 address.
    if (peer.address().is_v6() && peer.address().to_v6().is_v4_mapped())
        peer.address(asio::ip::make_address_v4(asio::ip::v4_mapped, peer.address().to_v6()));
    auto record = bounded_lookup(
        [peer](Lookup& r) {
            asio::io_context io;
            tcp::resolver resolver(io);
            asio::error_code error;
            auto results = resolver.resolve(peer, error);
            if (!error && !results.empty()) r.host_name = results.begin()->host_name();
        },
        HOST_NAME_TIMEOUT_MS);
    if (record && !record->host_name.empty()) return record->host_name;
    return dotted(peer.address());
}

// --- sockets ---------------------------------------------------------------

void close_peer(ConnectionSockets& s) {
    if (s.peer) {
        asio::error_code ignored;
        s.peer->close(ignored);
        s.peer.reset();
    }
    s.connected = false;
    s.greeting = false;
    s.resuming = s.resume_connected = s.resume_failed = s.resume_sent = false;
    reset_line_reader(s.reader);
}

void close_candidate(ConnectionSockets& s) {
    if (!s.candidate) return;
    asio::error_code ignored;
    s.candidate->close(ignored);
    s.candidate.reset();
}

void close_acceptors(ConnectionSockets& s) {
    for (auto& acceptor : s.acceptors) {
        asio::error_code ignored;
        acceptor->close(ignored);
    }
    s.acceptors.clear();
}

// Each line leaves at once; a peer that vanishes without closing (power
// off, cable pulled) is noticed within about a minute.
void set_peer_options(tcp::socket& socket) {
    asio::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    socket.set_option(asio::socket_base::keep_alive(true), ignored);
#ifdef __linux__
    const int fd = socket.native_handle();
    const int idle_s = 20, interval_s = 5, probes = 8;
    const unsigned int unacknowledged_ms = 60000;
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle_s, sizeof idle_s);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval_s, sizeof interval_s);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
    setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &unacknowledged_ms, sizeof unacknowledged_ms);
#endif
}

asio::error_code write_line(tcp::socket& socket, const std::string& text) {
    const std::string line = text + "\r\n";
    asio::error_code ec;
    socket.non_blocking(false, ec);
    if (!ec) asio::write(socket, asio::buffer(line), ec);
    return ec;
}

// 1: a line in out; 0: no whole line yet; -1: the peer is gone (ec says why,
// asio::error::eof when it closed).
int poll_line(tcp::socket& socket, LineReader& reader, char* out, int size, asio::error_code& ec) {
    ec.clear();
    char chunk[LINE_READER_RAW];
    for (int taken = 0; taken < MAX_READ_PER_CALL;) {
        if (next_line(reader, out, size)) return 1;
        socket.non_blocking(true, ec);
        if (ec) return -1;
        const size_t room = static_cast<size_t>(line_reader_room(reader));
        const size_t n = socket.read_some(asio::buffer(chunk, room), ec);
        if (ec == asio::error::would_block || ec == asio::error::try_again) {
            ec.clear();
            return 0;
        }
        if (ec) return -1;
        feed_line_reader(reader, chunk, static_cast<int>(n));
        taken += static_cast<int>(n);
    }
    return next_line(reader, out, size) ? 1 : 0;
}

int poll_line(ConnectionSockets& s, char* out, int size, asio::error_code& ec) {
    return poll_line(*s.peer, s.reader, out, size, ec);
}

// Waits at most the given time for the peer's socket to become readable.
void wait_readable(ConnectionSockets& s, SteadyClock::duration limit) {
    bool fired = false;
    s.peer->async_wait(tcp::socket::wait_read, [&fired](const asio::error_code&) { fired = true; });
    s.io.restart();
    s.io.run_for(limit);
    if (!fired) {
        asio::error_code ignored;
        s.peer->cancel(ignored);
        s.io.restart();
        s.io.run();
    }
}

// Like poll_line, waiting up to ms for a whole line.
int wait_line(ConnectionSockets& s, char* out, int size, int ms, asio::error_code& ec) {
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const int got = poll_line(s, out, size, ec);
        if (got != 0) return got;
        const auto left = deadline - SteadyClock::now();
        if (left <= SteadyClock::duration::zero()) return 0;
        wait_readable(s, left);
    }
}

std::unique_ptr<tcp::acceptor> open_acceptor(asio::io_context& io, const tcp& protocol, int port,
                                             bool dual_stack, asio::error_code& ec,
                                             bool* is_dual = nullptr) {
    auto acceptor = std::make_unique<tcp::acceptor>(io);
    acceptor->open(protocol, ec);
    if (ec) return nullptr;
    asio::error_code option_ec;
    if (dual_stack) {
        acceptor->set_option(asio::ip::v6_only(false), option_ec);
        if (is_dual) *is_dual = !option_ec;
    }
    acceptor->set_option(tcp::acceptor::reuse_address(true), option_ec);
    acceptor->bind(tcp::endpoint(protocol, static_cast<unsigned short>(port)), ec);
    if (!ec) acceptor->listen(asio::socket_base::max_listen_connections, ec);
    if (!ec) acceptor->non_blocking(true, ec);
    if (ec) return nullptr;
    return acceptor;
}

// A connection waiting on one of the listening sockets, or none. Never waits.
std::unique_ptr<tcp::socket> accept_pending(ConnectionSockets& s) {
    auto socket = std::make_unique<tcp::socket>(s.io);
    for (auto& acceptor : s.acceptors) {
        asio::error_code ec;
        acceptor->accept(*socket, ec);
        if (!ec) return socket;
    }
    return nullptr;
}

// The player is gone: said on standard output, then the instance ends the
// program (tests record the status instead and go on). In a session that
// can be taken up again the connection is only closed: connection_lost
// says so, and net/session_link.h decides.
void peer_lost(Connection& c) {
    ConnectionSockets& s = *c.sockets;
    close_peer(s);
    if (c.keep_after_loss) {
        s.lost = true;
        return;
    }
    std::puts("OPPONENT DISCONNETTED!");
    std::fflush(stdout);
    Instance& inst = instance();
    if (inst.exit_program) inst.exit_program(0);
}

}  // namespace

Connection::Connection() : sockets(std::make_unique<ConnectionSockets>()) {
    // A write to a connection the peer has closed must fail, not kill us.
    std::signal(SIGPIPE, SIG_IGN);
    reset_line_reader(sockets->reader);
}

Connection::~Connection() = default;

Connection& program_connection() {
    // Never destroyed: the socket lives until the process ends.
    static Connection* connection = new Connection();
    return *connection;
}

bool server_listen(Connection& c) {
    ConnectionSockets& s = *c.sockets;
    if (!s.acceptors.empty()) return true;
    asio::error_code ec;
    bool dual = false;
    const int wanted = s.bound_port ? s.bound_port : c.port;
    auto v6 = open_acceptor(s.io, tcp::v6(), wanted, true, ec, &dual);
    int port = wanted;
    if (v6) {
        port = v6->local_endpoint().port();
        s.acceptors.push_back(std::move(v6));
    } else if (ec == asio::error::address_in_use || ec == asio::error::access_denied) {
        // Without IPv6 on this machine, IPv4 alone is listened on below.
        if (!s.quiet_listen) std::printf("Cannot listen on port %d: %s\n", wanted, ec.message().c_str());
        return false;
    }
    if (!dual) {
        auto v4 = open_acceptor(s.io, tcp::v4(), port, false, ec);
        if (!v4) {
            if (!s.quiet_listen) std::printf("Cannot listen on port %d: %s\n", port, ec.message().c_str());
            close_acceptors(s);
            return false;
        }
        asio::error_code port_ec;
        if (port == 0) port = v4->local_endpoint(port_ec).port();
        s.acceptors.push_back(std::move(v4));
    }
    s.bound_port = port;
    return true;
}

int listening_port(Connection& c) {
    ConnectionSockets& s = *c.sockets;
    if (s.acceptors.empty()) return 0;
    asio::error_code ec;
    const tcp::endpoint local = s.acceptors.front()->local_endpoint(ec);
    return ec ? 0 : local.port();
}

bool server_accept(Connection& c) {
    ConnectionSockets& s = *c.sockets;
    if (s.acceptors.empty() || s.connected) return false;

    if (!s.greeting) {
        auto client = accept_pending(s);
        if (!client) return false;
        close_peer(s);
        s.peer = std::move(client);
        std::puts("Found a client...");
        std::puts("It is active...");
        std::puts("Receiving...");
        std::fflush(stdout);
        s.greeting = true;
        s.greeting_deadline = SteadyClock::now() + std::chrono::milliseconds(c.greeting_timeout_ms);
    }

    char line[MESSAGE_BUFFER_SIZE];
    asio::error_code ec;
    const int got = poll_line(s, line, sizeof line, ec);
    if (got == 0) {
        if (SteadyClock::now() < s.greeting_deadline) return false;
        std::printf("No greeting within %d ms: client dropped\n", c.greeting_timeout_ms);
        close_peer(s);
        return false;
    }
    if (got < 0) {
        std::fprintf(stderr, "Error: %s\n", ec.message().c_str());
        close_peer(s);
        return false;
    }
    s.greeting = false;

    std::printf("Received: %s", printable(line).c_str());
    std::puts("...");
    const int scanned = std::sscanf(line, "Hello_I_m %511s", c.names[1]);
    if (scanned != 1) {
        std::printf("No buono! Results=%d\n", scanned);
        close_peer(s);
        return false;
    }

    asio::error_code endpoint_ec;
    const tcp::endpoint remote = s.peer->remote_endpoint(endpoint_ec);
    if (endpoint_ec) {
        std::fprintf(stderr, "Error: %s\n", endpoint_ec.message().c_str());
        close_peer(s);
        return false;
    }
    std::printf("%s (from %s", printable(c.names[1]).c_str(), peer_host(remote).c_str());
    std::puts(") wants to play...");

    set_peer_options(*s.peer);
    ec = write_line(*s.peer, greeting_line("Ok_I_m _", c.names[0]));
    if (ec) {
        std::fprintf(stderr, "Error: %s\n", ec.message().c_str());
        close_peer(s);
        return false;
    }
    std::puts("permission granted...");
    std::fflush(stdout);
    s.connected = true;
    // Nobody else is accepted: a later client is refused at once instead
    // of waiting for an answer that never comes.
    close_acceptors(s);
    return true;
}

void close_server(Connection& c) {
    ConnectionSockets& s = *c.sockets;
    close_acceptors(s);
    if (!s.connected) close_peer(s);
}

bool client_connect(Connection& c, const char* host) {
    ConnectionSockets& s = *c.sockets;
    std::puts("\nSending play request!...");
    std::fflush(stdout);
    close_peer(s);
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(c.connect_timeout_ms);

    const auto endpoints = resolve_host(host ? host : "", c.port, c.connect_timeout_ms);
    if (endpoints.empty()) {
        set_status(c, game_texts.connect_error_2);
        return false;
    }

    auto socket = std::make_unique<tcp::socket>(s.io);
    bool done = false;
    asio::error_code connect_ec;
    asio::async_connect(
        *socket, endpoints,
        [](const asio::error_code&, const tcp::endpoint& next) {
            std::printf("Opening connection (at %s", dotted(next.address()).c_str());
            std::puts(")...");
            std::puts("...");
            return true;
        },
        [&](const asio::error_code& ec, const tcp::endpoint&) {
            done = true;
            connect_ec = ec;
        });
    s.io.restart();
    const auto left = deadline - SteadyClock::now();
    if (left > SteadyClock::duration::zero()) s.io.run_for(left);
    if (!done) {
        asio::error_code ignored;
        socket->close(ignored);
        s.io.restart();
        s.io.run();
        connect_ec = asio::error::timed_out;
    }
    if (connect_ec) {
        set_status(c, connect_ec.message().c_str());
        return false;
    }
    s.peer = std::move(socket);
    set_peer_options(*s.peer);
    {
        asio::error_code endpoint_ec;
        s.server_address = s.peer->remote_endpoint(endpoint_ec);
        s.knows_server = !endpoint_ec;
    }

    std::puts("Open...");
    asio::error_code ec = write_line(*s.peer, greeting_line("Hello_I_m _", c.names[1]));
    std::puts("Server found!");
    std::fflush(stdout);
    if (ec) {
        set_status(c, ec.message().c_str());
        close_peer(s);
        return false;
    }

    char reply[MESSAGE_BUFFER_SIZE];
    // Odd answers do not extend the wait: a server that kept sending them
    // would otherwise hold the client, and its frozen screen, for ever.
    const auto reply_deadline = SteadyClock::now() + std::chrono::milliseconds(c.reply_timeout_ms);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(reply_deadline - SteadyClock::now());
        const int got = left.count() > 0 ? wait_line(s, reply, sizeof reply, static_cast<int>(left.count()), ec) : 0;
        if (got == 0) {
            set_status(c, game_texts.connect_error_1);
            close_peer(s);
            return false;
        }
        if (got < 0) {
            set_status(c, ec == asio::error::eof ? PEER_CLOSED_TEXT : ec.message().c_str());
            close_peer(s);
            return false;
        }
        std::printf(".");
        std::puts("\n!");
        std::printf("RECEIVED:%s", printable(reply).c_str());
        if (std::strncmp(reply, SEAT_TAKEN_PREFIX, std::strlen(SEAT_TAKEN_PREFIX)) == 0) {
            // A server whose game waits for its own player: no wait helps.
            set_status(c, reply + std::strlen(SEAT_TAKEN_PREFIX));
            std::fflush(stdout);
            close_peer(s);
            return false;
        }
        if (std::sscanf(reply, "Ok_I_m %511s", c.names[0]) == 1) {
            std::puts("All OK I'm accepted!");
            std::fflush(stdout);
            s.connected = true;
            return true;
        }
        std::fflush(stdout);
        set_status(c, game_texts.connect_error_3);
    }
}

bool send_message(Connection& c, const char* text) {
    ConnectionSockets& s = *c.sockets;
    if (!s.peer || !s.connected) return false;
    if (write_line(*s.peer, text ? text : "")) {
        peer_lost(c);
        return false;
    }
    return true;
}

bool receive_message(Connection& c, char* buffer, int size) {
    ConnectionSockets& s = *c.sockets;
    if (size > 0) buffer[0] = '\0';
    if (!s.peer || !s.connected) return false;
    asio::error_code ec;
    const int got = poll_line(s, buffer, size, ec);
    if (got > 0) return true;
    if (got < 0) peer_lost(c);
    return false;
}

bool is_connected(Connection& c) { return c.sockets->connected; }

bool connection_lost(Connection& c) { return c.sockets->lost; }

void break_connection(Connection& c) {
    ConnectionSockets& s = *c.sockets;
    if (!s.connected) return;
    peer_lost(c);
}

ResumeStep client_resume_step(Connection& c, const char* first_line, char* answer, int size) {
    ConnectionSockets& s = *c.sockets;
    if (!s.knows_server) return ResumeStep::Failed;
    if (!s.resuming) {
        close_peer(s);
        s.peer = std::make_unique<tcp::socket>(s.io);
        s.resuming = true;
        s.resume_deadline = SteadyClock::now() + std::chrono::milliseconds(c.resume_attempt_ms);
        s.peer->async_connect(s.server_address, [&s](const asio::error_code& ec) {
            if (ec) s.resume_failed = true;
            else s.resume_connected = true;
        });
    }
    s.io.restart();
    s.io.poll();
    if (!s.resume_failed && SteadyClock::now() >= s.resume_deadline) s.resume_failed = true;
    if (s.resume_failed) {
        close_peer(s);  // also ends a connect still under way
        s.io.restart();
        s.io.poll();
        return ResumeStep::Failed;
    }
    if (!s.resume_connected) return ResumeStep::Waiting;
    if (!s.resume_sent) {
        set_peer_options(*s.peer);
        s.resume_sent = true;
        if (write_line(*s.peer, first_line ? first_line : "")) {
            close_peer(s);
            return ResumeStep::Failed;
        }
    }
    asio::error_code ec;
    const int got = poll_line(s, answer, size, ec);
    if (got == 0) return ResumeStep::Waiting;
    if (got < 0) {
        close_peer(s);
        return ResumeStep::Failed;
    }
    return ResumeStep::Answered;
}

void adopt_resume_attempt(Connection& c) {
    ConnectionSockets& s = *c.sockets;
    s.resuming = s.resume_connected = s.resume_failed = s.resume_sent = false;
    s.connected = true;
    s.lost = false;
}

void abandon_resume_attempt(Connection& c) { close_peer(*c.sockets); }

bool server_candidate_step(Connection& c, char* line, int size) {
    ConnectionSockets& s = *c.sockets;
    if (s.acceptors.empty()) {
        const auto now = SteadyClock::now();
        if (now < s.next_listen_try) return false;
        const bool listening = server_listen(c);
        s.quiet_listen = true;  // told once
        if (!listening) {
            s.next_listen_try = now + std::chrono::seconds(1);
            return false;
        }
    }
    if (!s.candidate) {
        s.candidate = accept_pending(s);
        if (!s.candidate) return false;
        reset_line_reader(s.candidate_reader);
        s.candidate_deadline = SteadyClock::now() + std::chrono::milliseconds(c.greeting_timeout_ms);
    }
    asio::error_code ec;
    const int got = poll_line(*s.candidate, s.candidate_reader, line, size, ec);
    if (got > 0) return true;
    if (got < 0 || SteadyClock::now() >= s.candidate_deadline) close_candidate(s);
    return false;
}

bool adopt_candidate(Connection& c, const char* answer) {
    ConnectionSockets& s = *c.sockets;
    if (!s.candidate) return false;
    set_peer_options(*s.candidate);
    if (write_line(*s.candidate, answer)) {
        close_candidate(s);
        return false;
    }
    close_peer(s);
    s.peer = std::move(s.candidate);
    s.reader = s.candidate_reader;
    s.connected = true;
    s.lost = false;
    return true;
}

void refuse_candidate(Connection& c, const char* answer) {
    ConnectionSockets& s = *c.sockets;
    if (!s.candidate) return;
    write_line(*s.candidate, answer);
    close_candidate(s);
}

bool peer_socket_options(Connection& c, bool* no_delay, bool* keep_alive) {
    ConnectionSockets& s = *c.sockets;
    if (!s.peer) return false;
    asio::error_code ec;
    tcp::no_delay nd;
    asio::socket_base::keep_alive ka;
    s.peer->get_option(nd, ec);
    if (!ec) s.peer->get_option(ka, ec);
    if (ec) return false;
    if (no_delay) *no_delay = nd.value();
    if (keep_alive) *keep_alive = ka.value();
    return true;
}

bool server_listen() { return server_listen(program_connection()); }
bool server_accept() { return server_accept(program_connection()); }
void close_server() { close_server(program_connection()); }
bool client_connect(const char* host) { return client_connect(program_connection(), host); }
bool send_message(const char* text) { return send_message(program_connection(), text); }
bool receive_message(char* buffer) {
    return receive_message(program_connection(), buffer, MESSAGE_BUFFER_SIZE);
}
bool receive_message(char* buffer, int size) {
    return receive_message(program_connection(), buffer, size);
}
