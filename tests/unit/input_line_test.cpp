// The editable line: its two halves, the cursor moves, the limits and the
// cursor blink.
#include "app/input_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fake_clock.h"

namespace {

// A line holding before|after with the cursor at the bar.
InputLine line_of(const std::string& before, const std::string& after) {
    // set_text leaves the whole text before the cursor, and each move_left carries one character
    // across, so ("ab", "cd") goes "abcd|" then "abc|d" then "ab|cd".
    InputLine line;
    set_text(line, (before + after).c_str());
    for (size_t i = 0; i < after.size(); ++i) move_left(line);
    return line;
}

// Checks the raw halves and their stored lengths against text, length and is_empty, so a half
// whose length field disagrees with its contents fails here.
void expect_halves(const InputLine& line, const std::string& before, const std::string& after) {
    EXPECT_EQ(line.before, before);
    EXPECT_EQ(line.after, after);
    EXPECT_EQ(line.before_len, static_cast<int>(before.size()));
    EXPECT_EQ(line.after_len, static_cast<int>(after.size()));
    EXPECT_EQ(text(line), before + after);
    EXPECT_EQ(length(line), static_cast<int>(before.size() + after.size()));
    EXPECT_EQ(is_empty(line), before.empty() && after.empty());
}

// A starting line before|after, the keys pressed in order, and the halves expected after the last
// key.
struct EditCase {
    const char* before;
    const char* after;
    std::vector<int> keys;
    const char* before_then;
    const char* after_then;
};

// Every editing key is handled, whether or not it changes anything.
TEST(InputLine, EditingKeys) {
    const EditCase cases[] = {
        {"abc", "def", {KEY_HOME}, "", "abcdef"},
        {"abc", "def", {KEY_HOME, KEY_END}, "abcdef", ""},
        {"abc", "def", {KEY_HOME, KEY_END, KEY_LEFT, KEY_LEFT, KEY_LEFT}, "abc", "def"},
        {"abc", "def", {KEY_RIGHT}, "abcd", "ef"},
        {"abc", "def", {KEY_BACKSPACE}, "ab", "def"},
        {"abc", "def", {KEY_DELETE}, "abc", "ef"},
        {"", "abc", {KEY_BACKSPACE, KEY_LEFT, KEY_HOME}, "", "abc"},
        {"abc", "", {KEY_DELETE, KEY_RIGHT, KEY_END}, "abc", ""},
        {"", "", {KEY_BACKSPACE, KEY_DELETE, KEY_LEFT, KEY_RIGHT, KEY_HOME, KEY_END}, "", ""},
        {"a", "b", {KEY_BACKSPACE, KEY_DELETE}, "", ""},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(std::string(c.before) + "|" + c.after);
        InputLine line = line_of(c.before, c.after);
        // handle_edit_key must answer true even when the key changes nothing, such as Backspace
        // with an empty left half.
        for (int key : c.keys) EXPECT_TRUE(handle_edit_key(line, key)) << key;
        expect_halves(line, c.before_then, c.after_then);
    }
}

TEST(InputLine, OtherKeysAreNotEditingKeys) {
    // A plain character is included: typing goes through insert_char, so handle_edit_key refuses
    // it and leaves "ab|cd" as it was.
    for (int key : {int(KEY_RETURN), int(KEY_ESCAPE), int(KEY_UP), int(KEY_DOWN), int(KEY_TAB), int(KEY_F1), int(KEY_KP_ENTER), int('a')}) {
        InputLine line = line_of("ab", "cd");
        EXPECT_FALSE(handle_edit_key(line, key)) << key;
        expect_halves(line, "ab", "cd");
    }
}

TEST(InputLine, InsertGoesAtTheCursor) {
    InputLine line = line_of("ab", "cd");
    insert_char(line, 'X');
    expect_halves(line, "abX", "cd");
    clear(line);
    expect_halves(line, "", "");
    EXPECT_EQ(line.blink, 0);
}

// Typing stops at 255 characters left of the cursor.
TEST(InputLine, TypingStopsAt255BeforeTheCursor) {
    // set_text keeps only the first 255 of 300 characters, all before the cursor.
    const std::string s300(300, 'q');
    InputLine line;
    set_text(line, s300.c_str());
    expect_halves(line, s300.substr(0, 255), "");

    line = line_of("", "tail");
    // 254 'a' plus 'b' fill the 255 places before the cursor, so 'c' is dropped; "tail" after the
    // cursor does not count toward that limit.
    for (int i = 0; i < 254; ++i) insert_char(line, 'a');
    insert_char(line, 'b');
    insert_char(line, 'c');
    expect_halves(line, std::string(254, 'a') + "b", "tail");
}

// Moving right never loses a character, even past the typing limit.
TEST(InputLine, MovingRightKeepsEveryCharacter) {
    // After move_left the left half holds 254, so 'b' fits; move_right then carries 'a' across,
    // giving 256 before the cursor.
    InputLine line = line_of(std::string(255, 'a'), "");
    move_left(line);
    insert_char(line, 'b');  // 255 before, 1 after
    expect_halves(line, std::string(254, 'a') + "b", "a");
    move_right(line);
    expect_halves(line, std::string(254, 'a') + "ba", "");
}

// The whole line stays within one half's room, so joining the halves at
// either end never overruns.
TEST(InputLine, JoinedHalvesNeverOverrun) {
    InputLine line;
    clear(line);
    // Round one ends with 255 after the cursor, round two with 510, and round three accepts a
    // single 'c' before the line reaches its 511 cap.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 255; ++i) insert_char(line, static_cast<char>('a' + round));
        move_home(line);
    }
    EXPECT_EQ(length(line), 511);
    move_end(line);
    EXPECT_EQ(line.before_len, 511);
    // Checks that the 511-character left half ends where its length says it does.
    EXPECT_EQ(static_cast<int>(std::string(line.before).size()), 511);
    move_home(line);
    EXPECT_EQ(line.after_len, 511);
    insert_char(line, 'z');
    // With the line full, an insert at home is refused even though the left half is empty.
    EXPECT_EQ(length(line), 511);
}

// The cursor phase flips every 500 ms; blink_changed reports each flip once.
TEST(InputLine, BlinkChangesEvery500ms) {
    // A clock reading, whether blink_changed reports a flip there, and the phase it leaves.
    struct Step {
        uint32_t ms;
        bool changed;
        int blink;
    };
    // In these steps the phase is the parity of ms / 500: 3200 gives 6, phase 0, and 3700 gives 7,
    // phase 1. A second reading at 500 reports no change because the flip was already reported.
    const Step steps[] = {
        {0, false, 0},    {499, false, 0},  {500, true, 1},   {500, false, 1}, {999, false, 1},
        {1000, true, 0},  {1499, false, 0}, {1500, true, 1},  {3200, true, 0}, {3700, true, 1},
    };
    InputLine line;
    clear(line);
    for (const Step& s : steps) {
        set_clock_ms(s.ms);
        EXPECT_EQ(blink_changed(line), s.changed) << s.ms;
        EXPECT_EQ(line.blink, s.blink) << s.ms;
    }
    // Hands the clock back so that the faked time does not reach later tests.
    restore_clock();
}

}  // namespace
