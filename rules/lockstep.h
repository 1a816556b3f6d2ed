// What two instances of one game must agree on.
//
// The whole game record is compared, byte for byte (it holds nothing but
// what decides the game; the pictures are each screen's scene), except
// what is set up afresh before it is used again: the board before the
// deployment, the turn and the fight before play, all but the result after
// a game over. A field added to GameState is compared unless lockstep.cpp
// leaves it out at some point of the game, with its reason; a test changes
// every byte of the record outside those parts and sees each change
// noticed.
//
// Fields that are by definition seen from one instance are compared as
// both see them: the token slots of the first-player choice (slot 1 is
// always the local token) and the win/loss tally (counted for the local
// player by the side it played). With the live game go the instance's
// sides, and in play the random sequence and every restorable undo
// snapshot (compared alike).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rules/game_state.h"

struct Instance;

// Empty when the two instances agree; otherwise the first differences.
std::string lockstep_difference(const Instance& a, const Instance& b);
// A digest of the game-deciding state that is the same on both instances
// of a game (mirrored fields normalised).
uint64_t lockstep_digest(const Instance& inst);

// A part of the game record that the comparison leaves out, as a byte
// range of GameState, with the reason in words.
struct LocalPart {
    size_t offset;
    size_t size;
    const char* why;
};
// The parts that decide nothing at g's point of the game.
std::vector<LocalPart> lockstep_ignored_parts(const GameState& g);
// The field of GameState at a byte offset, in words ("kept_card[1]",
// "pieces[3] byte 2764"), for reports.
std::string lockstep_field_name(const GameState& g, size_t offset);
