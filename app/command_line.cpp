/*
 * Parses the launch arguments into the shared launch_options and writes the local player's name
 * into player_names. parse_command_line first resets launch_options to its defaults, then reads
 * each argument by the letter after its dash. Any unknown or malformed argument prints the usage
 * text and returns false. A value after a colon ends at ':', ' ', ',' or the end of the string.
 * info_request scans separately for a whole "--help" or "--version".
 */
#include "app/command_line.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Defaults are client, windowed, empty name and server, and port 5555; parse_command_line restores
// exactly these at its start.
LaunchOptions launch_options{0, 0, {0}, {0}, 5555};
char player_names[2][512];

namespace {

const char USAGE[] =
    "Usage: %s [-s|-c:<server>] [-P:<port>] [-n:<name>] [-f]\n"
    "  -s: launch server \n"
    "  -c: launch client \n"
    "      <server>: specify the server (a IP # or a computer name)\n"
    "                (default: 127.0.0.1)\n"
    "  -p: specify port (default: 5555)\n"
    "  -f: fullscreen (default: off)\n";

bool is_value_stop(char c) { return c == '\0' || c == ':' || c == ' ' || c == ','; }

// Copies the value starting at s (up to its first stop character) into out,
// cut to size - 1 characters. Returns the value's full length.
size_t take_value(const char* s, char* out, size_t size) {
    size_t n = 0;
    while (!is_value_stop(s[n])) ++n;
    // Example: with size 512 and a 600-character value, 511 characters are copied, the terminator
    // lands at out[511], and 600 is returned. size must be at least 1.
    size_t kept = n < size - 1 ? n : size - 1;
    std::memcpy(out, s, kept);
    out[kept] = '\0';
    // Returning the full length, not the kept one, lets callers reject an empty value by testing
    // for 0.
    return n;
}

// The port is checked for form only: a leading integer, as "%d" reads it.
// Out-of-range numbers are clamped instead of overflowing (never used).
bool parse_port(const char* value, int32_t& port) {
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(value, &end, 10);
    // No leading digits, as in "abc" or an empty value, is rejected; trailing text is ignored, so
    // "80x" reads as 80.
    if (end == value) return false;
    // strtol signals overflow with ERANGE; either way the result is pinned to the int range, so
    // "99999999999" gives INT_MAX.
    if (errno == ERANGE || v > INT_MAX) v = v < 0 ? INT_MIN : INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    port = static_cast<int32_t>(v);
    return true;
}

bool usage(const char* program) {
    print_usage(program);
    return false;
}

}  // namespace

void print_usage(const char* program) { std::printf(USAGE, program ? program : "dravolinth"); }

InfoRequest info_request(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (!argv[i]) continue;
        if (std::strcmp(argv[i], "--help") == 0) return InfoRequest::Help;
        if (std::strcmp(argv[i], "--version") == 0) return InfoRequest::Version;
    }
    return InfoRequest::None;
}

bool parse_command_line(int argc, char** argv) {
    launch_options = LaunchOptions{0, 0, {0}, {0}, 5555};
    const char* program = argc > 0 ? argv[0] : nullptr;

    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Each argument must begin with '-'; a bare word or a null entry stops parsing with the
        // usage text.
        if (!arg || arg[0] != '-') return usage(program);
        char port_text[512];
        // Only this one character chooses the option, so "-server" acts as "-s" and "-P" as "-p".
        switch (std::tolower(static_cast<unsigned char>(arg[1]))) {
        case 's':
            launch_options.is_server = 1;
            break;
        case 'c':
            launch_options.is_server = 0;
            if (arg[2] == ':') {
                if (take_value(arg + 3, launch_options.server_name,
                               sizeof launch_options.server_name) == 0)
                    return usage(program);
            }
            break;
        case 'p':
            if (arg[2] != ':') return usage(program);
            take_value(arg + 3, port_text, sizeof port_text);
            if (!parse_port(port_text, launch_options.port)) return usage(program);
            break;
        case 'n':
            if (arg[2] != ':') return usage(program);
            if (take_value(arg + 3, launch_options.player_name,
                           sizeof launch_options.player_name) == 0)
                return usage(program);
            break;
        case 'f':
            launch_options.fullscreen = 1;
            break;
        default:
            return usage(program);
        }
    }

    // The name goes into the slot for this process's role: 0 for the server, 1 for the client.
    char* local = player_names[launch_options.is_server ? 0 : 1];
    const char* name = launch_options.player_name[0] ? launch_options.player_name
                       : launch_options.is_server          ? "Server"
                                                           : "Client";
    std::snprintf(local, sizeof player_names[0], "%s", name);
    return true;
}
