// Arrangement and movement animations: turns what the rules decided (the
// record as it stands) into keyframes of this screen's scene.
//
// Per-instance scene: the poses are pictures and differ between the two
// instances (they look at local_side); nothing here changes the record.
#pragma once

#include "rules/game_state.h"
#include "scene/scene_state.h"

// Fans the region's first n occupants out (n = its count for arrange_region).
void arrange_stack(const GameState& g, Scene& s, int region, int n, bool animate);
void arrange_region(const GameState& g, Scene& s, int region, bool animate);
void gather_region(const GameState& g, Scene& s, int region, double d);
// The region's stack after its first piece went to the end.
void show_stack_reordered(const GameState& g, Scene& s, int region);
void reveal_region(const GameState& g, Scene& s, int region, int side);
void conceal_piece(Scene& s, int piece);
void reveal_enemy_piece(Scene& s, int piece, bool quick);
void raise_piece_for_fight(Scene& s, int piece, bool quick);
void engage_pieces(Scene& s, int attacker, int defender);
// A piece facing the enemies of the region it stands in: engaged with
// its opponent, or waiting at the region's near edge.
void show_confrontation(const GameState& g, Scene& s, int piece);
// A piece that has moved into region (the record already says so).
void show_piece_moved(const GameState& g, Scene& s, int piece, int region);
void show_piece_placed(const GameState& g, Scene& s, int piece, int region);
void lift_piece(Scene& s, int piece);
void lower_piece(Scene& s, int piece);
void strike_piece(Scene& s, int piece, bool quick);
void recall_piece(Scene& s, int piece, int region);
void park_card(Scene& s, int card);
void show_card_played(Scene& s, int card);
void return_card(Scene& s, int card);
void spend_card(Scene& s, int card);
// Puts a fight card aside: it stays on the table, a little back toward
// its owner.
void step_back(Scene& s, int card);
void restore_card(Scene& s, int card);
// The face-down stand-in for the opponent's fight card: back to its rest
// place fading out, up into the played place, or gone at once.
void withdraw_card_back(Scene& s);
void show_card_back_played(Scene& s);
void hide_card_back(Scene& s);
void turn_face_down(GameObject& p);
