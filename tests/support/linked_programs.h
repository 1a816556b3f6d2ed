// Two programs in one process joined by a real connection on loopback,
// each an instance wired as the programs wire theirs: its lines go out and
// come in through the link (net/session_link_asio.h), which takes a broken
// connection up again. For the link's tests and its benchmark.
//
// Header only: the users link the network library, which the shared test
// helpers do not.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "app/game_clock.h"
#include "app/instance.h"
#include "net/connection_asio.h"
#include "net/protocol.h"
#include "net/session_check.h"
#include "net/session_link_asio.h"
#include "rules/setup.h"

// One program: its instance, connection and names ("Ann" the server's
// player, "Bo" the client's); the lines of the game's protocol it said and
// received, in order; the status it would have ended with (-1: running).
struct LinkedProgram {
    explicit LinkedProgram(bool server) {
        std::memset(names, 0, sizeof names);
        std::snprintf(names[0], sizeof names[0], "Ann");
        std::snprintf(names[1], sizeof names[1], "Bo");
        connection.names = names;
        connection.status = status;
        inst.is_server = server;
        inst.local_side = server ? 1 : 0;
        inst.remote_side = 1 - inst.local_side;
        inst.send_line = [this](const char* line) { return link_send(inst, connection, line); };
        inst.receive_line = [this](char* buffer, int size) {
            const bool got = link_receive(inst, connection, buffer, size);
            if (got && !is_extension_line(buffer)) received.push_back(buffer);
            return got;
        };
        inst.exit_program = [this](int code) { exit_status = code; };
        prepare_game_state(inst.game);
    }
    LinkedProgram(const LinkedProgram&) = delete;
    LinkedProgram& operator=(const LinkedProgram&) = delete;

    // Handles every line that has arrived (and takes one step of the link).
    void pump() {
        const ActiveInstance active(inst);
        game_clock.update();
        for (int n = 0; n < 1000 && exit_status < 0; ++n)
            if (handle_peer_message(inst.game) == MessageResult::NoLine) break;
    }
    // A chat line, sent as the player's.
    void say(const std::string& chat) {
        const ActiveInstance active(inst);
        sent.push_back("! " + chat);
        send_line(sent.back().c_str());
    }

    Instance inst;
    Connection connection;
    char names[2][512];
    char status[512] = "";
    int exit_status = -1;
    std::vector<std::string> sent;
    std::vector<std::string> received;
};

// Pumps both, a millisecond apart, until done() (true) or patience has
// passed (false).
inline bool pump_until(LinkedProgram& a, LinkedProgram& b, const std::function<bool()>& done,
                       std::chrono::milliseconds patience) {
    const auto end = std::chrono::steady_clock::now() + patience;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        a.pump();
        b.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Connects the client to the server, which listens on a port the system
// chooses: the port, or 0 when they did not connect within patience.
inline int connect_linked(LinkedProgram& server, LinkedProgram& client, std::chrono::milliseconds patience) {
    server.connection.port = 0;
    if (!server_listen(server.connection)) return 0;
    const int port = listening_port(server.connection);
    client.connection.port = port;
    auto attempt = std::async(std::launch::async, [&] { return client_connect(client.connection, "127.0.0.1"); });
    const auto end = std::chrono::steady_clock::now() + patience;
    bool accepted = false;
    while (!(accepted = server_accept(server.connection)) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return attempt.get() && accepted ? port : 0;
}

// Both announce the extensions; true once both hold the session's secret.
inline bool announce_linked(LinkedProgram& server, LinkedProgram& client, std::chrono::milliseconds patience) {
    for (LinkedProgram* p : {&server, &client}) {
        const ActiveInstance active(p->inst);
        announce_extensions();
    }
    return pump_until(server, client,
                      [&] { return server.inst.session.resumable && client.inst.session.resumable; }, patience);
}
