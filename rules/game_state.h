// The whole game as one plain record.
//
// Shared deterministic core: both instances run the same actions on their
// own GameState; it holds plain integers only, nothing in it may point into
// itself (references are indices, -1 = none), so snapshots are whole
// by-value copies and two records compare byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>


constexpr int PIECE_COUNT = 18;
constexpr int REGION_COUNT = 16;
constexpr int CARD_COUNT = 22;
constexpr int BUTTON_COUNT = 6;
constexpr int SIDE_PIECES = 9;
constexpr int SIDE_CARDS = 11;
constexpr int MAX_OCCUPANTS = 5;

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

// The identity every piece and card carries: its position in its own
// array, the side it belongs to (never changes) and its strength or bonus
// (read from the data file).
struct Piece {
    int32_t index;
    int32_t side;
    int32_t value;     // strength
    int32_t place;     // region the piece stands in, -1 off the board
    int32_t opponent;  // enemy piece engaged in a fight, -1 none
};

struct Region {
    int32_t index;
    int32_t beside_a, beside_b;           // same row neighbours, -1 none
    int32_t up_a, up_b, up_c;             // toward higher numbers (side 1 travels)
    int32_t down_a, down_b;               // toward lower numbers (side 0 travels)
    int32_t count;                        // pieces standing here, 0..5
    int32_t capacity;                     // 4, 2 or 1
    // The first count entries, in screen order; the rest are -1.
    int32_t occupants[MAX_OCCUPANTS];
    uint8_t lower_half;                   // rows 0-3
};

struct Card {
    int32_t index;
    int32_t side;
    int32_t value;                        // bonus
    uint8_t used;                         // spent
};

// What decides the game, and nothing else: the per-screen picture (poses,
// faces, the mouse, the panel buttons) is the scene's (scene/scene_state.h),
// the words are the data file's. Two instances of one game hold the same
// record byte for byte; nothing in it is seen from one instance (the
// tokens and the tally are kept by role, the server's and the client's).
//
// It has three parts, in this order. The board and the turn and fight are
// laid out afresh for each game: once a game is over they decide nothing
// (they stay as the finished game left them, for its picture, until the
// next game lays the board out; an action of the peer that crossed a
// concession is applied on one screen only). The session part decides at
// every point. A field goes into the part whose life it shares; see
// SESSION_PART_OFFSET.
struct GameState {
    // --- The board.
    Piece pieces[PIECE_COUNT];
    Region regions[REGION_COUNT];
    int32_t to_deploy[2];    // pieces each side still has to place
    // Who sees each piece's front: bit s set while side s does. Its owner
    // always does; the opponent while the rules show the piece (a fight,
    // the scout card, a piece recalled, the end of a game) until they hide
    // it again. Each screen turns the pieces as these facts say.
    uint8_t shown[PIECE_COUNT];

    // --- The turn and the fight (cleared when a new game is set up).
    Card cards[CARD_COUNT];
    int32_t current_side;    // whose turn it is
    uint8_t region_card_pending;  // side 1's card 20 grants another move
    uint8_t card_returned;   // card 8 or 19 put aside: choose among spent cards
    uint8_t retreat_allowed[2];  // phase 4: side may still make its card move
    int32_t side_choice[2];  // the fight card chosen by each side, -1 none
    int32_t intercept_piece; // piece that jumped 4 -> 11 past the guard, -1 none
    uint8_t first_fight;     // set at each end of turn (piece 7's first strike)
    uint8_t substituted;     // piece 10 defends in piece 9's place
    uint8_t undo_valid;      // as a snapshot: may be restored
    int32_t fighter_side1;   // side 1's piece in the fight
    int32_t fighter_side0;   // side 0's piece in the fight
    int32_t attacker;        // the piece that moved into the fight
    int32_t defender;        // the attacker's opponent
    int32_t battle_region;   // the attacker's region when the fight started
    int32_t kept_card[2];    // card 8 / 19 put aside in this fight, -1 none

    // --- The session (decides at every point of the game).
    int32_t phase;           // Phase
    int32_t after_ack;       // AfterAck: what both acknowledgements lead to
    uint8_t side_done[2];    // ready (phase 9) / acknowledged (phase 3)
    uint8_t conceded;        // the game just ended by a concession
    int32_t tokens[2];       // first-player token by role: [0] the server's, [1] the client's; -1 none
    int32_t server_side;     // the side the server plays
    int32_t game_seed;       // seed of the shared random sequence, 0..1023 (0 before the first game)
    uint32_t random_state;   // the shared random sequence (app/random.h)
    // The tally by role: the server's wins and losses by the side it
    // played (the client's are the mirror: its win as side s is the
    // server's loss as side 1 - s).
    int32_t server_wins[2];
    int32_t server_losses[2];
    // The game just ended (read only in the result after a game over): the
    // side it was counted for, -1 for neither.
    int32_t winner;
};

static_assert(std::is_trivially_copyable_v<GameState>,
              "snapshots copy the game state byte for byte");
static_assert(sizeof(GameState) <= 4096, "the record stays small: snapshots copy it whole");
// Where the session part begins: before a game is set up and after it is
// over, only the record from here on decides.
constexpr size_t SESSION_PART_OFFSET = offsetof(GameState, phase);

// The role of an instance in the record's by-role fields.
enum Role : int { ROLE_SERVER = 0, ROLE_CLIENT = 1 };
inline int role_of(bool is_server) { return is_server ? ROLE_SERVER : ROLE_CLIENT; }
// The tally as the player of the given role counts it: games won and lost
// playing side.
inline int tally_wins(const GameState& g, bool is_server, int side) {
    return is_server ? g.server_wins[side] : g.server_losses[1 - side];
}
inline int tally_losses(const GameState& g, bool is_server, int side) {
    return is_server ? g.server_losses[side] : g.server_wins[1 - side];
}
// Games won by side in the session, whoever played it.
inline int games_won_by_side(const GameState& g, int side) {
    return g.server_wins[side] + g.server_losses[1 - side];
}
// Counts a game for the player of the given role, who played side.
void count_result(GameState& g, bool is_server, int side, bool won, int how_many);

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

// An empty record: every piece and card knows its index and side, no
// piece stands anywhere, no fight is under way.
void init_object_defaults(GameState& g);

// Whether the local player may act now (the phase table); it drives the
// cursor and the status text, so it says "wait" wherever the click handler
// refuses the local player's game clicks.
bool local_may_act(const GameState& g);
bool game_in_progress(const GameState& g);
// Tells the scene that who may act may have changed (its cursor, the
// peer's undo offer).
void refresh_turn_cursor(const GameState& g);
