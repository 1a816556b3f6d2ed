/*
 * Runs the connection screen as a state machine fed by keys, mouse buttons, idle passes and
 * frames. Keys edit the address line or browse the history. Return either starts a connect or
 * turns the screen into a server, and any other key on a server turns it back into a client. Each
 * role change starts an emblem switch. screen_frame moves emblem_value to emblem_target over 100
 * ms and only then turns connect_pending into connect_requested, which the next screen_idle
 * consumes with one hook call. Times are uint32 clock milliseconds, and elapsed time is taken as
 * an unsigned difference so it stays right across wraparound.
 */
#include "net/connection_screen_logic.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/game_clock.h"
#include "app/instance.h"
#include "data/game_data.h"

namespace {

// Indexed by dots_tick % 6, so the waiting line gains a dot every 400 ms and starts over after
// five dots.
const char* const DOTS[6] = {"", " .", " . .", " . . .", " . . . .", " . . . . ."};

void copy_text(char* out, int size, const char* text) { std::snprintf(out, static_cast<size_t>(size), "%s", text); }

// Each call refreshes game_clock as well as reading it, so callers that only need the refresh call
// it and ignore the result.
uint32_t clock_now() { return static_cast<uint32_t>(game_clock.update()); }

// Both helpers do nothing when the active instance has no such hook.
void exit_program() {
    Instance& inst = instance();
    if (inst.exit_program) inst.exit_program(0);
}

void toggle_fullscreen() {
    Instance& inst = instance();
    if (inst.toggle_fullscreen) inst.toggle_fullscreen();
}

// A typed character: no control characters, blanks or ';', at most
// ADDRESS_LIMIT characters in all, capitals lowered.
void type_char(ConnectionScreen& s, int unicode) {
    // Only values up to 255 are taken. While a history entry is shown, the first typed character
    // replaces it rather than extending it, and the length limit is checked after that clearing.
    if (unicode > 255) return;
    const int ch = unicode & 0xFF;
    if (ch == 0 || ch == ';' || ch == ' ' || ch < 32 || ch == 127) return;
    if (s.history_shown) clear(s.address_line);
    if (length(s.address_line) >= ADDRESS_LIMIT) return;
    insert_char(s.address_line, static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch));
    s.screen_error[0] = '\0';
    s.history_shown = false;
}

// Up: +1 shows the newest entry first, then older ones; Down: -1 starts
// with the oldest. Index history.count is the typed line.
void browse(ConnectionScreen& s, int step) {
    // Entries run newest first. Example with count 3 and index 3 (the typed line): Up goes to 4,
    // which wraps to 0, the newest entry; Down goes to 2, the oldest entry.
    const int count = s.history.count;
    s.history_index += step;
    if (s.history_index > count) s.history_index = 0;
    if (s.history_index < 0) s.history_index = count;
    s.screen_error[0] = '\0';
    if (count == 0) return;
    // The typed text is saved only when leaving it, so stepping from one entry to the next keeps
    // the text the user typed.
    if (!s.history_shown) copy_text(s.saved_address, sizeof s.saved_address, text(s.address_line));
    if (s.history_index == count) {
        set_text(s.address_line, s.saved_address);
        s.history_shown = false;
    } else {
        set_text(s.address_line, s.history.entries[s.history_index]);
        s.history_shown = true;
    }
}

// Resets the 100 ms ramp in screen_frame, so the emblem starts from the far end: 0 when heading to
// 1, and 1 when heading to 0.
void start_switch(ConnectionScreen& s, float target) {
    s.switch_time = clock_now();
    s.emblem_target = target;
}

