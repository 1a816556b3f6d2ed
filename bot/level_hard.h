// The hard level: a search on sampled worlds.
//
// Shared core. At each move of a turn the player does not know who the
// enemy's face-down pieces are. It draws assignments of identities to them
// that agree with everything its view shows (pieces shown face up, pieces
// fallen, the moves only some roles can make: bot/enemy_clues.h), each one
// a world: a copy of the game record in which the face-down enemies carry
// the drawn identities (relabel_pieces, bot/level_world.h), so the true
// identities are overwritten before anything reads them and the world
// follows from the view and the draw alone. On every world it plays each
// candidate move with the real rule actions (move_piece and the fight
// actions, which decide every fight by the one fight resolution of the
// rules), lets the fight run to its end with likely choices for both sides
// (bot/world_play.h), then every reply the enemy has, and judges the
// positions with the normal level's judgement of a position seen whole
// (judge_position, bot/bot_policy.h): a move is worth what its likely reply
// (the one the enemy judges best) leaves, blended with the average of all
// replies. The move with the best average over the worlds is made.
//
// Everything else (set-up, fight cards, the defender's options, special
// cards when the normal level prefers one to any move) is the normal
// level's choice. The numbers of worlds and candidates are fixed, never a
// clock, so the same view and generator state give the same choice.
#pragma once

#include <vector>

#include "bot/bot_picks.h"
#include "bot/bot_view.h"
#include "bot/enemy_clues.h"

struct Instance;
struct PolicyMemory;
struct RandomState;

struct HardMemory {
    EnemyClues clues;
};

// Worlds drawn per decision and candidate moves tried on each (the normal
// level's best ones).
constexpr int HARD_WORLDS = 20;
constexpr int HARD_CANDIDATES = 12;

// Draws identities for the face-down enemy pieces of view that agree with
// it and the clues: identity_of[x] for every enemy view id x not named by
// the view, -1 elsewhere. False when the view leaves no assignment (then
// identity_of is untouched).
bool sample_identities(const BotView& view, const EnemyClues& clues, RandomState& rng,
                       int identity_of[PIECE_COUNT]);

// inst and memory: the player's instance and the memory its view was built
// with; they serve only to copy the record that the worlds overwrite.
int choose_hard_pick(const Instance& inst, const BotMemory& memory, const BotView& view,
                     const std::vector<PickView>& picks, PolicyMemory& policy, HardMemory& hard, RandomState& rng);
