// The message protocol: one short text line per action, built by the
// send_ functions and applied on the peer by the dispatcher.
//
// Shared deterministic core: every field of a received line is checked
// before any state is touched; a line that fails is dropped with one
// warning and changes nothing.
#pragma once

#include "rules/game_state.h"

constexpr int MESSAGE_BUFFER_SIZE = 2560;
// No line we send is longer than this (peers may read only this much).
constexpr int MAX_SENT_LINE = 100;
constexpr int SWAP_MARKER = -100;

// The one scratch buffer of the protocol: every builder formats into it and
// the dispatcher receives into it. An action run by the dispatcher may build
// a message of its own into it (choose_first_player sends "G"), so the
// dispatcher reads every field before the action runs.
extern char message_buffer[MESSAGE_BUFFER_SIZE];

// Builders: each formats its line into message_buffer and sends it through
// the active instance's sink; true when sent, false without a connection.
// None of them changes the game.
bool send_choose_target(int attacker, int defender);
bool send_choose_card(int card);
bool send_fight_without_cards();
bool send_ability_move(int piece, int region, int slot);
// "G" with the active instance's remote_side and g's game_seed.
bool send_new_game(const GameState& g);
bool send_substitute_defender();
bool send_intercept_jump();
bool send_move_piece(int piece, int region, int slot);
bool send_choose_first_player(int token);
bool send_declare_ready(int button);
bool send_play_special_card(int card);
bool send_undo_accept();
bool send_concede();
bool send_swap_pieces(int a, int b);
bool send_deploy_piece(int piece, int region, int slot);
bool send_cycle_region(int region);
bool send_acknowledge();
bool send_decline_intercept();
bool send_apply_region_card(int region);
bool send_undo_request();
bool send_status_request();
bool send_score_request();
// Longer texts go out as several chat lines of at most MAX_SENT_LINE
// characters each (an empty text as one empty chat line). A carriage
// return or line feed in the text is sent as a blank, so typed text can
// never end a line early and be read as a message of its own. True when
// every line was sent.
bool send_chat(const char* text);

enum class MessageResult {
    Applied,    // the receiver's steps ran
    Ignored,    // a valid message that is stale in the present state: dropped with a warning
    Malformed,  // missing, extra or out-of-range fields: dropped with a warning
    Unknown,    // unknown letter: "WARNING!!! Unandled message" printed
    Illegal,    // a rule action the peer could not have sent in the present state: dropped with a warning
    NoLine,     // nothing was received
    Extension,  // a line of the protocol's extensions, handled by net/session_check.h
};

// Game messages are the letters of rule actions: A C E G H K M P R S V W X
// c k s. The requests u and U, the status and score requests ? and $, and
// chat ! are not game messages. A game message of the peer does not end
// this instance's own undo request: the peer may have sent it before the
// request arrived, and then shows the offer after it; its "U" is applied
// after that action on both screens alike.
bool is_game_message(char letter);

// Applies one received line (without its line end) to the active instance.
// Besides the field checks, these received messages are dropped as stale:
//  - "c" outside the result phase, or a second "c" for the same result;
//  - "C" outside the card choice and the defender's option;
//  - any game message but "c" (and "V" too) in the result shown after a
//    game over;
//  - "U" while this instance has no undo request pending;
//  - "u" on the server while its own request is pending (the server's
//    request wins; the client shows the server's offer and drops its own);
//  - "M", "E", "A" and a "W" swap naming a piece that is off the board.
// and a rule action that the peer could not have sent in the present state
// (net/peer_checks.h) is dropped as illegal.
MessageResult apply_peer_message(GameState& g, const char* line);
// Reads at most one line through the active instance's receiver and applies
// it (one message per idle pass); what became of it.
MessageResult handle_peer_message(GameState& g);
