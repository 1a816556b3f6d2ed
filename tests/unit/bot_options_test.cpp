// The computer player's command line: what each option sets, and the
// command lines it refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bot/bot_options.h"

namespace {

// Puts a program name in front of args, as a real argv has, so the parser's first argument is
// never read as an option. The char pointers borrow args' own buffers, which live until this
// function returns.
BotCommand parse(std::vector<std::string> args, BotOptions& options) {
    args.insert(args.begin(), "dravolinth-bot");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return parse_bot_command_line(static_cast<int>(argv.size()), argv.data(), options);
}

// An empty command line is accepted and plays, with every field checked here left at its default.
TEST(BotOptions, Defaults) {
    BotOptions o;
    ASSERT_EQ(BotCommand::Play, parse({}, o));
    EXPECT_FALSE(o.is_server);
    EXPECT_STREQ("127.0.0.1", o.host);
    EXPECT_STREQ("Computer", o.name);
    EXPECT_EQ(5555, o.port);
    EXPECT_EQ(0, o.settings.games);
    EXPECT_EQ(-1, o.settings.first_token);
    EXPECT_FALSE(o.settings.random_policy);
    EXPECT_EQ(LEVEL_NORMAL, o.settings.level);
    EXPECT_FALSE(o.seed_given);
}

// Each value follows its option after a colon. "-p:0" passes here because -S makes a server, while
// a client refuses port 0 below. The seed 4000000000 lies above the largest signed 32-bit int, so
// the seed is read as unsigned.
TEST(BotOptions, EveryOption) {
    BotOptions o;
    ASSERT_EQ(BotCommand::Play,
              parse({"-S", "-n:Orrin", "-p:0", "-d:250", "-g:12", "-r:4000000000", "-t:1", "-u:15", "--random", "-v"}, o));
    EXPECT_TRUE(o.is_server);
    EXPECT_STREQ("Orrin", o.name);
    EXPECT_EQ(0, o.port);
    EXPECT_EQ(250, o.settings.think_ms);
    EXPECT_EQ(12, o.settings.games);
    EXPECT_EQ(4000000000u, o.settings.seed);
    EXPECT_TRUE(o.seed_given);
    EXPECT_EQ(1, o.settings.first_token);
    EXPECT_EQ(15, o.settings.undo_percent);
    EXPECT_TRUE(o.settings.random_policy);
    EXPECT_TRUE(o.settings.verbose);

    // This parses into the same o as the call above, so it shows -s clearing the server role that
    // an earlier parse set.
    ASSERT_EQ(BotCommand::Play, parse({"-s", "-c:game-host.example"}, o));
    EXPECT_FALSE(o.is_server) << "the last role given counts";
    EXPECT_STREQ("game-host.example", o.host);

    const struct {
        const char* arg;
        BotLevel level;
    } levels[] = {{"-l:easy", LEVEL_EASY}, {"-L:normal", LEVEL_NORMAL}, {"-l:hard", LEVEL_HARD}};
    // Both -l and -L set the level. o is reused across the loop, so each check sees the level its
    // own parse set over the one before.
    for (const auto& c : levels) {
        ASSERT_EQ(BotCommand::Play, parse({c.arg}, o)) << c.arg;
        EXPECT_EQ(c.level, o.settings.level) << c.arg;
    }
    // The single letter a selects alternating first tokens; "-t:alt" is refused below.
    ASSERT_EQ(BotCommand::Play, parse({"-t:a"}, o));
    EXPECT_EQ(FIRST_TOKEN_ALTERNATE, o.settings.first_token);
}

// The name the player greets with carries its level, or "random", as one
// word: the peer reads the name up to the first blank.
TEST(BotOptions, GreetingNameCarriesTheLevel) {
    const struct {
        std::vector<std::string> args;
        const char* greeting;
    } cases[] = {
        {{}, "Computer_(normal)"},
        {{"-l:easy"}, "Computer_(easy)"},
        {{"-n:Orrin", "-l:hard"}, "Orrin_(hard)"},
        {{"--random", "-l:hard"}, "Computer_(random)"},
        {{"-n:" + std::string(99, 'x'), "-l:normal"}, nullptr},  // the longest name, whole
    };
    // A null greeting stands for the longest name: 99 x's followed by "_(normal)", with no
    // character of the name cut.
    for (const auto& c : cases) {
        BotOptions o;
        ASSERT_EQ(BotCommand::Play, parse(c.args, o));
        // 512 bytes holds the 99-character name plus the level suffix.
        char greeting[512];
        bot_greeting_name(o, greeting, sizeof greeting);
        const std::string expected = c.greeting ? c.greeting : std::string(99, 'x') + "_(normal)";
        EXPECT_EQ(expected, greeting);
        // The greeting must hold no blank, since the peer cuts the name at the first one.
        EXPECT_EQ(nullptr, std::strchr(greeting, ' '));
    }
}

// Numbers just past their range are refused: port 65536, seed 4294967296, undo share 101. "-s
// --version -x" still gives Version despite the unknown -x after it.
TEST(BotOptions, Refused) {
    const struct {
        std::vector<std::string> args;
        BotCommand expected;
    } cases[] = {
        {{"--help"}, BotCommand::Help},
        {{"-h"}, BotCommand::Help},
        {{"--version"}, BotCommand::Version},
        {{"-s", "--version", "-x"}, BotCommand::Version},
        {{"-x"}, BotCommand::Error},
        {{"play"}, BotCommand::Error},
        {{"-"}, BotCommand::Error},
        {{"-n"}, BotCommand::Error},               // no name
        {{"-n:"}, BotCommand::Error},
        {{"-n:two words"}, BotCommand::Error},     // a name is one word
        {{"-p:65536"}, BotCommand::Error},
        {{"-p:-1"}, BotCommand::Error},
        {{"-p:12ab"}, BotCommand::Error},
        {{"-p:0"}, BotCommand::Error},             // a client needs a real port
        {{"-d:x"}, BotCommand::Error},
        {{"-g:99999999999"}, BotCommand::Error},
        {{"-t:3"}, BotCommand::Error},
        {{"-t:alt"}, BotCommand::Error},
        {{"-u:101"}, BotCommand::Error},           // a share of turns
        {{"-u:"}, BotCommand::Error},
        {{"-l"}, BotCommand::Error},
        {{"-l:"}, BotCommand::Error},
        {{"-l:Hard"}, BotCommand::Error},          // the names are lower case
        {{"-l:expert"}, BotCommand::Error},
        {{"-l:easy", "-l:2"}, BotCommand::Error},
        {{"-r:4294967296"}, BotCommand::Error},
        {{"-sx"}, BotCommand::Error},
        {{"-c:" + std::string(300, 'a')}, BotCommand::Error},  // longer than the host field
    };
    for (const auto& c : cases) {
        // Each case gets fresh options, so no value from an earlier case carries over; args[0]
        // names the case in a failure message.
        BotOptions o;
        EXPECT_EQ(c.expected, parse(c.args, o)) << c.args[0];
    }
}

}  // namespace
