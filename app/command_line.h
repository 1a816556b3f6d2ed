// The command line: role, player name, window mode.
#pragma once

#include <cstdint>

struct LaunchOptions {
    uint8_t is_server;        // -s: server; -c: client (the default)
    uint8_t fullscreen;       // -f
    char player_name[256];    // -n:<name>, empty when not given
    char server_name[512];    // -c:<server>, checked for form only
    int32_t port;             // -p:<port>, checked for form only (5555 is always used)
};

extern LaunchOptions launch_options;
// [0] the server's player, [1] the client's player (shared with the handshake).
extern char player_names[2][512];

// False: the usage text was printed and start-up must stop (exit -1).
bool parse_command_line(int argc, char** argv);

// "--help" or "--version" given as a whole argument, anywhere on the line:
// the program prints the usage text or its version and ends with 0,
// whatever else the line holds. The first of them counts.
enum class InfoRequest { None, Help, Version };
InfoRequest info_request(int argc, char** argv);
// The usage text with program in place of its %s (the text every rejected
// command line prints).
void print_usage(const char* program);
