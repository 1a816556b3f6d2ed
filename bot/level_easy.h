// The easy level: the normal level's judgement with deliberate mistakes.
//
// Shared core. The mistakes follow patterns a beginner can notice and
// punish, and each pick is still one the normal level does not count
// pointless (bot/bot_policy.h), so the easy player never makes an idle
// pick and never stalls:
//
//   - its set-up never changes: the Wardens put their strongest pieces in
//     front and the two weakest before their Keep; the Tidefolk always
//     start their key piece in region 1, the four strongest others in
//     front of it;
//   - in a fight it always plays the highest card it holds, so its big
//     cards are gone early, and side 0's piece 0 never fights bare;
//   - attacked, it always goes on to the cards: the key piece never slips
//     aside, the bodyguard never stands in;
//   - the guard never strikes a piece jumping past it;
//   - of several enemies it attacks the front one;
//   - in about one turn in three it makes some other sensible move
//     instead of the best one (a move that wins at once it never misses;
//     a stray move never shuts a piece of side 0 into side 1's home,
//     which it could not leave again).
//
// Its own random choices come from the player's generator.
#pragma once

#include <vector>

#include "bot/bot_picks.h"
#include "bot/bot_view.h"

struct PolicyMemory;
struct RandomState;

struct EasyMemory {
    int plan_game;  // game_number the set-up was laid out for; 0 none yet
};

// In percent: how often a turn's move is not the best one.
constexpr int EASY_STRAY_PERCENT = 35;

int choose_easy_pick(const BotView& view, const std::vector<PickView>& picks, PolicyMemory& policy,
                     EasyMemory& memory, RandomState& rng);
