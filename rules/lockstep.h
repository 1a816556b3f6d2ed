// What two instances of one game must agree on.
//
// The game record holds nothing but what decides the game, and nothing
// seen from one instance (the pictures are each screen's scene), so two
// instances are compared by their records, byte for byte: the live record
// and every undo snapshot that may be restored. A game being set up or
// played is compared whole; before a game is set up and after it is over,
// the record's session part (game_state.h), since the finished game's
// board stays only for its picture. A field added to GameState is
// compared by where it stands; a test changes every compared byte and sees
// each change noticed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "rules/game_state.h"

struct Instance;

// Empty when the two instances agree; otherwise the first differences.
std::string lockstep_difference(const Instance& a, const Instance& b);
// A digest of what lockstep_difference compares: the same on both
// instances of a game.
uint64_t lockstep_digest(const Instance& inst);

// Where the compared part of g begins: 0 (the whole record) or
// SESSION_PART_OFFSET.
size_t lockstep_compared_from(const GameState& g);
// The field of GameState at a byte offset, in words ("kept_card[1]",
// "pieces[3] byte 2764"), for reports.
std::string lockstep_field_name(const GameState& g, size_t offset);
