// How long it takes to take a broken connection up again on loopback, two
// instances linked as the programs link them (net/session_link_asio.h):
//
// - "break to play": the connection breaks and both ends can reach each
//   other at once: from the break until a line sent by each side after it
//   has arrived on the other;
// - "back to play": the server has been unreachable (not listening, so the
//   client's attempts are refused) and comes back at a random moment of
//   the client's retry wait: from its coming back until a line of each
//   side has arrived. This includes what is left of the wait between two
//   attempts (RESUME_RETRY_MS).
//
// Usage: resume_bench [ROUNDS]   (default 30)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
#include "net/session_link_asio.h"
#include "rules/setup.h"

namespace {

using Wall = std::chrono::steady_clock;

struct End {
    explicit End(bool server) {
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
            if (got && buffer[0] == '!') ++chats;
            return got;
        };
        inst.exit_program = [](int status) {
            std::printf("a program ended (status %d): the bench is void\n", status);
            std::exit(1);
        };
        prepare_game_state(inst.game);
    }
    void pump() {
        const ActiveInstance active(inst);
        game_clock.update();
        while (handle_peer_message(inst.game) != MessageResult::NoLine) {
        }
    }
    void say() {
        const ActiveInstance active(inst);
        send_line("! ping");
    }
    Instance inst;
    Connection connection;
    char names[2][512];
    char status[512] = "";
    int chats = 0;
};

// Pumps both until each has one more chat line than given; the time taken.
double until_both_heard(End& server, End& client, int server_had, int client_had, bool pump_server = true) {
    const auto start = Wall::now();
    while (server.chats <= server_had || client.chats <= client_had) {
        if (pump_server) server.pump();
        client.pump();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (Wall::now() - start > std::chrono::seconds(60)) {
            std::puts("no line within 60 s: the bench is void");
            std::exit(1);
        }
    }
    return std::chrono::duration<double, std::milli>(Wall::now() - start).count();
}

void report(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-14s %3zu rounds: median %7.1f ms, 90th percentile %7.1f ms, longest %7.1f ms\n", what, ms.size(),
                ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back());
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    set_default_extra_texts(game_texts.extra_texts);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    End server(true), client(false);
    server.connection.port = 0;
    if (!server_listen(server.connection)) return 2;
    client.connection.port = listening_port(server.connection);
    auto attempt = std::async(std::launch::async, [&] { return client_connect(client.connection, "127.0.0.1"); });
    while (!server_accept(server.connection)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!attempt.get()) return 2;
    for (End* end : {&server, &client}) {
        const ActiveInstance active(end->inst);
        announce_extensions();
    }
    while (!server.inst.session.resumable || !client.inst.session.resumable) {
        server.pump();
        client.pump();
    }

    std::mt19937 random(7);
    std::vector<double> break_to_play, back_to_play;
    for (int round = 0; round < rounds; ++round) {
        // The connection breaks; both can reach each other at once.
        int s = server.chats, c = client.chats;
        const auto broken = Wall::now();
        break_connection(client.connection);
        server.say();
        client.say();
        until_both_heard(server, client, s, c);
        break_to_play.push_back(std::chrono::duration<double, std::milli>(Wall::now() - broken).count());

        // The server is unreachable for a while, then comes back at a
        // random moment of the client's wait between attempts.
        s = server.chats, c = client.chats;
        close_server(server.connection);
        break_connection(server.connection);
        const auto away_until = Wall::now() + std::chrono::milliseconds(1200 + random() % RESUME_RETRY_MS);
        while (Wall::now() < away_until) {
            client.pump();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        server.say();
        client.say();
        back_to_play.push_back(until_both_heard(server, client, s, c));
    }
    std::printf("resume on loopback (attempts every %d ms)\n", RESUME_RETRY_MS);
    report("break to play", break_to_play);
    report("back to play", back_to_play);
    return 0;
}
