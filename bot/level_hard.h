// The hard level.
//
// UNFINISHED. The hard level is to decide by looking ahead on sampled
// worlds; that search waits for the game record of plain integers (with
// explicit facts of what each side has been shown), rule actions that run
// on a bare record, and the one fight outcome shared by the rules and the
// computer player. Until then choose_hard_pick plays exactly as the
// normal level: nothing of the search below is built yet.
//
// The search it is meant for, and what it will take (a sketch; none of
// these functions exists yet):
//
//   1. Clues, from the fair view alone (bot/bot_view.h), kept from one
//      observation to the next in the player's memory: for each enemy
//      view id the identities it may still have, narrowed by what the
//      player saw: shown face up, fallen (the roster), moves only some
//      roles can make (a sideways attack, a run over several regions, an
//      attack on a lone piece far away, a step back), fights fought and
//      their outcome against a known fighter and known cards, fixed
//      match-ups that did or did not happen.
//          struct EnemyClues { uint32_t may_be[PIECE_COUNT]; };  // by view id, a bit per identity
//          void note_view(EnemyClues&, const BotView& before, const BotView& after);
//   2. Sampling: an assignment of identities to the hidden view ids drawn
//      from the clues (each identity once, each within its view id's set),
//      with the player's own generator.
//          bool sample_identities(const EnemyClues&, const BotView&, RandomState&, int identity_of[PIECE_COUNT]);
//   3. Worlds: the player's copy of the record with every hidden enemy
//      given its sampled identity (relabel_pieces, bot/level_world.h); the
//      true identities are overwritten before anything reads them, so the
//      world depends on the view and the sample only.
//   4. Play-out: on each world, each candidate pick and the likely replies
//      played forward with the real rule actions on copies of the bare
//      record and the shared fight outcome; each end position evaluated
//      (the normal level's position score, bot/bot_policy.h); the pick
//      with the best average over the worlds chosen, within a time budget
//      (95th percentile under one second per decision).
//
// The fairness test (tests/unit/bot_fairness_test.cpp) already holds every
// level to this: with the same view, the same choice, whatever the true
// identities behind the face-down enemy pieces are.
#pragma once

#include <vector>

#include "bot/bot_picks.h"
#include "bot/bot_view.h"

struct PolicyMemory;
struct RandomState;

// UNFINISHED: the normal level's choice (see above).
int choose_hard_pick(const BotView& view, const std::vector<PickView>& picks, PolicyMemory& policy,
                     RandomState& rng);
