// The whole game as one plain record.
//
// Shared deterministic core: both instances run the same actions on their
// own GameState; nothing in it may point into itself (references are
// indices, -1 = none), so snapshots are whole by-value copies.
#pragma once

#include <cstdint>
#include <type_traits>

#include "scene/scene_object.h"

constexpr int PIECE_COUNT = 18;
constexpr int REGION_COUNT = 16;
constexpr int CARD_COUNT = 22;
constexpr int BUTTON_COUNT = 6;
constexpr int SIDE_PIECES = 9;
constexpr int SIDE_CARDS = 11;
constexpr int MAX_OCCUPANTS = 5;
constexpr int LIFT_Z = -70;

// Buttons by index.
enum ButtonIndex : int {
    BUTTON_TOKEN_SECOND = 0,  // first-player token: move second
    BUTTON_TOKEN_FIRST = 1,   // first-player token: move first
    BUTTON_TOKEN_CHANCE = 2,  // first-player token: let chance decide
    BUTTON_READY_SIDE0 = 3,
    BUTTON_READY_SIDE1 = 4,
    BUTTON_UNDO_ACCEPT = 5,
};
constexpr int TOKEN_COUNT = 3;  // buttons 0-2

enum Phase : int {
    PHASE_TURN = 0,
    PHASE_CHOOSE_TARGET = 1,
    PHASE_CHOOSE_CARDS = 2,
    PHASE_RESULT = 3,
    PHASE_CARD_MOVE = 4,
    PHASE_INTERCEPTION = 5,
    PHASE_DEFENDER_OPTION = 6,
    PHASE_RECALL = 7,
    PHASE_SCOUT = 8,
    PHASE_DEPLOYMENT = 9,
    PHASE_FIRST_PLAYER = 10,
    PHASE_WAITING = 11,
};

// after_ack values.
enum AfterAck : int {
    AFTER_ACK_FINISH_FIGHT = 0,
    AFTER_ACK_TO_SIDE0 = 1,
    AFTER_ACK_NEW_CHOICE = 2,
};

struct Piece : GameObject {
    int32_t place;     // region the piece stands in, -1 off the board
    int32_t opponent;  // enemy piece engaged in a fight, -1 none
};

// Roster entries are copies of pieces.
using RosterEntry = Piece;

struct Region : GameObject {
    int32_t beside_a, beside_b;           // same row neighbours, -1 none
    int32_t up_a, up_b, up_c;             // toward higher numbers (side 1 travels)
    int32_t down_a, down_b;               // toward lower numbers (side 0 travels)
    int32_t count;                        // pieces standing here, 0..5
    int32_t capacity;                     // 4, 2 or 1
    int32_t occupants[MAX_OCCUPANTS];     // first count entries valid, screen order
    uint8_t lower_half;                   // rows 0-3
    uint8_t opened;                       // stack fanned out for inspection this turn
};

struct Card : GameObject {
    uint8_t used;                         // spent
    double played_x, played_y;            // where the card is shown when played
    double home_x, home_y;                // rest place in the owner's hand
};

struct Button : GameObject {
    uint8_t dimmed;          // shown dimmed (not pressed)
    uint8_t panel_on_hover;  // the information panel may be shown for it
};

struct GameState {
    Piece pieces[PIECE_COUNT];
    Region regions[REGION_COUNT];
    Card cards[CARD_COUNT];
    RosterEntry roster[PIECE_COUNT];
    Button buttons[BUTTON_COUNT];
    Card card_back;          // face-down stand-in for the opponent's fight card
    GameObject flash;        // full-view flash after an undo (brightness only)
    int32_t hover_index;     // object under the mouse, -1 none
    int32_t hover_kind;      // 0 piece, 1 region, 2 card, 3 button, -1 none
    int32_t current_side;    // whose turn it is
    int32_t phase;           // Phase
    int32_t after_ack;       // AfterAck: what both acknowledgements lead to
    uint8_t region_card_pending;  // side 1's card 20 grants another move
    uint8_t card_returned;   // card 8 or 19 put aside: choose among spent cards
    uint8_t side_done[2];    // ready (phase 9) / acknowledged (phase 3)
    int32_t side_choice[2];  // phase 10: [0] remote token, [1] local token; fights: card per side
    uint8_t retreat_allowed[2];  // phase 4: side may still make its card move
    int32_t intercept_piece; // piece that jumped 4 -> 11 past the guard, -1 none
    uint8_t first_fight;     // set at each end of turn (piece 7's first strike)
    uint8_t substituted;     // piece 10 defends in piece 9's place
    int32_t fighter_side1;   // side 1's piece in the fight
    int32_t fighter_side0;   // side 0's piece in the fight
    int32_t attacker;        // the piece that moved into the fight
    int32_t defender;        // the attacker's opponent
    int32_t battle_region;   // the attacker's region when the fight started
    int32_t game_seed;       // seed of the shared random sequence, 0..1023
    int32_t to_deploy[2];    // pieces each side still has to place
    int32_t kept_card[2];    // card 8 / 19 put aside in this fight, -1 none
    uint8_t card_back_shown; // card_back stands in for the opponent's card
    uint8_t undo_valid;      // as a snapshot: may be restored
    int32_t wins[2];         // local player's wins playing side 0 / side 1
    int32_t losses[2];       // local player's losses playing side 0 / side 1
    // The game just ended (read only in the result after a game over): the
    // side it was counted for, -1 for neither; whether by a concession.
    int32_t winner;
    uint8_t conceded;
    // When the peer's undo offer (button 5) was shown on this screen, by
    // its clock; the offer may be accepted for UNDO_OFFER_MS only
    // (app/click_handler.h). A picture, as the button is: never compared.
    int32_t undo_offer_ms;
    // Who sees each piece's front: bit s set while side s does. Its owner
    // always does; the opponent while the rules show the piece (a fight,
    // the scout card, a piece recalled, the end of a game) until they hide
    // it again. Each screen turns the pieces as these facts say.
    uint8_t shown[PIECE_COUNT];
};

static_assert(std::is_trivially_copyable_v<GameState>,
              "snapshots copy the game state byte for byte");

// Card number within its side (0-8 fight cards, 9-10 special cards).
inline int card_number(int card) { return card % SIDE_CARDS; }
inline int piece_side(int piece) { return piece < SIDE_PIECES ? 0 : 1; }

inline bool piece_shown_to(const GameState& g, int piece, int side) {
    return (g.shown[piece] >> side & 1) != 0;
}
// The piece's front shown to its opponent, or hidden from it again.
void show_to_opponent(GameState& g, int piece);
void hide_from_opponent(GameState& g, int piece);
// Every piece shown to both sides, or to its owner only.
void show_all_pieces(GameState& g);
void hide_all_pieces(GameState& g);

// Fills a state with the visual defaults of every object kind, as the
// process-wide records are before start-up.
void init_object_defaults(GameState& g);

// Whether the local player may act now (the phase table); it drives the
// cursor and the status text, so it says "wait" wherever the click handler
// refuses the local player's game clicks.
bool local_may_act(const GameState& g);
bool game_in_progress(const GameState& g);
void refresh_turn_cursor(GameState& g);
void set_turn_cursor(bool may_act, bool result_shown);
// Selects cursor 0-3 through the instance's cursor hook; other kinds change nothing.
void set_cursor_shape(int kind);