void client_key(ConnectionScreen& s, const ScreenHooks& hooks, int sym, int unicode) {
    InputLine& line = s.address_line;
    switch (sym) {
        // An address only marks the connect as pending, and the attempt waits for the emblem. On
        // an empty line, a first Return clears a shown error, and a later one tries to listen,
        // showing the setup text if that fails.
        case KEY_RETURN:
            if (!is_empty(line)) {
                s.connect_pending = true;
                start_switch(s, 0.0f);
                s.screen_error[0] = '\0';
            } else if (s.screen_error[0]) {
                s.screen_error[0] = '\0';
            } else if (hooks.listen && hooks.listen()) {
                s.is_server = true;
                start_switch(s, 0.0f);
            } else {
                copy_text(s.screen_error, sizeof s.screen_error, game_texts.connect_setup_text);
            }
            break;
        case KEY_ESCAPE:
            if (is_empty(line)) {
                exit_program();
            } else {
                clear(line);
                s.history_shown = false;
                s.screen_error[0] = '\0';
            }
            break;
        case KEY_BACKSPACE:
        case KEY_DELETE:
            // On an unedited history entry, either key clears the whole line.
            if (s.history_shown) {
                clear(line);
                s.history_shown = false;
            } else if (sym == KEY_BACKSPACE) {
                backspace(line);
            } else {
                delete_forward(line);
            }
            s.screen_error[0] = '\0';
            break;
        case KEY_UP:
        case KEY_KP8:
        case KEY_PAGEUP: browse(s, +1); break;
        case KEY_DOWN:
        case KEY_KP2:
        case KEY_PAGEDOWN:
        case KEY_TAB: browse(s, -1); break;
        // Moving the cursor makes the entry count as edited, so typing afterwards inserts instead
        // of clearing.
        case KEY_LEFT:
        case KEY_RIGHT:
        case KEY_HOME:
        case KEY_END:
            handle_edit_key(line, sym);
            s.history_shown = false;
            break;
        default: type_char(s, unicode); break;
    }
}

void connection_made(ConnectionScreen& s) {
    s.success_animation = true;
    s.connected = true;
    s.success_time = clock_now();
}

}  // namespace

// Output is cut at size−1 and always terminated when size > 0. Only the first "%s" is filled. For
// example, "%s or %s" with "x" gives "x or %s", because a later "%s" falls to the plain branch and
// is copied character by character.
void fill_text_format(const char* format, const char* value, char* out, int size) {
    if (size <= 0) return;
    int n = 0;
    bool filled = false;
    auto put = [&](char c) {
        if (n < size - 1) out[n++] = c;
    };
    for (const char* p = format ? format : ""; *p; ++p) {
        if (p[0] == '%' && p[1] == 's' && !filled) {
            for (const char* v = value ? value : ""; *v; ++v) put(*v);
            filled = true;
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            put('%');
            ++p;
        } else {
            put(*p);
        }
    }
    out[n] = '\0';
}

void open_connection_screen(ConnectionScreen& s, const ScreenHooks& hooks, bool is_server,
                            const char* server_name, const char* history_path) {
    // history_index is set to history.count right after loading, so the typed line is what is
    // shown first.
    std::memset(&s, 0, sizeof s);
    load_address_history(s.history, history_path);
    s.history_index = s.history.count;
    clear(s.address_line);
    s.is_server = is_server;
    const uint32_t now = clock_now();
    // No emblem change is under way at the start.
    s.switch_time = now - 1000;
    if (is_server) {
        s.emblem_target = s.emblem_value = 0.0f;
        if (hooks.listen) hooks.listen();
    } else {
        s.emblem_target = s.emblem_value = 1.0f;
        // The name goes through type_char, so it gets the same filter, limit and lowering as typed
        // keys.
        for (const char* p = server_name ? server_name : ""; *p; ++p)
            type_char(s, static_cast<unsigned char>(*p));
    }
    s.dots_tick = now / 400;
}

// The Ctrl/Alt combinations return false because they act outside the screen. A server's role
// switch also returns false, but screen_idle then asks for redraws while the emblem moves.
bool screen_key(ConnectionScreen& s, const ScreenHooks& hooks, int sym, int unicode, int mod) {
    const bool ctrl_alt = (mod & MOD_CTRL_ALT_MASK) != 0;
    if (ctrl_alt && sym == KEY_F4) {
        exit_program();
        return false;
    }
    if (ctrl_alt && (sym == KEY_RETURN || sym == KEY_F)) {
        toggle_fullscreen();
        return false;
    }
    if (s.is_server) {
        if (hooks.close_server) hooks.close_server();
        start_switch(s, 1.0f);
        s.is_server = false;
        return false;
    }
    client_key(s, hooks, sym, unicode);
    return true;
}

