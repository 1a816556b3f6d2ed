// The per-instance record: everything one running game instance owns.
//
// The program has exactly one instance; tests and tools hold two (or more)
// and switch the active one before acting for it, so two instances can
// play against each other in one process through the real message lines.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "app/message_log.h"
#include "app/peer_session.h"
#include "app/random.h"
#include "rules/game_events.h"
#include "rules/game_state.h"
#include "rules/scene_reports.h"

struct Scene;
struct SceneKeeper;

struct Instance {
    GameState game;              // the live game record
    GameState snapshots[2];      // undo snapshots, one per side
    // What this screen shows (scene/scene_state.h): the live scene and the
    // scene of each undo snapshot. Held apart so that the rules, which
    // include this header, see no scene type.
    std::unique_ptr<SceneKeeper> scenes;
    MessageLog log;              // on-screen log with its chat line
    int local_side = 0;          // side played here
    int remote_side = 1;         // side played by the peer; always 1 - local_side
    int selected_piece = -1;     // piece picked up with the mouse, -1 none
    bool is_server = false;      // this instance starts each new game
    // This instance's own random sequence (app/random.h) and the seed it
    // drew from it at start-up for the games it starts as the server.
    RandomState own_rng{1};
    int own_seed = 0;
    int draw_order[PIECE_COUNT]; // piece draw order, kept and re-sorted between frames
    GameEvents events;           // what the rules reported and the log has not told yet
    // The peer's last move or deployment as this screen marks it: the
    // piece, where it stood (-1 off the board) and where it went; piece -1
    // when nothing is marked. Set when the peer's action arrives, cleared
    // by the local player's next action.
    int peer_moved_piece = -1;
    int peer_moved_from = -1;
    int peer_moved_to = -1;

    // Own undo request sent and not yet answered, nor withdrawn by an own
    // game action: an answer "U" is applied. Within its hold the request
    // is open (undo_request_open, app/click_handler.h): the requester's
    // game input waits for the answer; after it, the request has lapsed.
    bool undo_request_pending = false;
    int32_t undo_request_ms = 0;
    // The peer's undo request is shown here to be answered in words (both
    // announced "undo", net/undo_answer.h): it stays until this player
    // accepts it or plays on, or the peer withdraws it. Always false with
    // a peer of the game's protocol alone, whose offers lapse by the clock.
    bool undo_offer_pending = false;

    // Outgoing message sink: one line without its line end; false when
    // there is no connection.
    std::function<bool(const char*)> send_line;
    // Incoming lines: fills buffer with one line (without its end) and
    // returns true, or returns false when none is pending.
    std::function<bool(char* buffer, int size)> receive_line;
    // Shows what the rule actions report (scene/show_reports.h); empty for
    // an instance that shows nothing.
    std::function<void(const SceneReport&)> show_report;
    // Asks for one frame.
    std::function<void()> request_redraw;
    // Shows mouse cursor 0-3.
    std::function<void(int)> set_cursor;
    // Console and key actions that reach the window or end the program.
    std::function<void()> toggle_fullscreen;
    std::function<void(int)> exit_program;

    int redraw_requests = 0;     // counted by request_redraw()
    int lines_sent = 0;          // counted by send_line()
    PeerSession session;         // the session with the peer beyond the game (net/session_check.h)

    Instance();
    ~Instance();
    // A whole copy with scenes of its own; a copy of an instance that
    // shows what the rules report shows it in its own scene.
    Instance(const Instance& other);
    Instance& operator=(const Instance&) = delete;

    Scene& scene();
    const Scene& scene() const;
};

// The active instance.
Instance& instance();
void set_active_instance(Instance* inst);

// Makes an instance active for a scope.
class ActiveInstance {
public:
    explicit ActiveInstance(Instance& inst);
    ~ActiveInstance();
    ActiveInstance(const ActiveInstance&) = delete;
    ActiveInstance& operator=(const ActiveInstance&) = delete;
private:
    Instance* previous_;
};

// Copies into `to` everything of `from` that decides what a click does and
// sends: the game, the sides, the held piece, the role, the random state,
// the undo request and offer, whether undo offers are answered in words
// (the peer's "undo" feature alone: a scratch instance sends no digests)
// and, of the snapshots, only whether each may be
// restored; and the live scene, which the click handler reads (the undo
// offer shown, the stack fanned out). The log, the hooks and the counters stay `to`'s own, so a
// scratch instance can try a click without touching the real one.
void copy_click_state(Instance& to, const Instance& from);

// The one way to ask for a frame.
void request_redraw();
// A system line in the instance's log, and a frame of that instance to show it.
void tell_player(Instance& inst, const char* text);
// Sends one line through the active instance's sink.
bool send_line(const char* line);
