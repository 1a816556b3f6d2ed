/*
 * Builds two instances from one hand-built position and keeps them in lockstep. The setup helpers
 * change both games alike, each under its own active instance. act runs a move on the side that
 * took it, then on the peer, and expects lockstep_difference to report nothing. The constructor
 * turns traces off and fixes the clock at 0; the destructor restores both.
 */
#include "tests/support/combat_positions.h"

#include "app/random.h"
#include "app/trace.h"
#include "rules/lockstep.h"
#include "tests/support/fake_clock.h"
#include "tests/support/positions.h"

TwinPosition::TwinPosition()
    : side0_(std::make_unique<Instance>()), side1_(std::make_unique<Instance>()), traces_were_on_(traces_enabled) {
    traces_enabled = false;
    set_clock_ms(0);
    for (int side = 0; side < 2; ++side) {
        Instance& inst = on(side);
        inst.local_side = side;
        inst.remote_side = 1 - side;
        inst.is_server = side == 1;
        ActiveInstance active(inst);
        clear_position(inst.game);
        // Both sides get the same random state, so a random draw inside an action gives the same
        // result on each side.
        inst.game.random_state = 4242;
        inst.game.undo_valid = 1;
    }
}

TwinPosition::~TwinPosition() {
    traces_enabled = traces_were_on_;
    restore_clock();
}

void TwinPosition::both(const std::function<void(GameState&)>& change) {
    for (int side = 0; side < 2; ++side) {
        ActiveInstance active(on(side));
        change(game(side));
    }
}

void TwinPosition::put(int region, std::initializer_list<int> pieces) {
    both([&](GameState& g) { put_pieces(g, region, pieces); });
}

void TwinPosition::strength(std::initializer_list<std::pair<int, int>> piece_values) {
    both([&](GameState& g) { set_strength(g, piece_values); });
}

void TwinPosition::card_value(std::initializer_list<std::pair<int, int>> card_values) {
    both([&](GameState& g) {
        for (const auto& cv : card_values) g.cards[cv.first].value = cv.second;
    });
}

void TwinPosition::spend(std::initializer_list<int> cards) {
    both([&](GameState& g) {
        for (int c : cards) g.cards[c].used = 1;
    });
}

void TwinPosition::act(int side, const std::function<void(GameState&)>& action) {
    {
        ActiveInstance active(on(side));
        action(game(side));
    }
    {
        ActiveInstance active(on(1 - side));
        action(game(1 - side));
    }
    EXPECT_EQ("", lockstep_difference(*side0_, *side1_)) << "after an action of side " << side;
}
