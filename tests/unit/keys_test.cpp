// The key table of the running game: what each key does to the chat line,
// the log, the peer, the window and the program.
#include "app/keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/input_line.h"
#include "tests/support/fake_clock.h"
#include "tests/support/shell_position.h"

namespace {

using Lines = std::vector<std::string>;

// SDL modifier bits.
constexpr int SHIFT = 0x001;
constexpr int LCTRL = 0x040;
constexpr int RCTRL = 0x080;
constexpr int LALT = 0x100;
constexpr int RALT = 0x200;
constexpr int META = 0x400;

class KeysTest : public ShellPosition {
protected:
    KeysTest() {
        inst.snapshots[0].undo_valid = 1;
        set_clock_ms(10000);
    }

    void type(const std::string& s) {
        for (char ch : s) handle_key(static_cast<unsigned char>(ch), static_cast<unsigned char>(ch), 0);
    }

    std::string line() const { return text(inst.log.input); }
};

// One key press from a known state: the line holds "ab|cd" (cursor at the
// bar) and the log is scrolled back 3 lines.
struct KeyCase {
    const char* what;
    int sym;
    int unicode;
    int mod;
    const char* line_after;  // the whole line
    const char* sent;
    Lines logged;
    int exits;         // exit_program(0) calls
    int fullscreen;    // toggles
    int redraws;       // requests by the key handling itself
    int scroll_after;
};

TEST_F(KeysTest, KeyTable) {
    const KeyCase cases[] = {
        {"Ctrl+Z asks for an undo", 'z', 26, LCTRL, "abcd", "u\n", {"2:named 3"}, 0, 0, 1, 0},
        {"right Alt+Z too", 'z', 'z', RALT, "abcd", "u\n", {"2:named 3"}, 0, 0, 1, 0},
        {"z alone is typed", 'z', 'z', 0, "abzcd", "", {}, 0, 0, 1, 0},
        {"Shift+Z is typed", 'z', 'Z', SHIFT, "abZcd", "", {}, 0, 0, 1, 0},
        {"Meta+Z is typed", 'z', 'z', META, "abzcd", "", {}, 0, 0, 1, 0},
        {"Backspace edits", KEY_BACKSPACE, 8, 0, "acd", "", {}, 0, 0, 1, 3},
        {"Ctrl+Delete still edits", KEY_DELETE, 127, RCTRL, "abd", "", {}, 0, 0, 1, 3},
        {"Home moves the cursor", KEY_HOME, 0, 0, "abcd", "", {}, 0, 0, 1, 3},
        {"Ctrl+Return toggles full screen", KEY_RETURN, 13, LCTRL, "abcd", "", {}, 0, 1, 0, 3},
        {"Alt+Return too", KEY_RETURN, 13, LALT, "abcd", "", {}, 0, 1, 0, 3},
        {"Escape ends the program", KEY_ESCAPE, 27, 0, "abcd", "", {}, 1, 0, 0, 3},
        {"Alt+F4 ends the program", KEY_F4, 0, LALT, "abcd", "", {}, 1, 0, 0, 3},
        {"Ctrl+F4 ends the program", KEY_F4, 0, RCTRL, "abcd", "", {}, 1, 0, 0, 3},
        {"F4 alone does nothing", KEY_F4, 0, 0, "abcd", "", {}, 0, 0, 0, 3},
        {"F1 shows the help", KEY_F1, 0, 0, "abcd", "", {"2:named 1", "2:named 2"}, 0, 0, 1, 0},
        {"F2 shows the status", KEY_F2, 0, 0, "abcd", "?\n", {"2:status 0"}, 0, 0, 1, 0},
        {"F3 shows the score", KEY_F3, 0, 0, "abcd", "$\n", {"2:0 0 0 0 0 0 0 0 0"}, 0, 0, 1, 0},
        {"F12 concedes", KEY_F12, 0, 0, "abcd", "V\n", {"2:named 8"}, 0, 0, 1, 0},
        {"a character with Unicode above 255 inserts its low byte", 'a', 0x141, 0, "abAcd", "", {}, 0, 0, 1,
         0},
        {"a Latin-1 character is typed", 'e', 0xE9, 0, "ab\xE9" "cd", "", {}, 0, 0, 1, 0},
        {"a key without a character only redraws", 304, 0, SHIFT, "abcd", "", {}, 0, 0, 1, 3},
        {"Tab is not typed", KEY_TAB, 9, 0, "abcd", "", {}, 0, 0, 1, 3},
        {"keypad Enter's carriage return is not typed", KEY_KP_ENTER, 13, 0, "abcd", "", {}, 0, 0, 1, 3},
        {"Ctrl+A's control character is not typed", 'a', 1, LCTRL, "abcd", "", {}, 0, 0, 1, 3},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        sent.clear();
        exits.clear();
        fullscreen_toggles = 0;
        g.phase = PHASE_TURN;  // F12 ended the game; play on
        inst.undo_request_pending = false;  // Ctrl+Z asked; ask afresh
        for (int s = 0; s < 2; ++s) g.server_wins[s] = g.server_losses[s] = 0;
        set_text(inst.log.input, "abcd");
        move_left(inst.log.input);
        move_left(inst.log.input);
        inst.log.scroll = 3;
        forget_log();
        inst.redraw_requests = 0;

        handle_key(c.sym, c.unicode, c.mod);

        EXPECT_EQ(line(), c.line_after);
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(new_log_lines(), c.logged);
        EXPECT_EQ(exits, std::vector<int>(c.exits, 0));
        EXPECT_EQ(fullscreen_toggles, c.fullscreen);
        EXPECT_EQ(inst.redraw_requests, c.redraws);
        EXPECT_EQ(inst.log.scroll, c.scroll_after);
    }
}

TEST_F(KeysTest, ScrollingStaysWithinTheRing) {
    struct Case {
        int sym;
        int from;
        int to;
    };
    const Case cases[] = {
        {KEY_UP, 0, 1},           {KEY_UP, 99, 100},      {KEY_UP, 100, 100},
        {KEY_KP_MINUS, 100, 100}, {KEY_KP_MINUS, 5, 6},   {KEY_DOWN, 1, 0},
        {KEY_DOWN, 0, 0},         {KEY_KP_PLUS, 0, 0},    {KEY_KP_PLUS, 100, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.sym << " from " << c.from);
        inst.log.scroll = c.from;
        inst.redraw_requests = 0;
        handle_key(c.sym, 0, 0);
        EXPECT_EQ(inst.log.scroll, c.to);
        EXPECT_EQ(inst.redraw_requests, 1);  // even when nothing moved
    }
}

// The line holds at most 149 characters: one more is accepted while it
// holds 148 or fewer, wherever the cursor is.
TEST_F(KeysTest, ChatLineTakes149Characters) {
    struct Case {
        int before, after;
        int length_then;
    };
    const Case cases[] = {{147, 0, 148}, {148, 0, 149}, {149, 0, 149}, {100, 48, 149}, {100, 49, 149}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << "|" << c.after);
        set_text(inst.log.input, std::string(c.before + c.after, 'x').c_str());
        for (int i = 0; i < c.after; ++i) move_left(inst.log.input);
        inst.redraw_requests = 0;
        handle_key('y', 'y', 0);
        EXPECT_EQ(length(inst.log.input), c.length_then);
        EXPECT_EQ(inst.redraw_requests, 1);
    }
}

