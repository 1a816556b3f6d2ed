// The computer player's command line.
#pragma once

#include <cstdint>

#include "bot/bot_player.h"

struct BotOptions {
    bool is_server = false;       // -s; -c (the default) connects
    char host[256] = "127.0.0.1"; // -c:<server>
    char name[100] = "Computer";  // -n:<name>
    int port = 5555;              // -p:<port>; 0 as server: any free port
    bool seed_given = false;      // -r:<seed> given (else the clock seeds)
    bool traces = false;          // -v: also the game's traces
    BotSettings settings;         // -d, -g, -l, -r, -t, --random, -v
};

enum class BotCommand { Play, Help, Version, Error };

// Reads argv into options. Help and Error: the caller prints the usage
// (BOT_USAGE) and stops; Version: the caller prints its version and stops.
BotCommand parse_bot_command_line(int argc, char** argv, BotOptions& options);
extern const char BOT_USAGE[];

// The name the player greets with: its name and how it plays, one word
// (the peer takes the first run of non-blank characters), e.g.
// "Computer_(hard)" or "Computer_(random)".
void bot_greeting_name(const BotOptions& options, char* out, int size);
