// The connection screen without a window: the address line's keys, the
// history of addresses and its file, the role switches, and the idle and
// frame steps that make the connection attempt, all on a fake clock with
// fake connections.
#include "net/connection_screen_logic.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_clock.h"
#include "app/instance.h"
#include "data/game_data.h"

namespace {

// The clock that `fake_ticks` hands to `set_tick_source`; `SetUp` resets it to 100000 for each
// test, and `advance` or a direct assignment moves it, so every time the screen sees comes from
// here.
uint32_t fake_ms = 100000;
uint32_t fake_ticks() { return fake_ms; }

// Test cases run as processes side by side: each has files of its own.
std::string temp_path(const std::string& name) {
    // The process id in the name keeps tests that run side by side from sharing files;
    // `FailedWriteLeavesNoTemporaryBehind` relies on this prefix when it looks for leftover
    // temporaries.
    return std::string(testing::TempDir()) + "/" + std::to_string(getpid()) + "_" + name;
}

void write_file(const std::string& path, const std::string& content) {
    // The temporary stream is closed at the end of the statement, so the whole content is on disk
    // before the screen or loader reads the file.
    std::ofstream(path, std::ios::binary) << content;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// One key event for `screen_key`: key code, character code and modifier bits, in that order.
struct Step {
    int sym;
    int unicode;
    int mod;
};
Step key(int sym) { return {sym, 0, 0}; }
// Casting through unsigned char turns a byte above 127 into 128 to 255 rather than a negative
// code, so "\xE9" arrives as 0xE9 in both the key code and the character code.
Step ch(char c) { return {static_cast<unsigned char>(c), static_cast<unsigned char>(c), 0}; }
// Only the character code is set, for characters that have no key of their own, such as 0x263A or
// 0x141.
Step uni(int unicode) { return {0, unicode, 0}; }
std::vector<Step> typed(const std::string& s) {
    std::vector<Step> steps;
    for (char c : s) steps.push_back(ch(c));
    return steps;
}
// Joins two step sequences; the left one is taken by value, so a temporary such as `typed("x")`
// can be extended and returned.
std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Copying through "%s" keeps the % signs of formats such as "failed: %s!" literal, and cuts the
// text at `GAME_TEXT_SIZE`.
void set_game_text(char* field, const char* value) { std::snprintf(field, GAME_TEXT_SIZE, "%s", value); }

// A screen on a fake clock and fake connection, with the instance's exit
// and full-screen hooks recorded.
class ScreenFixture : public testing::Test {
protected:
    // The tick source is installed before `game_clock.update`, so the game clock starts from the
    // fake 100000. The hooks only record their calls, and removing the history file means each
    // test starts with no history unless it writes one.
    void SetUp() override {
        set_tick_source(fake_ticks);
        fake_ms = 100000;
        game_clock.update();
        set_game_text(game_texts.connect_setup_text, "cannot serve");
        set_game_text(game_texts.connect_failed_format, "failed: %s!");
        set_game_text(game_texts.connect_waiting_format, "waiting%s");
        set_game_text(game_texts.connect_screen_text_1, "type an address");
        set_game_text(game_texts.connect_screen_text_2, "Return connects");
        set_game_text(game_texts.connect_screen_text_3, "Up for older");
        set_game_text(game_texts.connect_screen_text_4, "connecting");
        // The exit hook records the status instead of ending the process; -1 means no exit was
        // asked for.
        inst.exit_program = [this](int status) { exit_status = status; };
        inst.toggle_fullscreen = [this] { ++fullscreen_toggles; };
        hooks.listen = [this] {
            ++listen_calls;
            // Each listen call takes the next queued result, and an empty queue means success;
            // with {false, false, true} only the third call serves.
            const bool ok = listen_results.empty() ? true : listen_results.front();
            if (!listen_results.empty()) listen_results.erase(listen_results.begin());
            return ok;
        };
        hooks.accept = [this] { return accept_result; };
        hooks.close_server = [this] { ++close_calls; };
        hooks.connect = [this](const char* host) {
            connect_hosts.emplace_back(host);
            return connect_result;
        };
        hooks.failure_text = [] { return "refused"; };
        std::remove(history_file.c_str());
    }
    void TearDown() override {
        // Clearing the tick source keeps later tests from reading this fixture's fake clock.
        set_tick_source(nullptr);
        std::remove(history_file.c_str());
    }

    // The server name is handed over for both roles; `ServerGivenOnTheCommandLineIsTypedIn` shows
    // that only a client types it in.
    void open(bool is_server, const char* server_name = "") {
        open_connection_screen(screen, hooks, is_server, server_name, history_file.c_str());
    }
    void press(const std::vector<Step>& steps) {
        for (const Step& s : steps) screen_key(screen, hooks, s.sym, s.unicode, s.mod);
    }
    std::string line() const { return text(screen.address_line); }
    // The clock moves first and the frame runs after it, so the emblem follows the new time: 50 ms
    // after Return it is at 0.5, and after 100 ms it is at 0.
    void advance(uint32_t ms) {
        fake_ms += ms;
        screen_frame(screen);
    }

    // `inst` is declared before `active`, and members are built in declaration order, so
    // `ActiveInstance` binds an instance that already exists.
    Instance inst;
    ActiveInstance active{inst};
    ConnectionScreen screen;
    ScreenHooks hooks;
    std::string history_file = temp_path("screen_history.txt");
    std::vector<bool> listen_results;
    bool accept_result = false;
    bool connect_result = false;
    std::vector<std::string> connect_hosts;
    int listen_calls = 0, close_calls = 0, fullscreen_toggles = 0, exit_status = -1;
};

// `history` is the file's exact content, and null removes the file; `line` and `shown` are the
// address line and history flag expected after the steps.
struct KeyCase {
    const char* name;
    const char* history;  // file content; nullptr: no file
    std::vector<Step> steps;
    const char* line;
    bool shown;
};

TEST_F(ScreenFixture, AddressLineKeysAndHistory) {
    const std::vector<Step> up = {key(KEY_UP)}, down = {key(KEY_DOWN)};
    const KeyCase cases[] = {
        {"capitals lowered, blank and ';' refused", nullptr, typed("LocalHost; "), "localhost", false},
        {"control characters refused", nullptr, {uni(1), uni(27), uni(31), uni(127), ch('a')}, "a", false},
        {"characters above 255 refused", nullptr, {uni(0x263A), uni(0x141), uni(0xE9)}, "\xE9", false},
        {"no history: Up and Down change nothing", nullptr, typed("x") + up + down, "x", false},
        {"Up shows the newest", "b\na\n", typed("x") + up, "b", true},
        {"Up again an older one", "b\na\n", typed("x") + up + up, "a", true},
        {"Up past the oldest gives the typed text back", "b\na\n", typed("x") + up + up + up, "x", false},
        {"Down from the typed text shows the oldest", "b\na\n", typed("x") + up + up + up + down, "a", true},
        {"Down first shows the oldest", "b\na\n", down, "a", true},
        {"Page Up, keypad 8, Tab, Page Down browse too", "c\nb\na\n",
         {key(KEY_PAGEUP), key(KEY_KP8), key(KEY_TAB), key(KEY_PAGEDOWN), key(KEY_KP8)}, "c", true},
        {"typing over a shown entry replaces it", "b\na\n", up + typed("z"), "z", false},
        {"Backspace on a shown entry clears it", "b\na\n", up + std::vector<Step>{key(KEY_BACKSPACE)}, "", false},
        {"Delete on a shown entry clears it", "b\na\n", up + std::vector<Step>{key(KEY_DELETE)}, "", false},
        {"Backspace and Delete edit typed text", nullptr,
         typed("abcd") + std::vector<Step>{key(KEY_LEFT), key(KEY_LEFT), key(KEY_BACKSPACE), key(KEY_DELETE)},
         "ad", false},
        {"cursor keys make a shown entry editable", "b\na\n",
         up + std::vector<Step>{key(KEY_HOME)} + typed("x"), "xb", false},
        {"Escape clears a typed line", nullptr, typed("abc") + std::vector<Step>{key(KEY_ESCAPE)}, "", false},
        {"the last line without a line feed is not history", "b\na", up + up, "", false},
        {"CR LF lines and empty lines", "b\r\n\n\na\r\n", up + up, "a", true},
    };
    // Each case writes or removes the file before `open`, so the screen starts from that case's
    // history only.
    for (const KeyCase& c : cases) {
        if (c.history) write_file(history_file, c.history);
        else std::remove(history_file.c_str());
        open(false);
        press(c.steps);
        // Example: with "b\na\n", typing x then pressing Up three times goes x, b, a and back to
        // the typed x, with `history_shown` false again.
        EXPECT_EQ(line(), c.line) << c.name;
        EXPECT_EQ(screen.history_shown, c.shown) << c.name;
        // No key in these cases may exit; Escape on a non-empty line only clears it.
        EXPECT_EQ(exit_status, -1) << c.name;
    }
}

TEST_F(ScreenFixture, AddressLineHoldsAtMost255Characters) {
    open(false);
    // 300 characters are cut to 255.
    press(typed(std::string(300, 'a')));
    EXPECT_EQ(line().size(), 255u);
    // Typing after Home once let the line grow past its buffer.
    press({key(KEY_HOME)});
    // After Home, typing must not insert into the full line, so it stays 255 'a's.
    press(typed(std::string(300, 'b')));
    EXPECT_EQ(line(), std::string(255, 'a'));
}

TEST_F(ScreenFixture, ServerGivenOnTheCommandLineIsTypedIn) {
    // Capitals are lowered and ';' is dropped, giving "play.examplex".
    open(false, "Play.Example;x");
    EXPECT_EQ(line(), "play.examplex");
    EXPECT_FALSE(screen.history_shown);
    // As a server, the name is not typed in and listening starts at once.
    open(true, "ignored.host");
    EXPECT_EQ(line(), "");
    EXPECT_EQ(listen_calls, 1);
}

TEST_F(ScreenFixture, ReturnOnAnEmptyLineClearsTheErrorThenServes) {
    // In order: Return on an empty line fails to serve and shows the error; Up clears it; Return
    // fails again; Return with the error shown only clears it, so listening stays at 2 calls; the
    // last Return serves.
    listen_results = {false, false, true};
    open(false);
    press({key(KEY_RETURN)});
    EXPECT_STREQ(screen.screen_error, "cannot serve");
    EXPECT_FALSE(screen.is_server);
    press({key(KEY_UP)});  // browsing an empty history only clears the error
    EXPECT_STREQ(screen.screen_error, "");
    press({key(KEY_RETURN)});
    EXPECT_STREQ(screen.screen_error, "cannot serve");
    press({key(KEY_RETURN)});  // only removes the error
    EXPECT_STREQ(screen.screen_error, "");
    EXPECT_FALSE(screen.is_server);
    EXPECT_EQ(listen_calls, 2);
    press({key(KEY_RETURN)});
    EXPECT_TRUE(screen.is_server);
    EXPECT_EQ(screen.emblem_target, 0.0f);
    EXPECT_EQ(listen_calls, 3);
}

TEST_F(ScreenFixture, AnyKeyTurnsAWaitingServerBackIntoAClient) {
    open(true);
    EXPECT_TRUE(screen.is_server);
    // False means no redraw is asked for, because the emblem's movement drives the drawing.
    EXPECT_FALSE(screen_key(screen, hooks, KEY_ESCAPE, 27, 0));  // no redraw: the emblem moves
    EXPECT_FALSE(screen.is_server);
    EXPECT_EQ(close_calls, 1);
    EXPECT_EQ(exit_status, -1);
    EXPECT_EQ(screen.emblem_target, 1.0f);
    EXPECT_EQ(line(), "");  // the key is not typed
    // Button 1 must not turn the client back into a server.
    EXPECT_FALSE(screen_mouse(screen, 1) && screen.is_server);
}

TEST_F(ScreenFixture, WindowKeysAndExits) {
    // These are the modifier bits the test passes for Ctrl and Alt: Alt+Return and Ctrl+F each
    // toggle full screen once, and Ctrl+F4 exits with status 0.
    const int ctrl = 0x40, alt = 0x100;
    open(true);
    screen_key(screen, hooks, KEY_RETURN, 13, alt);
    screen_key(screen, hooks, KEY_F, 'f', ctrl);
    EXPECT_EQ(fullscreen_toggles, 2);
    EXPECT_TRUE(screen.is_server);  // those keys keep the role
    screen_key(screen, hooks, KEY_F4, 0, ctrl);
    EXPECT_EQ(exit_status, 0);

    exit_status = -1;
    // The first Escape only clears "a"; the second, on an empty line, exits.
    open(false);
    press(typed("a"));
    press({key(KEY_ESCAPE)});
    EXPECT_EQ(exit_status, -1);
    press({key(KEY_ESCAPE)});
    EXPECT_EQ(exit_status, 0);
}

TEST_F(ScreenFixture, MouseWheelBrowses) {
    write_file(history_file, "b\na\n");
    open(false);
    // Buttons 4 and 5 browse like Up and Down. From b, two Down steps pass the typed empty line
    // and reach a, and button 1 leaves the line as it is.
    EXPECT_TRUE(screen_mouse(screen, 4));
    EXPECT_EQ(line(), "b");
    EXPECT_TRUE(screen_mouse(screen, 5));
    EXPECT_TRUE(screen_mouse(screen, 5));
    EXPECT_EQ(line(), "a");
    EXPECT_TRUE(screen_mouse(screen, 1));
    EXPECT_EQ(line(), "a");
}

TEST_F(ScreenFixture, ConnectsOnceTheEmblemHasTurned) {
    open(false);
    press(typed("host"));
    press({key(KEY_RETURN)});
    EXPECT_TRUE(screen.connect_pending);
    // Return only marks the connection as pending; no attempt is made while the emblem turns.
    EXPECT_TRUE(screen_idle(screen, hooks));  // the emblem is moving: redraw, no attempt
    advance(50);
    EXPECT_FLOAT_EQ(screen.emblem_value, 0.5f);
    EXPECT_FALSE(screen.connect_requested);
    advance(50);
    EXPECT_EQ(screen.emblem_value, 0.0f);
    EXPECT_TRUE(screen.connect_requested);
    // `connect_requested` is set at 0, but the connect hook runs only at the next idle step.
    EXPECT_TRUE(connect_hosts.empty());

    screen_idle(screen, hooks);  // the attempt fails
    ASSERT_EQ(connect_hosts, std::vector<std::string>{"host"});
    // The failure text fills the failed format, and the emblem target goes back to 1.
    EXPECT_STREQ(screen.screen_error, "failed: refused!");
    EXPECT_FALSE(screen.connect_requested);
    EXPECT_EQ(screen.emblem_target, 1.0f);
    advance(100);

    connect_result = true;
    press({key(KEY_RETURN)});
    EXPECT_STREQ(screen.screen_error, "");
    advance(100);
    screen_idle(screen, hooks);
    EXPECT_TRUE(screen.connected);
    EXPECT_TRUE(screen.success_animation);
    EXPECT_FALSE(screen_finished(screen));
    advance(1000);
    // The animation lasts 1000 ms: at exactly 1000 ms the last frame is still drawn, and it
    // finishes from 1001.
    EXPECT_FALSE(screen_finished(screen));  // the frame of the last instant is still drawn
    advance(1);
    EXPECT_TRUE(screen_finished(screen));
}

TEST_F(ScreenFixture, SuccessAnimationValues) {
    open(false);
    connect_result = true;
    press(typed("h"));
    press({key(KEY_RETURN)});
    advance(100);
    screen_idle(screen, hooks);
    struct Expected {
        uint32_t ms;
        double k, e, g, r;
    };
    const Expected frames[] = {
        {0, 1.0, 0.0, 1.0, 0.0},
        {250, 0.5, 0.5, 0.875, 0.0},
        {650, 0.0, 1.3, 0.275, 200.0 * 0.25},
        {1000, 0.0, 1.5, 0.25, 200.0},
    };
    const uint32_t start = screen.success_time;
    for (const Expected& f : frames) {
        // Each pose is measured from `success_time` directly rather than by adding steps, so the
        // offsets do not pile up.
        fake_ms = start + f.ms;
        const SuccessPose pose = screen_frame(screen);
        EXPECT_NEAR(pose.k, f.k, 1e-9) << f.ms;
        EXPECT_NEAR(pose.e, f.e, 1e-9) << f.ms;
        EXPECT_NEAR(pose.g, f.g, 1e-9) << f.ms;
        EXPECT_NEAR(pose.r, f.r, 1e-9) << f.ms;
    }
}

TEST_F(ScreenFixture, ServerPollsAndMovesItsDotsEvery400ms) {
    open(true);
    char buffer[256];
    // The waiting format gets `dots_tick % 6` copies of " .".
    EXPECT_EQ(std::string(screen_message(screen, buffer, sizeof buffer, nullptr)),
              "waiting" + std::string(std::vector<const char*>{"", " .", " . .", " . . .", " . . . .",
                                                               " . . . . ."}[screen.dots_tick % 6]));
    const uint32_t first_tick = screen.dots_tick;
    // The test expects the tick to change exactly at (first_tick + 1) × 400 ms: one millisecond
    // earlier, idle neither redraws nor moves the dots.
    fake_ms = (first_tick + 1) * 400 - 1;
    EXPECT_FALSE(screen_idle(screen, hooks));
    fake_ms += 1;
    EXPECT_TRUE(screen_idle(screen, hooks));
    EXPECT_EQ(screen.dots_tick, first_tick + 1);
    // A successful accept at the next idle connects, and the screen stays a server.
    accept_result = true;
    screen_idle(screen, hooks);
    EXPECT_TRUE(screen.connected);
    EXPECT_TRUE(screen.is_server);
}

TEST_F(ScreenFixture, HintLines) {
    char buffer[256];
    bool is_error = true;
    open(false);
    EXPECT_STREQ(screen_message(screen, buffer, sizeof buffer, &is_error), "type an address");
    EXPECT_FALSE(is_error);
    press(typed("h"));
    // With no history, the Up hint is empty, which leaves the blank after "Return connects".
    EXPECT_STREQ(screen_message(screen, buffer, sizeof buffer, &is_error), "Return connects ");
    write_file(history_file, "x\n");
    open(false, "h");
    EXPECT_STREQ(screen_message(screen, buffer, sizeof buffer, &is_error), "Return connects Up for older");
    screen.connect_requested = true;
    // While connecting, the connecting text replaces the hints, and an error replaces both and
    // sets `is_error`.
    EXPECT_STREQ(screen_message(screen, buffer, sizeof buffer, &is_error), "connecting");
    std::snprintf(screen.screen_error, sizeof screen.screen_error, "bad");
    EXPECT_STREQ(screen_message(screen, buffer, sizeof buffer, &is_error), "bad");
    EXPECT_TRUE(is_error);
}

TEST(TextFormat, OnlyTheFirstPercentSIsFilled) {
    struct Case {
        const char* format;
        const char* out;
    } cases[] = {
        {"Failed: %s.", "Failed: why."},
        {"%s and %s", "why and %s"},
        {"100%% %d %n %s", "100% %d %n why"},
        {"no conversion", "no conversion"},
        {"trailing %", "trailing %"},
    };
    char out[64];
    for (const Case& c : cases) {
        fill_text_format(c.format, "why", out, sizeof out);
        EXPECT_STREQ(out, c.out) << c.format;
    }
    // With an 8-byte buffer, 7 characters and the terminator fit: "0123456".
    fill_text_format("%s%s", "0123456789", out, 8);
    EXPECT_STREQ(out, "0123456");
}

class HistoryFile : public testing::Test {
protected:
    void SetUp() override { std::remove(path.c_str()); }
    void TearDown() override { std::remove(path.c_str()); }
    std::string path = temp_path("history_file.txt");
};

TEST_F(HistoryFile, ReadsAtMost48AndSkipsEntriesTooLong) {
    // The first entry, 600 characters long, is skipped. Of the 60 hosts, the first 48
    // (`MAX_HISTORY`) are kept in file order, host0 to host47.
    std::string content = std::string(600, 'l') + "\n";
    for (int i = 0; i < 60; ++i) content += "host" + std::to_string(i) + "\n";
    write_file(path, content);
    AddressHistory history;
    load_address_history(history, path.c_str());
    ASSERT_EQ(history.count, MAX_HISTORY);
    EXPECT_STREQ(history.entries[0], "host0");
    EXPECT_EQ(history.lengths[0], 5);
    EXPECT_STREQ(history.entries[47], "host47");
}

TEST_F(HistoryFile, UsedAddressGoesFirstAndIsNotRepeated) {
    write_file(path, "otherhost\nmyhost\nthird\n");
    AddressHistory history;
    load_address_history(history, path.c_str());
    // The used address moves to the front and its old line is dropped.
    ASSERT_TRUE(save_address_history(history, "myhost", path.c_str()));
    EXPECT_EQ(read_file(path), "myhost\notherhost\nthird\n");
}

TEST_F(HistoryFile, FailedWriteLeavesNoTemporaryBehind) {
    AddressHistory history;
    history.count = 0;
    // A missing directory makes the save fail.
    EXPECT_FALSE(save_address_history(history, "x", temp_path("no_such_dir/myaddresses.txt").c_str()));

    // A target that cannot be replaced (a directory holding a file): the
    // rename fails, the target is untouched and the temporary is removed.
    const std::string dir = temp_path("history_dir");
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    write_file(dir + "/keep", "old\n");
    EXPECT_FALSE(save_address_history(history, "x", dir.c_str()));
    EXPECT_EQ(read_file(dir + "/keep"), "old\n");
    int leftovers = 0;
    if (DIR* parent = opendir(testing::TempDir().c_str())) {
        // Temporaries are searched for by the target's name followed by a dot, under this
        // process's prefix.
        const std::string prefix = std::to_string(getpid()) + "_history_dir.";
        while (dirent* entry = readdir(parent)) {
            if (std::string(entry->d_name).rfind(prefix, 0) == 0) ++leftovers;
        }
        closedir(parent);
    }
    EXPECT_EQ(leftovers, 0);
    std::remove((dir + "/keep").c_str());
    rmdir(dir.c_str());
}

TEST_F(ScreenFixture, FinishSavesTheClientsAddressOnly) {
    write_file(history_file, "otherhost\nmyhost\n");
    open(false);
    press(typed("MyHost"));
    // "MyHost" is saved lowered, in front of the rest and not repeated.
    EXPECT_TRUE(finish_connection_screen(screen, history_file.c_str()));
    EXPECT_EQ(read_file(history_file), "myhost\notherhost\n");
    open(true);
    // A server's finish succeeds but leaves the file as it was.
    EXPECT_TRUE(finish_connection_screen(screen, history_file.c_str()));
    EXPECT_EQ(read_file(history_file), "myhost\notherhost\n");
}

}  // namespace
