/*
 * Maps level names to levels and sends each choice to the level's chooser, after a check for an
 * undo grant that every level shares.
 */
#include "bot/level_choice.h"

#include <cstring>

#include "bot/bot_policy.h"

namespace {

constexpr const char* LEVEL_NAMES[] = {"easy", "normal", "hard"};

}  // namespace

const char* bot_level_name(BotLevel level) {
    // Names are indexed by the enum's values, so LEVEL_NAMES must keep the enum's order; any other
    // value gets "?".
    return level >= LEVEL_EASY && level <= LEVEL_HARD ? LEVEL_NAMES[level] : "?";
}

bool parse_bot_level(const char* text, BotLevel& out) {
    if (!text) return false;
    // The match is exact and case-sensitive; out is left unchanged when no name matches.
    for (BotLevel level : ALL_LEVELS) {
        if (std::strcmp(text, LEVEL_NAMES[level]) == 0) {
            out = level;
            return true;
        }
    }
    return false;
}

void note_level_view(LevelMemory& memory, const BotView& view) { note_enemy_clues(memory.hard.clues, view); }

int choose_level_pick(BotLevel level, const Instance& inst, const BotMemory& player, const BotView& view,
                      const std::vector<PickView>& picks, PolicyMemory& policy, LevelMemory& memory,
                      RandomState& rng) {
    // Manners first: an undo request the player may still answer is granted
    // at every level (the caller lists the grant only then).
    for (size_t i = 0; i < picks.size(); ++i)
        if (picks[i].kind == PICK_ACCEPT_UNDO) return static_cast<int>(i);
    // The normal level, and any value outside the enum, use the sensible policy, which takes no
    // level memory.
    switch (level) {
    case LEVEL_EASY: return choose_easy_pick(view, picks, policy, memory.easy, rng);
    case LEVEL_HARD: return choose_hard_pick(inst, player, view, picks, policy, memory.hard, rng);
    case LEVEL_NORMAL:
    default: return choose_sensible_pick(view, picks, policy, rng);
    }
}
