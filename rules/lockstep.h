// What two instances of one game must agree on.
//
// The whole game record is compared, byte for byte, except the parts it
// lists: pictures (poses, keyframes, colours, the words of the data file,
// the panel buttons), what is by definition this screen's own (the mouse,
// the stand-in for the opponent's card, the clock of an undo offer), and
// what is set up afresh before it is used again (the board before the
// deployment, the turn and the fight before play, all but the result after
// a game over). A field added to GameState is compared unless
// lockstep.cpp lists it with its reason; a test changes every byte of the
// record outside these parts and sees each change noticed.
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
// The parts of g that the two screens may hold differently at any point
// (where a region's list of occupants ends depends on g's count).
std::vector<LocalPart> lockstep_local_parts(const GameState& g);
// Those, and the parts that decide nothing at g's point of the game.
std::vector<LocalPart> lockstep_ignored_parts(const GameState& g);
// The field of GameState at a byte offset, in words ("kept_card[1]",
// "pieces[3] byte 2764"), for reports.
std::string lockstep_field_name(const GameState& g, size_t offset);
