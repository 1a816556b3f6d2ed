/*
 * Builds a what-if copy of an instance in which the enemy pieces the bot has not identified trade
 * identities, with the bot's memory relabelled to match.
 */
#include "tests/support/hidden_worlds.h"

#include <utility>

#include "app/random.h"
#include "bot/level_world.h"

std::vector<int> hidden_enemy_pieces(const Instance& inst, const BotMemory& memory) {
    std::vector<int> hidden;
    for (int p = inst.remote_side * SIDE_PIECES; p < inst.remote_side * SIDE_PIECES + SIDE_PIECES; ++p) {
        const int place = inst.game.pieces[p].place;
        // A piece counts as hidden only if it is on the board (place in 0..REGION_COUNT-1) and its
        // view has no known value in memory.
        if (place >= 0 && place < REGION_COUNT && memory.known[memory.view_of[p]] < 0) hidden.push_back(p);
    }
    return hidden;
}

HiddenWorld make_hidden_world(const Instance& inst, const BotMemory& memory, RandomState& rng) {
    HiddenWorld world{std::make_unique<Instance>(inst), memory, 0};
    const std::vector<int> hidden = hidden_enemy_pieces(inst, memory);
    std::vector<int> order = hidden;
    // This is a Fisher-Yates shuffle. If it returns the original order with two or more pieces, a
    // rotation by one forces a changed world, e.g. 3,7,9 becomes 7,9,3.
    for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[random_next(rng) % i]);
    if (order == hidden && order.size() > 1) std::rotate(order.begin(), order.begin() + 1, order.end());
    int new_identity[PIECE_COUNT];
    for (int p = 0; p < PIECE_COUNT; ++p) new_identity[p] = p;
    for (size_t k = 0; k < hidden.size(); ++k) {
        new_identity[hidden[k]] = order[k];
        world.moved += hidden[k] != order[k];
    }
    relabel_pieces(world.inst->game, new_identity);
    for (GameState& snapshot : world.inst->snapshots) relabel_pieces(snapshot, new_identity);
    // view_of follows each piece to its new identity, then piece_of is rebuilt as its inverse.
    for (int p = 0; p < PIECE_COUNT; ++p) world.memory.view_of[new_identity[p]] = memory.view_of[p];
    for (int p = 0; p < PIECE_COUNT; ++p) world.memory.piece_of[world.memory.view_of[p]] = p;
    return world;
}

void copy_player_mind(BotPlayer& to, const BotPlayer& from, Instance& at) {
    start_bot_player(to, from.settings, at, 0);
    to.out = from.out;
    to.memory = from.memory;
    to.policy = from.policy;
    to.level_memory = from.level_memory;
    to.rng = from.rng;
    to.games_finished = from.games_finished;
    to.offer_answerable = from.offer_answerable;
}
