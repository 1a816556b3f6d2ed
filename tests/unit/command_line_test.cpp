// The command-line reader: role, name slots, cut values, and the usage text
// for every rejected form. (The executable's exit statuses are checked by
// tests/scripts/command_line.sh.)
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The whole usage text. Every rejected form must print exactly this to stdout.
const char EXPECTED_USAGE[] =
    "Usage: ./dravolinth [-s|-c:<server>] [-P:<port>] [-n:<name>] [-f]\n"
    "  -s: launch server \n"
    "  -c: launch client \n"
    "      <server>: specify the server (a IP # or a computer name)\n"
    "                (default: 127.0.0.1)\n"
    "  -p: specify port (default: 5555)\n"
    "  -f: fullscreen (default: off)\n";

// Whether the reader accepted the line, and everything it printed.
struct Parsed {
    bool ok;
    std::string out;
};

// argv of the program ./dravolinth given args (which must outlive it);
// argc is its size less the final null.
std::vector<char*> argv_of(std::vector<std::string>& args) {
    // Puts the program name first, as argv[0]. The pointers aim into the strings of args, so args
    // must not change while argv is in use.
    args.insert(args.begin(), "./dravolinth");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    // The null at the end gives the argv layout, so argc is argv.size() - 1.
    argv.push_back(nullptr);
    return argv;
}

// Runs the reader on a fresh process-wide state, as at program start.
Parsed parse(std::vector<std::string> args) {
    // Only player_names is zeroed here. launch_options is left to the reader, which
    // EachRunStartsFromDefaults checks.
    std::memset(player_names, 0, sizeof player_names);
    std::vector<char*> argv = argv_of(args);
    // Stdout is captured around the call so that printed usage can be compared.
    testing::internal::CaptureStdout();
    bool ok = parse_command_line(static_cast<int>(argv.size() - 1), argv.data());
    return {ok, testing::internal::GetCapturedStdout()};
}

struct Accepted {
    std::vector<std::string> args;
    bool server;
    bool fullscreen;
    const char* slot0;
    const char* slot1;
    const char* server_name;
    int port;
};

TEST(CommandLine, AcceptedFormsSetRoleNameAndFlags) {
    // Option letters work in either case, and the last role given wins. Letters after -s or -c
    // without a colon are ignored. The server name stops at ',' or ':', and a name stops at ',',
    // ':' or a space. A later -n replaces an earlier one. The port reads its leading digits
    // ("12abc" gives 12), keeps a sign, and clamps overflow to 2147483647.
    const Accepted cases[] = {
        {{}, false, false, "", "Client", "", 5555},
        {{"-s"}, true, false, "Server", "", "", 5555},
        {{"-S", "-n:Ann"}, true, false, "Ann", "", "", 5555},
        {{"-s", "-n:Ann"}, true, false, "Ann", "", "", 5555},
        {{"-s", "-c"}, false, false, "", "Client", "", 5555},
        {{"-c", "-s"}, true, false, "Server", "", "", 5555},
        {{"-sanything"}, true, false, "Server", "", "", 5555},
        {{"-cxyz"}, false, false, "", "Client", "", 5555},
        {{"-C:host.example,more"}, false, false, "", "Client", "host.example", 5555},
        {{"-c:10.0.0.7:99"}, false, false, "", "Client", "10.0.0.7", 5555},
        {{"-n:Ann,Bob"}, false, false, "", "Ann", "", 5555},
        {{"-n:Ann:Bob"}, false, false, "", "Ann", "", 5555},
        {{"-n:Ann Bob"}, false, false, "", "Ann", "", 5555},
        {{"-N:Ann", "-n:Cy"}, false, false, "", "Cy", "", 5555},
        {{"-p:4000"}, false, false, "", "Client", "", 4000},
        {{"-P:12abc"}, false, false, "", "Client", "", 12},
        {{"-p:-7"}, false, false, "", "Client", "", -7},
        {{"-p:99999999999999999999"}, false, false, "", "Client", "", 2147483647},
        {{"-f"}, false, true, "", "Client", "", 5555},
        {{"-F", "-s"}, true, true, "Server", "", "", 5555},
    };
    for (const Accepted& c : cases) {
        std::string label = "args:";
        for (const auto& a : c.args) label += " " + a;
        // Labels any failure with the arguments of the case.
        SCOPED_TRACE(label);
        Parsed p = parse(c.args);
        ASSERT_TRUE(p.ok);
        EXPECT_EQ(p.out, "");
        EXPECT_EQ(launch_options.is_server != 0, c.server);
        EXPECT_EQ(launch_options.fullscreen != 0, c.fullscreen);
        EXPECT_STREQ(player_names[0], c.slot0);
        EXPECT_STREQ(player_names[1], c.slot1);
        EXPECT_STREQ(launch_options.server_name, c.server_name);
        EXPECT_EQ(launch_options.port, c.port);
    }
}

