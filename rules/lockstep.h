// What two instances of one game must agree on.
//
// Every field that decides the game is compared; pictures (poses, colours,
// keyframes, which face is up) and fields that are by definition seen from
// one instance are left out or compared mirrored: the token slots of the
// first-player choice (slot 1 is always the local token) and the win/loss
// tally (counted for the local player by the side it played). Fields that
// are set up afresh before they are used again are compared only where
// they decide: the board from the deployment on, the turn, the fight, the
// cards and the undo snapshots only in play.
#pragma once

#include <cstdint>
#include <string>

struct Instance;

// Empty when the two instances agree; otherwise the first differences.
std::string lockstep_difference(const Instance& a, const Instance& b);
// A digest of the game-deciding state that is the same on both instances
// of a game (mirrored fields normalised).
uint64_t lockstep_digest(const Instance& inst);