// Return on a typed line: a console command runs and is neither sent nor
// logged; anything else goes to the peer as chat and into the log as this
// player's own line. The line is empty afterwards either way.
TEST_F(KeysTest, ReturnRunsACommandOrSendsChat) {
    struct Case {
        const char* typed;
        const char* sent;
        Lines logged;
    };
    const Case cases[] = {
        {"score", "$\n", {"2:0 0 0 0 0 0 0 0 0"}},
        {"help", "", {"2:named 1", "2:named 2"}},
        {"Help", "! Help\n", {"1:Help"}},
        {" help", "!  help\n", {"1: help"}},
        {"help ", "! help \n", {"1:help "}},
        {"good luck, stranger", "! good luck, stranger\n", {"1:good luck, stranger"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        sent.clear();
        forget_log();
        type(c.typed);
        inst.log.scroll = 2;
        inst.redraw_requests = 0;
        handle_key(KEY_RETURN, 13, 0);
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(new_log_lines(), c.logged);
        EXPECT_TRUE(is_empty(inst.log.input));
        EXPECT_EQ(inst.log.scroll, 0);
        EXPECT_EQ(inst.redraw_requests, 1);
    }
}

TEST_F(KeysTest, ReturnOnAnEmptyLineTogglesThePanel) {
    MessageLog& log = inst.log;
    log.height = 4;
    log.height_target = 4;
    inst.redraw_requests = 0;

    handle_key(KEY_RETURN, 13, 0);
    EXPECT_TRUE(log.expanded);
    EXPECT_EQ(log.height_target, 20);
    EXPECT_EQ(log.height_start_ms, 10000);
    EXPECT_EQ(log.height_end_ms, 10180);
    EXPECT_EQ(inst.redraw_requests, 0);  // the idle step sees the panel move

    set_clock_ms(10090);
    update_height(log);  // the frame drawn at +90 ms shows 12 lines
    handle_key(KEY_RETURN, 13, 0);
    EXPECT_FALSE(log.expanded);
    EXPECT_EQ(log.height_target, 4);
    EXPECT_DOUBLE_EQ(log.height_start, 12);
    EXPECT_EQ(log.height_end_ms, 10270);
    EXPECT_EQ(sent, "");
    EXPECT_TRUE(new_log_lines().empty());
}

// Typing goes back to the newest lines.
TEST_F(KeysTest, TypingResetsTheScroll) {
    inst.log.scroll = 40;
    type("hi");
    EXPECT_EQ(line(), "hi");
    EXPECT_EQ(inst.log.scroll, 0);
}

}  // namespace
