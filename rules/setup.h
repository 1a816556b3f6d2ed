// Game set-up: first-player choice, new game, deployment and the start of
// play.
//
// Shared deterministic core.
#pragma once

#include "rules/game_state.h"

void prepare_game_state(GameState& g);
void init_game_objects(GameState& g);
void begin_first_player_choice(GameState& g);
// who = 1: the local player chose; who = 0: the peer's "P" arrived.
// True when the tokens made this instance, the server, seed and start a
// new game: the caller then tells the peer (the "G" line), since no rule
// action sends anything.
bool choose_first_player(GameState& g, int who, int token);
// The server seeds and starts a new game (true: the caller announces it);
// the client waits for the server's announcement.
bool new_game_or_stop(GameState& g);
void start_new_game(GameState& g);
void reseed_game_rng(GameState& g, int draws);
// The sides of the game about to start, by the side played here: the
// instance's own and the record's (the side the server plays).
void set_sides(GameState& g, int local_side);
// The client's receipt of "G side seed".
void receive_new_game(GameState& g, int side, int seed);
// Places a piece in its zone; once only the home region is left to fill
// (at most two there), the side's remaining pieces go home by themselves in
// an order drawn from the reseeded shared sequence.
void deploy_piece(GameState& g, int piece, int region, int slot);
void swap_pieces(GameState& g, int a, int b);
void update_ready_button(GameState& g, int side);
void declare_ready(GameState& g, int button);
void begin_play(GameState& g);

