/*
 * Plays the easy level by filtering the sensible policy's scores and then applying fixed habits.
 * choose_easy_pick lays the fixed set-up into the policy's plan once per game, scores every pick,
 * and keeps those not below POINTLESS_SCORE. choose then picks by kind in a fixed order: decline,
 * go on, the highest card, the first target, and then a turn's best move, sometimes swapped for a
 * random one. The pick made is counted among the policy's own turns.
 */
#include "bot/level_easy.h"

#include <algorithm>

#include "app/random.h"
#include "bot/bot_policy.h"
#include "rules/roles.h"

namespace {

// A score this high is a pick that wins the game at once.
constexpr double WINNING_SCORE = 900.0;

// Region where the side-1 plan puts PIECE_KEY.
constexpr int KEY_START = 1;

bool has_kind(const std::vector<PickView>& picks, PickKind kind) {
    return std::any_of(picks.begin(), picks.end(), [kind](const PickView& p) { return p.kind == kind; });
}

// The fixed set-up, written into the sensible policy's plan (which its
// deployment scores follow). Pieces by index.
void lay_out_plan(PolicyMemory& policy, int side, int game, RandomState& rng) {
    // The plan is stamped with the game it was laid out for, as PolicyMemory's plan_game records.
    policy.plan_game = game;
    for (int& r : policy.plan) r = -1;
    if (side == 0) {
        // Strongest (7, 6, 5) in front, the two weakest (4, 4) before the Keep.
        const int front[3] = {3, 0, 8};
        for (int i = 0; i < 3; ++i) policy.plan[front[i]] = 10 + i;
        policy.plan[1] = 13;
        policy.plan[6] = 14;
        // Every side-0 piece not placed above goes to region 15.
        for (int p = 0; p < SIDE_PIECES; ++p)
            if (policy.plan[p] < 0) policy.plan[p] = 15;
        return;
    }
    policy.plan[PIECE_KEY] = KEY_START;
    int front[4] = {17, 10, 16, 11};  // the strongest others, in a drawn order
    // The four front pieces are shuffled, so only their regions 2 to 5 are fixed, not which piece
    // stands in which.
    for (int i = 3; i > 0; --i) std::swap(front[i], front[random_next(rng) % (i + 1)]);
    for (int i = 0; i < 4; ++i) policy.plan[front[i]] = 2 + i;
    for (int p = SIDE_PIECES; p < PIECE_COUNT; ++p)
        if (policy.plan[p] < 0) policy.plan[p] = 0;
}

int first_of(const std::vector<int>& among, const std::vector<PickView>& picks, PickKind kind) {
    for (int i : among)
        if (picks[i].kind == kind) return i;
    return -1;
}

int best_of(const std::vector<int>& among, const std::vector<double>& scores) {
    int best = among.front();
    for (int i : among)
        if (scores[i] > scores[best]) best = i;
    return best;
}

// The fight card with the highest printed bonus (the lower index on a tie).
int highest_card(const BotView& view, const std::vector<int>& among, const std::vector<PickView>& picks) {
    int best = -1;
    for (int i : among) {
        if (picks[i].kind != PICK_CARD) continue;
        if (best < 0 || view.cards[picks[i].card].value > view.cards[picks[best].card].value) best = i;
    }
    return best;
}

int choose(const BotView& view, const std::vector<PickView>& picks, const std::vector<double>& scores,
           const std::vector<int>& sensible, RandomState& rng) {
    // first_of returns -1 when a decline is offered but scored pointless; choose_easy_pick then
    // takes the best sensible pick.
    if (has_kind(picks, PICK_DECLINE)) return first_of(sensible, picks, PICK_DECLINE);
    if (has_kind(picks, PICK_GO_ON)) return first_of(sensible, picks, PICK_GO_ON);
    const int card = highest_card(view, sensible, picks);
    if (card >= 0) return card;
    const int target = first_of(sensible, picks, PICK_TARGET);
    if (target >= 0) return target;

    // A turn: the moves and special cards, never the guard's strike.
    std::vector<int> turn;
    for (int i : sensible)
        if (picks[i].kind == PICK_MOVE || picks[i].kind == PICK_SPECIAL) turn.push_back(i);
    // With no move or special card, the best remaining sensible pick other than an interception is
    // taken, or any sensible pick if only interceptions remain.
    if (turn.empty()) {
        std::vector<int> rest;
        for (int i : sensible)
            if (picks[i].kind != PICK_INTERCEPT) rest.push_back(i);
        return best_of(rest.empty() ? sensible : rest, scores);
    }
    const int best = best_of(turn, scores);
    // A winning move is never swapped for a stray one.
    if (scores[best] >= WINNING_SCORE) return best;
    std::vector<int> strays;
    for (int i : turn)
        if (!(view.local_side == 0 && picks[i].kind == PICK_MOVE && picks[i].region == SIDE1_HOME)) strays.push_back(i);
    // A stray needs at least two candidates; a first draw of 0 to 34 out of 100 strays, and a
    // second draw picks uniformly among the strays, the best move included.
    if (strays.size() > 1 && static_cast<int>(random_next(rng) % 100) < EASY_STRAY_PERCENT)
        return strays[random_next(rng) % strays.size()];
    return best;
}

}  // namespace

int choose_easy_pick(const BotView& view, const std::vector<PickView>& picks, PolicyMemory& policy,
                     EasyMemory& memory, RandomState& rng) {
    // The set-up is laid out only on the first deployment choice of a game; memory.plan_game stops
    // the front shuffle from being drawn again.
    if (view.phase == PHASE_DEPLOYMENT && memory.plan_game != view.game_number) {
        memory.plan_game = view.game_number;
        lay_out_plan(policy, view.local_side, view.game_number, rng);
    }
    const std::vector<double> scores = score_sensible_picks(view, picks, policy, rng);
    std::vector<int> sensible;
    for (size_t i = 0; i < picks.size(); ++i)
        if (scores[i] >= POINTLESS_SCORE) sensible.push_back(static_cast<int>(i));
    // When every pick is pointless, all picks become candidates, so there is always one to choose.
    if (sensible.empty())
        for (size_t i = 0; i < picks.size(); ++i) sensible.push_back(static_cast<int>(i));
    int chosen = choose(view, picks, scores, sensible, rng);
    if (chosen < 0) chosen = best_of(sensible, scores);
    count_own_turn(policy, picks[chosen]);
    return chosen;
}
