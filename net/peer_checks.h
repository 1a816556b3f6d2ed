// Whether a received game message is one the peer could have sent.
//
// The peer applies each of its actions to its own copy of the game before
// (or right after) sending it, having offered it to its player only when
// the rules allowed it (the click handler). Applied in order, every such
// message finds the receiver in the state the sender acted in, so the same
// conditions hold there. A line that fails them comes from a peer that is
// not playing this game by its rules (a modified or broken program, or a
// stray line): applying it could put pieces where no rule lets them go,
// overfill a region or index a side's cards with the other's. It is
// dropped instead, so whatever the peer sends, the game record keeps its
// invariants (rules/invariants.h).
//
// The conditions are the rules' own (whose turn, which phase, whose piece
// or card, the movement predicates of rules/board.h), never the timing
// rules that only keep two players' clicks from crossing.
//
// Shared deterministic core.
#pragma once

#include "rules/game_state.h"

struct Instance;

// letter and fields as read and range-checked by the dispatcher (fields
// hold the message's numbers, unused ones 0). Messages that are not rule
// actions (u U ? $ !) and "c" (checked where it is received) always pass.
bool peer_could_send(const GameState& g, const Instance& inst, char letter, const int fields[3]);
