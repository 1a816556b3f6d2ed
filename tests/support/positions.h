// Board positions for rule tests, built directly instead of played to.
//
// A BoardPosition test owns one Instance (active for the whole test, traces
// off, clock at 0) whose game is an empty board in phase 0 with side 0 to
// move: regions laid out and linked, every piece off the board with its
// side and index, cards laid out in their hands.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <string>

#include "app/instance.h"
#include "scene/scene_state.h"

// The fixtures below take the active instance's record, and then change
// its scene alike; any other record gets a scene that nothing shows.
Scene& scene_for(GameState& g);

// Empties the board of g as described above: pieces get fresh visuals
// (strength 0, face up, at rest), cards are unspent (uses the active
// instance's local_side for the card layout).
void clear_position(GameState& g);
// Puts pieces at the end of region's occupant list, in the order given,
// at the region's centre and at rest.
void put_pieces(GameState& g, int region, std::initializer_list<int> pieces);
// The piece's front shown to its opponent or hidden from it: the fact of
// the record and the opponent's screen (flip 0 or 180) alike.
void set_seen_by_opponent(GameState& g, int piece, bool seen);
// Sets the strength of each listed piece.
void set_strength(GameState& g, std::initializer_list<std::pair<int, int>> piece_values);
// Empty when every occupant list matches the pieces' places exactly (no
// piece listed twice, none missing, counts in range); else what is wrong.
std::string occupancy_problems(const GameState& g);
// Marks obj drawn and visible at this screen rectangle (window pixels from
// the top left) and depth, as a frame would leave it for picking.
void show_at(SceneObject& obj, int left, int right, int top, int bottom, int depth = 0);
// A fight position (on an empty board): side 0's piece 1 in region 13,
// strength 1, is to attack side 1's piece 17 alone in region 10, strength 6,
// and fall; piece 9 stands in region 0 and piece 3 in region 15.
void attacker_falls(GameState& g);

// Side 1's piece 12 in region 4 may jump past the guard (side 0's piece 1
// in region 7) into region 11; piece 9 stands in region 0, piece 3 in 15.
void guard_and_jumper(GameState& g);

class BoardPosition : public ::testing::Test {
protected:
    BoardPosition();
    ~BoardPosition() override;

    // Plays this instance as side: local_side and remote_side.
    void play_as(int side);

    Instance inst;
    GameState& g;
    Scene& s;
    std::string sent;  // every line sent through the instance's sink, one per line

private:
    ActiveInstance active_;
    bool traces_were_on_;
};
