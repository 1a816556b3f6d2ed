// Two instances of one game in one process, joined by in-memory lines.
//
// Each instance has its own game, snapshots, log and random sequence; a
// line one of them sends is queued for the other and applied by the real
// dispatcher when the test delivers it. Clicks go through the real click
// handler with ClickTarget picks, so everything a player can do is played
// through the same code and the same messages as over the network.
//
// While the harness lives, traces are off and the clock is a fake one that
// only advance_clock moves (the undo hold reads it).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/click_handler.h"
#include "app/instance.h"

// One input of a player: a click on an object (or on nothing) with a mouse
// button, or a line typed into the chat line and sent with Return.
struct Click {
    enum Target { PIECE, REGION, CARD, BUTTON, NOTHING, LINE };
    Target target = NOTHING;
    int index = -1;
    int half = 0;              // REGION: the half under the mouse (the slot)
    int mouse = MOUSE_LEFT;
    std::string text;          // LINE: the typed text

    static Click piece(int p) { return make(PIECE, p); }
    static Click region(int r, int half = 0) {
        Click c = make(REGION, r);
        c.half = half;
        return c;
    }
    static Click card(int k) { return make(CARD, k); }
    static Click button(int b) { return make(BUTTON, b); }
    static Click nothing() { return make(NOTHING, -1); }
    static Click line(const std::string& text) {
        Click c = make(LINE, -1);
        c.text = text;
        return c;
    }
    Click with_mouse(int button) const {
        Click c = *this;
        c.mouse = button;
        return c;
    }

private:
    static Click make(Target t, int index) {
        Click c;
        c.target = t;
        c.index = index;
        return c;
    }
};

// "piece 12", "region 3 1", "region 3 0 mouse 2", "nothing", "type concede".
std::string describe(const Click& click);
// The inverse of describe; false when the text is none of its forms.
bool parse_click(const std::string& text, Click& click);

class TwoInstances {
public:
    // data_path: a drav.dat; empty = the shipped assets/drav.dat.
    explicit TwoInstances(const std::string& data_path = "");
    ~TwoInstances();
    TwoInstances(const TwoInstances&) = delete;
    TwoInstances& operator=(const TwoInstances&) = delete;

    Instance& server() { return *server_; }
    Instance& client() { return *client_; }
    Instance& other(const Instance& inst) { return &inst == server_.get() ? *client_ : *server_; }
    // The instance playing side s (valid once the sides are decided).
    Instance& side(int s);

    // Start-up after the connection: game objects laid out, first-player choice.
    void start();

    // One input of the instance's player, through the click handler or
    // the keyboard. Nothing is delivered.
    void play(Instance& who, const Click& click);
    void click(Instance& who, const Picks& picks, int button = MOUSE_LEFT);
    void click_piece(Instance& who, int piece);
    void click_region(Instance& who, int region, int half = 0);
    void click_card(Instance& who, int card);
    void click_button(Instance& who, int button);
    void click_nothing(Instance& who);
    // A line typed into the chat line and Return pressed.
    void type_line(Instance& who, const std::string& text);

    // The lines the click would send, found by playing it on a scratch
    // copy of the instance; nothing of the real instances changes.
    std::vector<std::string> lines_of(Instance& who, const Click& click);
    // Many trials on one instance: the scratch copy is made once and made
    // again only after a trial that changed it (one that sent a line or
    // moved the selection; every rule action sends a line). Valid until
    // the instance changes.
    void begin_trials(Instance& who);
    std::vector<std::string> trial(const Click& click);
    // The lines the click would send with piece picked up first (as by an
    // earlier click on it); empty when piece cannot be picked up.
    std::vector<std::string> trial_after_selecting(int piece, const Click& click);
    // Every click on a distinct object (and on nothing) that a player
    // could make: pieces, regions by half, cards, buttons.
    static std::vector<Click> all_clicks();
    // Redraws the last of those trial clicks asked for.
    int trial_redraws() const { return trial_redraws_; }

    // Lines queued for the instance and not yet applied.
    size_t pending(const Instance& to) const;
    const std::deque<std::string>& queue(const Instance& to) const;
    // Applies the next queued line of the instance; false when none.
    bool deliver_one(Instance& to);
    // Applies the next queued line with another receiver (for instance the
    // steps of a receiver without a mend); false when none.
    bool deliver_one_with(Instance& to, const std::function<void(GameState&, const std::string&)>& receiver);
    // Delivers until both queues are empty (each side's lines in order).
    // With check_lockstep, the two instances are compared whenever both
    // queues are empty, and a difference is a test failure.
    void deliver_all();
    bool check_lockstep = true;
    // When set, deliver_one applies each line through it (the receiver
    // active) instead of the dispatcher alone, so a test can watch every
    // delivery of a whole game.
    std::function<void(Instance& to, const std::string& line)> receive;

    // Empty when both instances agree on every game-deciding field.
    std::string difference() const;

    // Every line sent, in sending order, prefixed "S " (server) or "C ".
    const std::vector<std::string>& transcript() const { return transcript_; }
    // Standard plays: both choose tokens (server_token for the server,
    // client_token for the client), and everything is delivered.
    void choose_tokens(int server_token, int client_token);
    // Deploys the side's remaining pieces into its zone in index order and
    // presses its ready button (lines delivered after each click).
    void deploy_and_ready(int side);
    // The mover's first piece that can move (by trial clicks), into the
    // first region it may enter; false when it has no move.
    bool first_move(Instance& mover, int& piece, int& region);
    // Up to `moves` such moves, each by the side to move, every line
    // delivered. Returns the moves made.
    int play_first_moves(int moves);

    // Both games changed alike, each with its own instance active.
    void both(const std::function<void(GameState&, Instance&)>& change);
    // Play from a position built directly instead of played to: the server
    // plays server_side; both boards are emptied (clear_position), build
    // runs on both, and side_to_move starts its turn as after an end of
    // turn (its undo snapshot taken, the other's invalid). Queues and
    // transcript are emptied.
    void start_position(int server_side, const std::function<void(GameState&)>& build, int side_to_move = 0);

    // Moves the fake clock on (milliseconds).
    void advance_clock(int ms);
    int32_t clock_ms() const { return clock_ms_; }

    int exit_status(const Instance& inst) const;  // -1 while running

private:
    void wire(Instance& from, std::deque<std::string>& to_queue, const char* tag);
    void copy_into_scratch(const Instance& from);
    void restore_scratch_if_changed(const std::vector<std::string>& lines);
    // Plays the click on the scratch instance as it stands.
    std::vector<std::string> lines_on_scratch(const Click& click);

    std::unique_ptr<Instance> server_;
    std::unique_ptr<Instance> client_;
    std::unique_ptr<Instance> scratch_;
    const Instance* trial_source_ = nullptr;
    std::vector<std::string> scratch_lines_;
    int trial_redraws_ = 0;
    std::deque<std::string> to_server_;
    std::deque<std::string> to_client_;
    std::vector<std::string> transcript_;
    std::string last_delivered_;
    int server_exit_ = -1;
    int client_exit_ = -1;
    int32_t clock_ms_ = 100000;
    bool traces_were_on_;
};

// Empty when every piece on the instance's screen shows its front exactly
// when the record says its player sees it; else which pieces do not.
std::string faces_unlike_facts(const Instance& inst);

// Path of a file in the source tree.
std::string source_path(const std::string& relative);
