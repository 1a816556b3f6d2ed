// Formats from the data file: which conversions a format holds, and the
// built-in wording standing in for a format that does not fit its
// arguments.
#include "text/checked_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(FormatMatches, ExactlyTheExpectedConversionsInOrder) {
    struct Case {
        const char* format;
        const char* expected;
        bool matches;
    } cases[] = {
        {"%s (%d) attacks %s (%d).", "sdsd", true},
        {"plain words", "", true},
        {"100%% sure", "", true},
        {"%-12s|%5d|%.3s|%05i|%x|%X|%o|%u", "sdsddddd", true},
        {"%s (%d) attacks %s.", "sdsd", false},     // one too few
        {"%s %d %s %d %d", "sdsd", false},          // one too many
        {"%d (%s) attacks %s (%d).", "sdsd", false}, // the types in another order
        {"%s %d %s %*d", "sdsd", false},            // a width read from the arguments
        {"%s %d %s %ld", "sdsd", false},            // a length modifier
        {"%1$s %d %s %d", "sdsd", false},           // a positional argument
        {"%s %d %s %n", "sdsd", false},             // writes through an argument
        {"%s %d %s %f", "sdsd", false},             // another conversion
        {"%s %d %s %d %", "sdsd", false},           // a lone '%' at the end
        {"%c", "d", false},
        {"", "s", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(format_matches(c.format, c.expected), c.matches) << c.format << " / " << c.expected;
    EXPECT_FALSE(format_matches(nullptr, ""));
}

TEST(FormatChecked, BuiltInWordingStandsInForAFormatThatDoesNotFit) {
    struct Case {
        const char* format;
        std::string out;
        bool own;
    } cases[] = {
        {"%s rides %d leagues", "Vay rides 12 leagues", true},
        {"%s rides", "Vay went 12", false},           // too few conversions
        {"%d rides %s", "Vay went 12", false},        // the types swapped
        {"%s rides %d %s", "Vay went 12", false},     // would read past the arguments
        {"%s rides %n", "Vay went 12", false},
        {nullptr, "Vay went 12", false},
    };
    for (const Case& c : cases) {
        char out[64];
        EXPECT_EQ(format_checked(out, sizeof out, c.format, "%s went %d", "Vay", 12), c.own)
            << (c.format ? c.format : "null");
        EXPECT_EQ(std::string(out), c.out) << (c.format ? c.format : "null");
    }
}

TEST(FormatChecked, CutToSizeNullTextsEmptyAndBadFallbackLeavesNothing) {
    char small[8];
    EXPECT_TRUE(format_checked(small, sizeof small, "%s and more", "%s", "Lanternmother"));
    EXPECT_EQ(std::string(small), "Lantern");
    char out[32];
    EXPECT_TRUE(format_checked(out, sizeof out, "[%s]", "%s", static_cast<const char*>(nullptr)));
    EXPECT_EQ(std::string(out), "[]");
    std::strcpy(out, "old");
    EXPECT_FALSE(format_checked(out, sizeof out, "%d", "%d %d", "text"));
    EXPECT_EQ(std::string(out), "");
    EXPECT_FALSE(format_checked(out, 0, "%s", "%s", "untouched"));
}

}  // namespace
