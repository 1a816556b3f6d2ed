#include "app/keys.h"

#include <cstring>

#include "app/console.h"
#include "app/input_line.h"
#include "app/instance.h"
#include "app/message_log.h"
#include "net/protocol.h"

namespace {

// The chat line accepts a character while it holds at most this many, so a
// line never exceeds 149 characters, the length of a log line.
constexpr int CHAT_ACCEPTS_AT = LOG_LINE_SIZE - 2;
constexpr int MAX_SCROLL = LOG_LINES;
constexpr double PANEL_LINES = 4;
constexpr double PANEL_LINES_EXPANDED = 20;
constexpr double PANEL_SECONDS = 0.18;

void end_program() {
    Instance& inst = instance();
    if (inst.exit_program) inst.exit_program(0);
}

void toggle_fullscreen() {
    Instance& inst = instance();
    if (inst.toggle_fullscreen) inst.toggle_fullscreen();
}

// A typed line runs as a console command or goes to the peer as chat and
// into the log as this player's own line; never both.
void submit_line(MessageLog& log) {
    char line[sizeof log.input.before + sizeof log.input.after];
    std::strncpy(line, text(log.input), sizeof line - 1);
    line[sizeof line - 1] = '\0';
    if (!run_console_command(line)) {
        send_chat(line);
        add_line(log, line, LOG_CHAT_LOCAL);
    }
    clear(log.input);
}

// The idle step sees the height move and redraws by itself.
void toggle_panel(MessageLog& log) {
    log.expanded = !log.expanded;
    animate_height(log, log.expanded ? PANEL_LINES_EXPANDED : PANEL_LINES, PANEL_SECONDS);
}

// Control characters never enter the chat line: a carriage return inside it
// would split the line in two at the peer.
void type_character(MessageLog& log, int unicode) {
    const unsigned char ch = static_cast<unsigned char>(unicode & 0xFF);
    if (ch < 32) return;
    if (length(log.input) > CHAT_ACCEPTS_AT) return;
    insert_char(log.input, static_cast<char>(ch));
    log.scroll = 0;
}

}  // namespace

void handle_key(int sym, int unicode, int mod) {
    const bool ctrl_alt = (mod & MOD_CTRL_ALT_MASK) != 0;
    MessageLog& log = instance().log;

    if (ctrl_alt && sym == KEY_Z) {
        cmd_undo();
        request_redraw();
        return;
    }
    if (handle_edit_key(log.input, sym)) {
        request_redraw();
        return;
    }
    switch (sym) {
    case KEY_RETURN:
        if (ctrl_alt) {
            toggle_fullscreen();  // the window redraws itself after the change
        } else if (!is_empty(log.input)) {
            submit_line(log);
            request_redraw();
        } else {
            toggle_panel(log);
        }
        return;
    case KEY_ESCAPE:
        end_program();
        return;
    case KEY_UP:
    case KEY_KP_MINUS:
        if (log.scroll < MAX_SCROLL) ++log.scroll;
        request_redraw();
        return;
    case KEY_DOWN:
    case KEY_KP_PLUS:
        if (log.scroll > 0) --log.scroll;
        request_redraw();
        return;
    case KEY_F1:
        cmd_help();
        request_redraw();
        return;
    case KEY_F2:
        cmd_status();
        request_redraw();
        return;
    case KEY_F3:
        cmd_score();
        request_redraw();
        return;
    case KEY_F4:
        if (ctrl_alt) end_program();
        return;
    case KEY_F12:
        cmd_concede();
        request_redraw();
        return;
    default:
        type_character(log, unicode);
        request_redraw();
        return;
    }
}
