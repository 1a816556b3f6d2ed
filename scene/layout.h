// Where the set-up puts things on this screen: the first-player tokens,
// both hands of cards and where each card is played, the roster of the
// opponent's pieces, the pieces waiting to be placed and the panel
// buttons, all seen from the local side.
//
// Per-instance scene: poses and looks only. Nothing here decides the game;
// the set-up's rule actions (rules/setup.cpp) set what does (which cards
// are spent, where the pieces stand) and report the new game, whose
// picture these lay out (scene/show_reports.cpp).
#pragma once

#include "scene/scene_state.h"

// The three tokens in a column at the board's centre; fading in one after
// the other when fade_in.
void place_tokens(Scene& s, bool fade_in);
// Every card at its place in its owner's hand, face up, with the place it
// takes when played; the face-down stand-in hidden.
void layout_cards(Scene& s);
// Every card grows from nothing in its hand, one after the other.
void deal_cards(Scene& s);
// The roster: a copy of each of the opponent's pieces in a grid beside the
// board (the player's own pieces have none).
void layout_roster(Scene& s);
// The pieces waiting to be placed: the own ones in a grid, the opponent's
// in one unseen heap; the ready and undo-accept buttons beside them.
void layout_lineup(Scene& s);
// The board's centre and extent, to the trace.
void trace_board_geometry(const Scene& s);
