// How the computer player chooses: from the view of its player and the
// list of picks the click handler would act on, never from the game state.
//
// Shared core. The sensible policy scores each pick: fights by their
// expected outcome over the enemy pieces still possible there and the
// cards both sides may play; moves by what they do to the position (the
// key piece's way home and its danger for side 1, the guard of the two
// regions before its home, the advance and the hold of the enemy's home for
// side 0). Its own random choices (deployment, ties) come from the
// player's generator, never from the shared sequence.
#pragma once

#include <vector>

#include "bot/bot_picks.h"
#include "bot/bot_view.h"

struct RandomState;

// What the policy keeps from one choice to the next in a game.
struct PolicyMemory {
    int plan_game;                // game_number the deployment plan was made for, -1 none
    int plan[PIECE_COUNT];        // region planned for each own piece, -1
    int turns_game;               // game_number own_turns counts for
    int own_turns;                // own moves made in that game
};

void reset_policy_memory(PolicyMemory& memory);

// Index of the chosen pick; picks is not empty.
int choose_sensible_pick(const BotView& view, const std::vector<PickView>& picks, PolicyMemory& memory,
                         RandomState& rng);
// The sensible policy's score of each pick (the chosen one scores
// highest), with the small noise that breaks ties. A score below
// POINTLESS_SCORE marks a pick the policy finds pointless now (an exchange
// in deployment, a special card with nothing to do, a card that would
// only put itself aside again). Makes the deployment plan of a new game.
std::vector<double> score_sensible_picks(const BotView& view, const std::vector<PickView>& picks,
                                         PolicyMemory& memory, RandomState& rng);
constexpr double POINTLESS_SCORE = -400.0;
// Counts the pick made in the memory's own moves of the game.
void count_own_turn(PolicyMemory& memory, const PickView& made);
// Any pick the handler acts on, at random: each kind of pick present is as
// likely as the next, and each pick of the kind chosen.
int choose_random_pick(const std::vector<PickView>& picks, RandomState& rng);

// The policy's estimate of a fight of own piece `own` (an identity) against
// the enemy with view id `enemy`, with the best card for each possible
// enemy, as value gained minus value lost (own pieces by their worth, the
// key piece by the game). own_attacks: own piece is the attacker.
double estimate_fight(const BotView& view, int own, int enemy, bool own_attacks);
// The policy's judgement of the position of view for its player: the
// position score it gives moves by, plus the worth of the pieces each side
// still has on the board (enemies only where the view names them). Higher
// is better. The hard level uses it on sampled worlds seen whole.
double judge_position(const BotView& view);
// The token this player picks when the peer has chosen `peer_token`
// (-1: not yet): the one that completes a valid pair, else `preferred`.
int token_for(int peer_token, int preferred);
