#include "app/console.h"

#include <cstring>

#include "app/click_handler.h"
#include "app/game_clock.h"
#include "app/instance.h"
#include "data/game_data.h"
#include "net/protocol.h"
#include "net/undo_answer.h"
#include "rules/turns.h"
#include "text/score_format.h"

namespace {

void log_system(const char* text) { add_line(instance().log, text, LOG_SYSTEM); }

void toggle_fullscreen() {
    Instance& inst = instance();
    if (inst.toggle_fullscreen) inst.toggle_fullscreen();
}

void exit_program() {
    Instance& inst = instance();
    if (inst.exit_program) inst.exit_program(0);
}

}  // namespace

// Whole-text, case-sensitive matches only: "Help", " help" and "help " are chat.
bool run_console_command(const char* text) {
    struct Command {
        const char* word;
        void (*action)();
    };
    static const Command commands[] = {
        {"undo", cmd_undo},     {"concede", cmd_concede}, {"fullscreen", toggle_fullscreen},
        {"status", cmd_status}, {"score", cmd_score},     {"exit", exit_program},
        {"help", cmd_help},
    };
    if (!text) return false;
    for (const Command& c : commands) {
        if (std::strcmp(text, c.word) == 0) {
            c.action();
            return true;
        }
    }
    return false;
}

// The request stays open until the peer answers or its hold ends: the click
// handler holds this player's game input meanwhile.
void cmd_undo() {
    Instance& inst = instance();
    if (undo_request_open(inst)) {
        // Asked already and not yet answered: a second "u" would show the
        // offer again after the first was accepted, and a second "U" would
        // take back on the peer's screen only (here the first answer ends
        // the request).
        log_system(game_texts.undo_requested);
        return;
    }
    if (undo_available(inst.game, inst.local_side)) {
        log_system(game_texts.undo_requested);
        send_undo_request();
        inst.undo_request_pending = true;
        inst.undo_request_ms = game_clock.now();
        // The server's request wins over one of the client's: the client
        // withdraws its own when this one arrives, so an offer of the
        // client's shown here can no longer be accepted.
        if (inst.is_server) inst.scene().buttons[BUTTON_UNDO_ACCEPT].visible = 0;
    } else {
        log_system(game_texts.undo_not_possible);
    }
}

void cmd_concede() {
    Instance& inst = instance();
    if (concede_offered(inst.game)) {
        // A concession ends the own undo request: an answer that crossed it
        // would take back a game the peer sees as ended.
        inst.undo_request_pending = false;
        send_concede();
        concede(inst.game, inst.remote_side);
        log_system(game_texts.concede_done);
    } else if (game_in_progress(inst.game)) {
        // This player has acknowledged a fight's result and the peer has
        // not yet (concede_offered, rules/turns.h).
        log_system(game_texts.extra_texts[TEXT_CONCEDE_AFTER_RESULT]);
    } else {
        log_system(game_texts.concede_not_possible);
    }
}

// The peer answers a status or score request with its own line on its own
// screen.
void cmd_status() {
    log_system(screen_status_text(instance()));
    send_status_request();
}

void cmd_score() {
    log_system(score_text(instance().game, instance().is_server));
    send_score_request();
}

void cmd_help() {
    log_system(game_texts.help_line_1);
    log_system(game_texts.help_line_2);
}
