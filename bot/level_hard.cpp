#include "bot/level_hard.h"

#include "bot/bot_policy.h"

int choose_hard_pick(const BotView& view, const std::vector<PickView>& picks, PolicyMemory& policy,
                     RandomState& rng) {
    // UNFINISHED: the search on sampled worlds is not built; the normal
    // level decides meanwhile.
    return choose_sensible_pick(view, picks, policy, rng);
}
