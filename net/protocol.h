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

extern char message_buffer[MESSAGE_BUFFER_SIZE];

bool send_choose_target(int attacker, int defender);
bool send_choose_card(int card);
bool send_fight_without_cards();
bool send_ability_move(int piece, int region, int slot);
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
// Longer texts go out as several chat lines.
bool send_chat(const char* text);

enum class MessageResult {
    Applied,    // the receiver's steps ran
    Ignored,    // a valid message that is stale in the present phase
    Malformed,  // missing, extra or out-of-range fields: dropped with a warning
    Unknown,    // unknown letter: "WARNING!!! Unandled message" printed
};

// Applies one received line (without its line end) to the active instance.
MessageResult apply_peer_message(GameState& g, const char* line);
// Reads at most one line through the active instance's receiver and applies it.
void handle_peer_message(GameState& g);
