// The computer player's levels, and the choice each makes among the picks.
//
// Shared core. A level chooses from its player's view (bot/bot_view.h) and
// the picks the click handler acts on (bot/bot_picks.h), never from what
// the game state hides: the hard level copies the record only to overwrite
// every hidden identity in it. Its own random choices come from the
// player's generator, never from the shared sequence.
//
//   easy    the normal level's judgement with deliberate mistakes that
//           follow patterns a beginner can learn to punish
//           (bot/level_easy.h)
//   normal  the sensible policy (bot/bot_policy.h)
//   hard    a search on worlds sampled from what the view shows
//           (bot/level_hard.h)
//
// Every level keeps the same manners: it grants an undo request it can
// still answer, acknowledges results, never answers chat and concedes only
// a game it cannot go on with (bot/bot_player.cpp).
#pragma once

#include <vector>

#include "bot/bot_picks.h"
#include "bot/bot_view.h"
#include "bot/level_easy.h"
#include "bot/level_hard.h"

struct Instance;
struct PolicyMemory;
struct RandomState;

enum BotLevel : int { LEVEL_EASY, LEVEL_NORMAL, LEVEL_HARD };
constexpr BotLevel ALL_LEVELS[] = {LEVEL_EASY, LEVEL_NORMAL, LEVEL_HARD};

// "easy", "normal", "hard".
const char* bot_level_name(BotLevel level);
// The level named by text (exactly one of the names); false otherwise.
bool parse_bot_level(const char* text, BotLevel& out);

// What a level keeps from one choice to the next, beside the sensible
// policy's memory.
struct LevelMemory {
    EasyMemory easy;
    HardMemory hard;
};

// After every line the player's instance applies: what the level keeps
// track of (the hard level's clues).
void note_level_view(LevelMemory& memory, const BotView& view);

// The index of the level's pick among picks (not empty). view is built
// from inst and player (bot/bot_view.h); only the hard level reads inst,
// for a copy of the record its worlds overwrite (bot/level_hard.h).
int choose_level_pick(BotLevel level, const Instance& inst, const BotMemory& player, const BotView& view,
                      const std::vector<PickView>& picks, PolicyMemory& policy, LevelMemory& memory,
                      RandomState& rng);
