/*
 * Turns the computer player's command line into BotOptions and builds the name it greets with.
 * parse_bot_command_line resets the options to their defaults, then reads the arguments left to
 * right: long options are matched whole, and short ones by the letter after the dash in either
 * case, with values written as "-x:value". read_number checks bounded decimals and copy_text
 * checks single printable words. The first bad argument ends the parse with Error and Help ends it
 * at once, so the arguments after either are never read; when an option is repeated, the later one
 * wins.
 */
#include "bot/bot_options.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bot/level_choice.h"

// Printed by the caller on Help and Error; the host, name and port defaults it names match the
// initializers in BotOptions.
const char BOT_USAGE[] =
    "Usage: dravolinth-bot [-s|-c:<server>] [-n:<name>] [-p:<port>] [-l:<level>] [-d:<ms>]\n"
    "                      [-g:<games>] [-r:<seed>] [-t:<token>] [-u:<percent>] [--random] [-v]\n"
    "                      [--help] [--version]\n"
    "A computer opponent for Dravolinth. It reads drav.dat from its working\n"
    "directory, else from the installed game's data, and plays game after game\n"
    "until the peer leaves.\n"
    "  -s           wait for a player as server\n"
    "  -c:<server>  connect to a server as client (the default; server 127.0.0.1)\n"
    "  -n:<name>    player name (default Computer); the greeting adds the level,\n"
    "               e.g. Computer_(easy)\n"
    "  -p:<port>    TCP port (default 5555; with -s, 0 takes a free port and prints it)\n"
    "  -l:<level>   how well it plays: easy (makes mistakes a beginner can learn\n"
    "               to punish), normal (the default) or hard\n"
    "  -d:<ms>      think delay before each pick, in milliseconds (default 700)\n"
    "  -g:<games>   leave after this many games (default 0: never)\n"
    "  -r:<seed>    seed of the player's own random choices (default: the clock)\n"
    "  -t:<token>   first-player token to take at once: 0 move second, 1 move first,\n"
    "               2 chance, a alternate: first in odd games, second in even ones\n"
    "               (default: complete the peer's choice, chance after 20 s)\n"
    "  -u:<percent> ask to take back its own move in this share of its turns\n"
    "               (default 0: never; for tests)\n"
    "  --random     play any pick the game allows, at random (a benchmark opponent)\n"
    "  -v           print every pick and the game's traces\n"
    "  --help       print this text\n"
    "  --version    print the version\n";

namespace {

// A whole non-negative decimal number within limit.
bool read_number(const char* text, long limit, long& out) {
    // Requiring a leading digit refuses null, empty text, a sign and leading blanks, all of which
    // strtol would otherwise accept, so "-5" and " 5" both fail here.
    if (!text || !std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    // strtol only sets errno on failure, so it is cleared first and an ERANGE seen below can only
    // come from this call.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // Anything after the digits is refused, e.g. "70x" leaves end on 'x'; the limit check refuses
    // values such as 65536 for the port.
    if (errno == ERANGE || *end != '\0' || v > limit) return false;
    out = v;
    return true;
}

// The value after "-x:", or null when the argument has no colon or no value.
const char* value_of(const char* arg) { return arg[2] == ':' && arg[3] != '\0' ? arg + 3 : nullptr; }

// Accepts only a value that fits with its terminator and holds no blank, control or DEL character;
// on refusal out is left untouched, so the default stays.
bool copy_text(const char* value, char* out, size_t size) {
    if (!value || std::strlen(value) >= size) return false;
    for (const char* p = value; *p; ++p)
        if (static_cast<unsigned char>(*p) <= ' ' || *p == 127) return false;  // one word, printable
    // The length was checked above, so this copy never truncates.
    std::snprintf(out, size, "%s", value);
    return true;
}

}  // namespace

BotCommand parse_bot_command_line(int argc, char** argv, BotOptions& options) {
    // Whatever the caller's options held is discarded; every parse starts from the defaults.
    options = BotOptions{};
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Positional words, a lone "-" and null entries are all errors.
        if (!arg || arg[0] != '-' || arg[1] == '\0') return BotCommand::Error;
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) return BotCommand::Help;
        if (std::strcmp(arg, "--version") == 0) return BotCommand::Version;
        // Handled before the letter switch, which would read "--random" as the letter '-' and
        // refuse it.
        if (std::strcmp(arg, "--random") == 0) {
            options.settings.random_policy = true;
            continue;
        }
        // "-S" works like "-s"; other long forms such as "--server" reach the switch as '-' and
        // fall to the default Error.
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(arg[1])));
        const char* value = value_of(arg);
        long n = 0;
        switch (letter) {
        case 's':
            // -s takes no value, so "-s:1" or "-sx" is refused.
            if (arg[2] != '\0') return BotCommand::Error;
            options.is_server = true;
            break;
        case 'c':
            options.is_server = false;
            // A bare "-c" keeps the default host; "-c:" with nothing after it gets a null value
            // and fails in copy_text.
            if (arg[2] == '\0') break;
            if (!copy_text(value, options.host, sizeof options.host)) return BotCommand::Error;
            break;
        case 'n':
            if (!copy_text(value, options.name, sizeof options.name)) return BotCommand::Error;
            break;
        case 'p':
            if (!read_number(value, 65535, n)) return BotCommand::Error;
            options.port = static_cast<int>(n);
            break;
        case 'd':
            if (!read_number(value, 600000, n)) return BotCommand::Error;
            options.settings.think_ms = static_cast<int>(n);
            break;
        case 'g':
            if (!read_number(value, 1000000, n)) return BotCommand::Error;
            options.settings.games = static_cast<int>(n);
            break;
        case 'r':
            // The limit covers the whole uint32_t range; seed_given tells the caller the clock
            // must not replace this seed.
            if (!read_number(value, 4294967295L, n)) return BotCommand::Error;
            options.settings.seed = static_cast<uint32_t>(n);
            options.seed_given = true;
            break;
        case 't':
            // "a" selects alternating tokens; anything else must be a number from 0 to
            // BUTTON_TOKEN_CHANCE.
            if (value && std::strcmp(value, "a") == 0) {
                options.settings.first_token = FIRST_TOKEN_ALTERNATE;
                break;
            }
            if (!read_number(value, BUTTON_TOKEN_CHANCE, n)) return BotCommand::Error;
            options.settings.first_token = static_cast<int>(n);
            break;
        case 'u':
            if (!read_number(value, 100, n)) return BotCommand::Error;
            options.settings.undo_percent = static_cast<int>(n);
            break;
        case 'l':
            // The null check refuses "-l" and "-l:" before the level name is parsed.
            if (!value || !parse_bot_level(value, options.settings.level)) return BotCommand::Error;
            break;
        case 'v':
            // -v takes no value and switches on both the pick printing and the game's traces.
            if (arg[2] != '\0') return BotCommand::Error;
            options.settings.verbose = true;
            options.traces = true;
            break;
        default: return BotCommand::Error;
        }
    }
    // A client cannot connect to "any free port".
    if (!options.is_server && options.port == 0) return BotCommand::Error;
    return BotCommand::Play;
}

void bot_greeting_name(const BotOptions& options, char* out, int size) {
    // --random overrides the level in the name: name "Computer" with level name "hard" gives
    // "Computer_(hard)", and with --random "Computer_(random)"; snprintf truncates to size - 1
    // characters.
    const char* how = options.settings.random_policy ? "random" : bot_level_name(options.settings.level);
    std::snprintf(out, static_cast<size_t>(size), "%s_(%s)", options.name, how);
}
