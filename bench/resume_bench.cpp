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
#include <random>
#include <thread>
#include <vector>

#include "data/game_data.h"
#include "net/connection_asio.h"
#include "net/session_link.h"
#include "tests/support/linked_programs.h"

namespace {

using Wall = std::chrono::steady_clock;

// Pumps both until each has one more chat line than given; the time taken.
double until_both_heard(LinkedProgram& server, LinkedProgram& client, size_t server_had, size_t client_had) {
    const auto start = Wall::now();
    while (server.received.size() <= server_had || client.received.size() <= client_had) {
        server.pump();
        client.pump();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (server.exit_status >= 0 || client.exit_status >= 0 || Wall::now() - start > std::chrono::seconds(60)) {
            std::puts("a program ended, or no line within 60 s: the bench is void");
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
    LinkedProgram server(true), client(false);
    const std::chrono::milliseconds patience(60000);
    if (!connect_linked(server, client, patience) || !announce_linked(server, client, patience)) return 2;

    std::mt19937 random(7);
    std::vector<double> break_to_play, back_to_play;
    for (int round = 0; round < rounds; ++round) {
        // The connection breaks; both can reach each other at once.
        size_t s = server.received.size(), c = client.received.size();
        const auto broken = Wall::now();
        break_connection(client.connection);
        server.say("ping");
        client.say("ping");
        until_both_heard(server, client, s, c);
        break_to_play.push_back(std::chrono::duration<double, std::milli>(Wall::now() - broken).count());

        // The server is unreachable for a while, then comes back at a
        // random moment of the client's wait between attempts.
        s = server.received.size(), c = client.received.size();
        close_server(server.connection);
        break_connection(server.connection);
        const auto away_until = Wall::now() + std::chrono::milliseconds(1200 + random() % RESUME_RETRY_MS);
        while (Wall::now() < away_until) {
            client.pump();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        server.say("ping");
        client.say("ping");
        back_to_play.push_back(until_both_heard(server, client, s, c));
    }
    std::printf("resume on loopback (attempts every %d ms)\n", RESUME_RETRY_MS);
    report("break to play", break_to_play);
    report("back to play", back_to_play);
    return 0;
}
