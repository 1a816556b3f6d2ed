// The properties of the game record that hold between any two actions,
// whatever the peer sends: checked after every received message by the
// fuzz targets and the self-play stress, and usable by any test.
//
// What is checked, by stage:
//  - always: every index and count in its range (pieces, regions, cards,
//    fighters, kept cards, the token or card choice of each slot), phase
//    0-11, flags 0 or 1, keyframe queues within their size, sides fixed by
//    index;
//  - from the deployment on (phases 0-9; in the first-player choice the
//    board is the last game's and is laid out afresh): each region's first
//    `count` occupants are exactly the pieces whose place it is, at most
//    capacity + 1 of them; during the deployment the pieces still to place
//    match to_deploy and every placed piece stands in its own zone;
//  - outside a fight no region holds pieces of both sides or more than its
//    capacity; in a fight (phases 1-6) only the attacker's region may, by
//    the attacker standing behind the enemies;
//  - the instance: local_side 0 or 1, remote_side its other, the selected
//    piece in range; every undo snapshot that may be restored holds the
//    same game invariants.
//
// Reports only: never changes the state, never decides the game.
#pragma once

#include <string>

#include "rules/game_state.h"

struct Instance;

// Empty when every invariant of the game record holds; otherwise the first
// one broken, in words ("regions[3]: piece 12 listed but its place is 4").
std::string game_invariant_violation(const GameState& g);
// The game invariants of the live game and of every restorable snapshot,
// and the instance's own (sides, selected piece).
std::string instance_invariant_violation(const Instance& inst);
