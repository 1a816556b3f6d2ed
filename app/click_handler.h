// The local player's mouse actions.
//
// Picking (what lies under the mouse) is kept apart from acting on it: the
// window passes ScreenPicks built from the pixels of a click; tests and the
// computer player pass a ClickTarget naming the object they click. The
// handler asks the picks lazily, block by block, so every block sees the
// game as the earlier blocks of the same click left it.
#pragma once

#include "rules/game_state.h"
#include "scene/scene_state.h"

struct Instance;

class Picks {
public:
    virtual ~Picks() = default;
    virtual int piece() const = 0;         // any piece, -1 none
    virtual int board_piece() const = 0;   // a piece standing on the board
    virtual int button() const = 0;        // 0-5
    virtual int combat_card() const = 0;   // a fight card (number 0-8)
    virtual int special_card() const = 0;  // a special card (number 9-10)
    virtual int region(int* half) const = 0;
};

// Picks from window pixels and the last frame's screen rectangles.
class ScreenPicks : public Picks {
public:
    ScreenPicks(const GameState& g, int x, int y) : g_(g), x_(x), y_(y) {}
    int piece() const override;
    int board_piece() const override;
    int button() const override;
    int combat_card() const override;
    int special_card() const override;
    int region(int* half) const override;
private:
    const GameState& g_;
    int x_, y_;
};

// A click described by the object clicked. A piece click also lies over
// the piece's region (as on the screen); board_piece() looks at the piece's
// place at the moment it is asked.
class ClickTarget : public Picks {
public:
    static ClickTarget nothing(const GameState& g);
    static ClickTarget on_piece(const GameState& g, int piece);
    static ClickTarget on_region(const GameState& g, int region, int half);
    static ClickTarget on_card(const GameState& g, int card);
    static ClickTarget on_button(const GameState& g, int button);
    int piece() const override;
    int board_piece() const override;
    int button() const override;
    int combat_card() const override;
    int special_card() const override;
    int region(int* half) const override;

    int piece_ = -1;
    int button_ = -1;
    int card_ = -1;
    int region_ = -1;
    int half_ = 0;
private:
    explicit ClickTarget(const GameState& g) : g_(&g) {}
    const GameState* g_;
};

// An undo request holds the requester's game input until the answer
// comes, for UNDO_HOLD_MS at most (console and chat stay free). The peer
// may accept the offer for UNDO_OFFER_MS after it arrived, so that an
// answer sent in time arrives while the requester is still held: a player
// who acted meanwhile would be taken back on one screen only. The
// difference leaves time for the request's and the answer's way. Between
// two peers that both announced "undo" neither clock applies: the answer
// comes in words (net/undo_answer.h).
constexpr int32_t UNDO_HOLD_MS = 6000;
constexpr int32_t UNDO_OFFER_MS = 4500;

// The own undo request is open: sent, not answered, and its hold not over.
// A request not answered within its hold has lapsed on both screens (the
// peer's offer lapsed before): the player's game input is free, it may ask
// anew, and a request of the peer is shown (the server no longer drops
// it as crossing its own). An answer that comes later all the same is
// still applied while the player has not acted since
// (Instance::undo_request_pending): the peer took back when it answered.
// Answered in words, a request is open until the peer's word arrives.
bool undo_request_open(const Instance& inst);

// The peer's undo request has arrived: button 5 is shown (show_undo_offer).
// With the game's protocol alone it fades out again when the offer lapses;
// answered in words it stays until the offer is over (close_undo_offer).
void open_undo_offer(Instance& inst);

enum MouseButton : int {
    MOUSE_LEFT = 1,
    MOUSE_MIDDLE = 2,
    MOUSE_RIGHT = 3,
    MOUSE_WHEEL_UP = 4,
    MOUSE_WHEEL_DOWN = 5,
};
constexpr int EVENT_MOUSE_BUTTON_DOWN = 5;

// The window's entry: x, y are window pixels from the top left.
void on_mouse_button(int button, int event_type, int x, int y);
// Acts on one button-down of the local player on the active instance.
void handle_click(GameState& g, int button, const Picks& picks);