TEST(CommandLine, RejectedFormsPrintUsageWithProgramName) {
    // The rejected forms are an empty value after the colon, a missing colon, a leading space in
    // the host, a non-digit port, unknown options, a bare dash, an empty argument, an argument
    // without a dash, and any stray argument even beside valid ones.
    const std::vector<std::string> cases[] = {
        {"-n:"}, {"-n"}, {"-nAnn"}, {"-n:,Bob"}, {"-c:"}, {"-c: host"}, {"-p:x1"},
        {"-p:"}, {"-p"}, {"-p5555"}, {"-x"}, {"-"}, {"s"}, {""}, {"-s", "extra"},
        {"-s", "-q", "-n:Ann"},
    };
    for (const auto& args : cases) {
        std::string label = "args:";
        for (const auto& a : args) label += " [" + a + "]";
        SCOPED_TRACE(label);
        Parsed p = parse(args);
        EXPECT_FALSE(p.ok);
        EXPECT_EQ(p.out, EXPECTED_USAGE);
    }
}

// --help and --version count as whole arguments anywhere on the line, the
// first of them winning, whatever else the line holds; anything merely
// like them is an ordinary argument (and rejected by the reader).
TEST(CommandLine, HelpAndVersionAreWholeArguments) {
    const struct {
        std::vector<std::string> args;
        InfoRequest expected;
    } cases[] = {
        {{}, InfoRequest::None},
        {{"-s", "-n:Ann"}, InfoRequest::None},
        {{"--help"}, InfoRequest::Help},
        {{"--version"}, InfoRequest::Version},
        {{"-x", "-s", "--help"}, InfoRequest::Help},
        {{"--version", "--help"}, InfoRequest::Version},
        {{"--help", "--version"}, InfoRequest::Help},
        {{"--HELP"}, InfoRequest::None},
        {{"-help"}, InfoRequest::None},
        {{"--help=yes"}, InfoRequest::None},
        {{"-h"}, InfoRequest::None},
        {{"--versions"}, InfoRequest::None},
    };
    for (const auto& c : cases) {
        // info_request reads argv directly and does not go through parse, so player_names is not
        // reset here.
        std::vector<std::string> args = c.args;
        std::vector<char*> argv = argv_of(args);
        EXPECT_EQ(info_request(static_cast<int>(argv.size() - 1), argv.data()), c.expected)
            << testing::PrintToString(c.args);
    }
    // The near misses also fail the ordinary reader, with the full usage.
    for (const char* near : {"--HELP", "-help", "--versions"}) {
        Parsed p = parse({near});
        EXPECT_FALSE(p.ok) << near;
        EXPECT_EQ(p.out, EXPECTED_USAGE) << near;
    }
}

// Values longer than their fields are cut to the field, never overrun it.
TEST(CommandLine, LongValuesAreCutToTheirFields) {
    const std::string long_name(700, 'a');
    const std::string long_host(900, 'h');
    // The later -c makes this a client, so the name goes to slot 1 and slot 0 stays empty. The
    // name is cut to 255 characters and the host to 511.
    Parsed p = parse({"-s", "-n:" + long_name, "-c:" + long_host});
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(std::string(launch_options.player_name), std::string(255, 'a'));
    EXPECT_EQ(std::string(launch_options.server_name), std::string(511, 'h'));
    EXPECT_EQ(std::string(player_names[1]), std::string(255, 'a'));
    EXPECT_STREQ(player_names[0], "");
}

// The reader starts from the defaults each time; an earlier run leaves nothing.
TEST(CommandLine, EachRunStartsFromDefaults) {
    ASSERT_TRUE(parse({"-s", "-f", "-n:Ann", "-p:1", "-c:h"}).ok);
    // The first run sets every option, and a run with no arguments must still show all the
    // defaults.
    Parsed p = parse({});
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(launch_options.is_server, 0);
    EXPECT_EQ(launch_options.fullscreen, 0);
    EXPECT_STREQ(launch_options.player_name, "");
    EXPECT_STREQ(launch_options.server_name, "");
    EXPECT_EQ(launch_options.port, 5555);
    EXPECT_STREQ(player_names[1], "Client");
}

}  // namespace
