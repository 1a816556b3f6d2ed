// The one TCP connection to the other instance, its handshake, and the
// line primitives. Sockets are reached only through this module.
//
// Wire: lines of 8-bit text ending in CR LF. The client greets with
// "Hello_I_m _<name>", the server answers "Ok_I_m _<name>"; then both send
// the protocol's messages. Incoming lines may end in CR LF, LF or CR.
//
// Everything runs on the caller's thread and returns within the time
// limits below; no call exits the program from inside a socket callback.
#pragma once

#include <memory>

#include "app/command_line.h"

constexpr int NETWORK_PORT = 5555;
// The longest line a peer built to the original design reads as one line;
// no line we send is longer.
constexpr int LINE_LIMIT = 100;
// How long the client waits for the server's answer to its greeting.
constexpr int REPLY_TIMEOUT_MS = 20000;
// How long the server waits for the greeting of a client that connected.
constexpr int GREETING_TIMEOUT_MS = 5000;
// How long a connection attempt (look-up and connect) may take.
constexpr int CONNECT_TIMEOUT_MS = 10000;
// How long one attempt to take a lost connection up again may take.
constexpr int RESUME_ATTEMPT_MS = 1000;
// How long the trace may wait for the peer's host name.
constexpr int HOST_NAME_TIMEOUT_MS = 1000;

// Why the program's last client attempt failed (shown by the connection
// screen).
extern char connect_status[512];

struct ConnectionSockets;  // the socket library's objects

// One end of a connection, in either role. The program has one
// (program_connection); tests hold two, each with its own names and status.
struct Connection {
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int port = NETWORK_PORT;  // 0 when listening: a port chosen by the system
    // [0] the server's player, [1] the client's player.
    char (*names)[512] = player_names;
    char* status = connect_status;  // 512 bytes
    int greeting_timeout_ms = GREETING_TIMEOUT_MS;
    int connect_timeout_ms = CONNECT_TIMEOUT_MS;
    int reply_timeout_ms = REPLY_TIMEOUT_MS;
    // How long one attempt to take a lost connection up again may take.
    int resume_attempt_ms = RESUME_ATTEMPT_MS;
    // Set once the session can be taken up again (net/session_link.h): a
    // lost peer then only closes the connection (connection_lost), and
    // nothing is printed or ended here.
    bool keep_after_loss = false;
    std::unique_ptr<ConnectionSockets> sockets;
};

Connection& program_connection();

// Listens on every local address (IPv4 and IPv6) at c.port; true when
// listening (also when it already was).
bool server_listen(Connection& c);
// The port listened on, 0 when not listening.
int listening_port(Connection& c);
// Never waits: accepts a pending client, reads its greeting as it arrives
// over several calls, answers it. True once a client has been accepted. A
// client that stays silent for greeting_timeout_ms is dropped and the
// server goes on listening. Once connected the listening socket is closed.
bool server_accept(Connection& c);
// Stops listening (and drops a client still being greeted).
void close_server(Connection& c);
// One complete attempt with handshake, within connect_timeout_ms for the
// look-up and connect and reply_timeout_ms from the greeting for the
// answer (odd answers are passed over but do not extend that time). False
// with the reason in c.status.
bool client_connect(Connection& c, const char* host);
// Sends one line; false when not connected. A lost peer:
// "OPPONENT DISCONNETTED!" and the active instance's exit_program(0).
bool send_message(Connection& c, const char* text);
// Fills buffer (size bytes) with one pending line without its end; false
// when none has arrived. Never waits. A lost peer: "OPPONENT
// DISCONNETTED!" and the active instance's exit_program(0).
bool receive_message(Connection& c, char* buffer, int size);
bool is_connected(Connection& c);
// The options of the connected socket (for checks).
bool peer_socket_options(Connection& c, bool* no_delay, bool* keep_alive);

// --- taking a lost connection up again (net/session_link.h) -------------

// The peer was lost while keep_after_loss: true until the connection is
// taken up again.
bool connection_lost(Connection& c);
// Closes the connection as a lost peer would (what a peer proven gone, or
// a test, does).
void break_connection(Connection& c);

enum class ResumeStep { Waiting, Answered, Failed };
// Client, never waits: one step of an attempt to reach the server again
// at the address it was reached at. The first step starts a connect;
// once it succeeds first_line is sent; Answered with the server's first
// line in answer; Failed when the connect failed, the server hung up or
// resume_attempt_ms passed (the next step starts a new attempt). After
// Answered, adopt_resume_attempt makes it the connection, or
// abandon_resume_attempt closes it.
ResumeStep client_resume_step(Connection& c, const char* first_line, char* answer, int size);
void adopt_resume_attempt(Connection& c);
void abandon_resume_attempt(Connection& c);
// Server, never waits: listens (again) and accepts one newcomer at a time
// beside the connection; true with the newcomer's first line in line. A
// newcomer silent for greeting_timeout_ms is dropped. Then either
// adopt_candidate (answer sent; it replaces the connection, whose lines
// not yet taken are dropped) or refuse_candidate (answer sent; closed).
bool server_candidate_step(Connection& c, char* line, int size);
bool adopt_candidate(Connection& c, const char* answer);
void refuse_candidate(Connection& c, const char* answer);

// The same on the program's connection.
bool server_listen();
bool server_accept();
void close_server();
bool client_connect(const char* host);
bool send_message(const char* text);
// buffer holds MESSAGE_BUFFER_SIZE (2560) bytes.
bool receive_message(char* buffer);
bool receive_message(char* buffer, int size);
