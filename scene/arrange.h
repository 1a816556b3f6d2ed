// Arrangement and movement animations: turns the rules' decisions into
// keyframes, and keeps the occupant lists, place, opponent and used.
//
// Shared deterministic core for the list changes; the poses are pictures
// and may differ between the two instances (they look at local_side).
#pragma once

#include "rules/game_state.h"

void arrange_region(GameState& g, int region, bool animate);
void gather_region(GameState& g, int region, double d);
void cycle_region(GameState& g, int region);
void reveal_region(GameState& g, int region, int side);
void conceal_piece(GameState& g, int piece);
void reveal_enemy_piece(GameState& g, int piece, bool quick);
void raise_piece_for_fight(GameState& g, int piece, bool quick);
void engage_pieces(GameState& g, int attacker, int defender);
void confront_region(GameState& g, int piece);
void relocate_piece(GameState& g, int piece, int region, int slot);
void place_piece(GameState& g, int piece, int region, int slot);
int slot_in_region(const GameState& g, int piece);
void lift_piece(GameState& g, int piece);
void lower_piece(GameState& g, int piece);
void strike_piece(GameState& g, int piece, bool quick);
void recall_piece(GameState& g, int piece, int region);
void park_card(GameState& g, int card);
void show_card_played(GameState& g, int card);
void return_card(GameState& g, int card);
void spend_card(GameState& g, int card);
// Puts a fight card aside: it stays on the table, a little back toward
// its owner.
void step_back(GameState& g, int card);
void restore_card(GameState& g, int card);

// Removes piece from region's occupant list; prints "Oh No!!!" and leaves
// the list alone when it is not there. Returns whether it was found.
bool remove_occupant(Region& region, int piece);
// Inserts piece into the occupant list at slot (clamped to the end).
// A full list (MAX_OCCUPANTS) is left alone and false returned.
bool insert_occupant(Region& region, int piece, int slot);
