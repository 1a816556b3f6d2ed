// The connection screen without its window: the address line and its
// keys, the history of addresses, the role switches, the idle step that
// polls the connection, and the values each frame is drawn from.
//
// Core: the sockets are reached through ScreenHooks, the clock through
// game_clock, exit and full screen through the active instance's hooks, so
// tests drive the whole screen with a fake clock and fake connections.
#pragma once

#include <cstdint>
#include <functional>

#include "app/input_line.h"
#include "net/address_history.h"

// The address line holds at most this many characters.
constexpr int ADDRESS_LIMIT = 255;
constexpr int KEY_F = 102;  // SDL key symbol of the F key

struct ConnectionScreen {
    InputLine address_line;
    AddressHistory history;
    int history_index;       // entry shown; history.count stands for the typed line
    bool history_shown;      // the line holds an unedited history entry
    char saved_address[1024];  // the typed text, kept while browsing
    char screen_error[1024];   // when not empty it replaces the hint line
    bool connect_pending;    // Return pressed on an address; waits for the emblem
    bool connect_requested;  // the next idle pass makes the attempt
    bool connected;
    bool success_animation;  // the one-second animation after connecting
    float emblem_target;     // 0: server / connecting emblem, 1: client emblem
    float emblem_value;      // emblem shown now; reaches the target in 100 ms
    uint32_t switch_time;    // clock ms of the last emblem change
    uint32_t success_time;   // clock ms of the connection
    uint32_t dots_tick;      // clock ms / 400 when the waiting line last moved
    bool is_server;          // the role, which this screen may change
};

// What the screen asks of the connection.
struct ScreenHooks {
    std::function<bool()> listen;                // become a listening server
    std::function<bool()> accept;                // poll for a client, never waiting
    std::function<void()> close_server;          // stop listening
    std::function<bool(const char*)> connect;    // one attempt as client
    std::function<const char*()> failure_text;   // why the last attempt failed
};

// Start of the screen: history loaded from history_path, the role taken,
// listening started as server (its result is not looked at: a failed
// server waits all the same until a key turns it into a client). As
// client, server_name (from the command line; may be empty) is typed into
// the address line.
void open_connection_screen(ConnectionScreen& s, const ScreenHooks& hooks, bool is_server,
                            const char* server_name, const char* history_path);

// A key press (SDL key symbol, its Unicode value, the modifier state).
// True when it asks for a redraw.
bool screen_key(ConnectionScreen& s, const ScreenHooks& hooks, int sym, int unicode, int mod);
// A mouse button press; true when it asks for a redraw.
bool screen_mouse(ConnectionScreen& s, int button);
// One pass with no event pending: true when it asks for a redraw.
bool screen_idle(ConnectionScreen& s, const ScreenHooks& hooks);

// The success animation's values for one frame (defaults when it is not
// running: k 1, e 0, g 1, r 0).
struct SuccessPose {
    double k;  // moves the emblem and the texts toward the middle
    double e;  // grows the emblem toward the window's size
    double g;  // grey level of the background and the emblem
    double r;  // turn of the emblem, degrees
};
// Per frame: refreshes the clock, moves the emblem toward its target, ends
// the success animation after one second, and turns a pending connection
// into a requested one once the emblem has arrived.
SuccessPose screen_frame(ConnectionScreen& s);

// The line under the emblem: the error when there is one (is_error set),
// else the hint or waiting line of the present state.
const char* screen_message(const ConnectionScreen& s, char* buffer, int size, bool* is_error);

// True once the screen is done (connected and the animation over).
bool screen_finished(const ConnectionScreen& s);
// End of the screen: as client, the address just used is saved first in
// the history file. False when the history could not be written.
bool finish_connection_screen(ConnectionScreen& s, const char* history_path);

// Fills a text from the data file that holds one "%s": the first "%s" takes
// value, "%%" is a percent sign, anything else is copied as it stands (the
// format is data and never reaches printf).
void fill_text_format(const char* format, const char* value, char* out, int size);