bool screen_mouse(ConnectionScreen& s, int button) {
    if (s.is_server) return false;
    if (button == 4) browse(s, +1);
    if (button == 5) browse(s, -1);
    return true;
}

// While the emblem moves or the success animation runs, the function returns true at once and
// polls nothing. On a server, it asks for a redraw only when the 400 ms tick advances.
bool screen_idle(ConnectionScreen& s, const ScreenHooks& hooks) {
    if (s.success_animation || s.emblem_value != s.emblem_target) return true;
    clock_now();
    if (s.is_server) {
        if (hooks.accept && hooks.accept()) connection_made(s);
        const uint32_t tick = static_cast<uint32_t>(game_clock.now()) / 400;
        if (tick > s.dots_tick) {
            s.dots_tick = tick;
            return true;
        }
        return false;
    }
    // One attempt per request: connect_requested is cleared whatever the result. On failure, the
    // hook's reason fills the error and the emblem returns to the client side.
    if (s.connect_requested) {
        if (hooks.connect && hooks.connect(text(s.address_line))) {
            connection_made(s);
        } else {
            fill_text_format(game_texts.connect_failed_format,
                             hooks.failure_text ? hooks.failure_text() : "", s.screen_error,
                             sizeof s.screen_error);
            start_switch(s, 1.0f);
        }
        s.connect_requested = false;
        return false;
    }
    return blink_changed(s.address_line);
}

SuccessPose screen_frame(ConnectionScreen& s) {
    const uint32_t now = clock_now();
    SuccessPose pose{1.0, 0.0, 1.0, 0.0};
    if (s.success_animation) {
        // h is seconds since connecting. At h = 0.5: k = 0, e = 1.0, g = 0.5, r = 200·(0.2/0.7)² ≈
        // 16.3. The animation ends on the first frame past one second.
        const double h = static_cast<uint32_t>(now - s.success_time) / 1000.0;
        if (h > 1.0) s.success_animation = false;
        pose.k = std::max(0.0, 1.0 - 2.0 * h);
        pose.e = std::min(1.5, 2.0 * h);
        pose.g = std::min(1.0, std::max(0.25, 1.25 - 1.5 * h));
        if (h > 0.3) {
            const double q = (h - 0.3) / 0.7;
            pose.r = 200.0 * q * q;
        }
    }
    const double p = std::min(1.0, static_cast<uint32_t>(now - s.switch_time) / 100.0);
    // When p reaches 1.0 the value is exactly 0.0 or 1.0, so the equality test below can succeed.
    s.emblem_value = static_cast<float>(s.emblem_target == 1.0f ? p : 1.0 - p);
    if (s.connect_pending && s.emblem_value == s.emblem_target) {
        s.connect_pending = false;
        s.connect_requested = true;
    }
    return pose;
}

// The error wins over every hint. A server shows the waiting line, and a client shows a hint
// chosen by an empty line, a requested connect, or whether any history exists.
const char* screen_message(const ConnectionScreen& s, char* buffer, int size, bool* is_error) {
    if (is_error) *is_error = s.screen_error[0] != '\0';
    if (s.screen_error[0]) return s.screen_error;
    if (s.is_server) {
        fill_text_format(game_texts.connect_waiting_format, DOTS[s.dots_tick % 6], buffer, size);
    } else if (is_empty(s.address_line)) {
        copy_text(buffer, size, game_texts.connect_screen_text_1);
    } else if (s.connect_requested) {
        copy_text(buffer, size, game_texts.connect_screen_text_4);
    } else {
        std::snprintf(buffer, static_cast<size_t>(size), "%s %s", game_texts.connect_screen_text_2,
                      s.history.count > 0 ? game_texts.connect_screen_text_3 : "");
    }
    return buffer;
}

bool screen_finished(const ConnectionScreen& s) { return s.connected && !s.success_animation; }

// A server touches no history and reports success.
bool finish_connection_screen(ConnectionScreen& s, const char* history_path) {
    if (s.is_server) return true;
    return save_address_history(s.history, text(s.address_line), history_path);
}
