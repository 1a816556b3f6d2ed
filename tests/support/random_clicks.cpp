/*
 * Draws blind random inputs for either instance of a TwoInstances from one xorshift generator, so
 * a seed fixes the whole sequence of inputs. play_one picks a player and then, depending on the
 * phase and further draws, hands over to deploy or move or clicks something at random. deploy and
 * move are the only choices made by looking at the rules. Nothing is delivered here; the caller
 * does that.
 */
#include "tests/support/random_clicks.h"

#include <vector>

#include "rules/board.h"

namespace {

// Past the hold that follows an undo request.
constexpr int UNDO_HOLD_PASSED_MS = UNDO_HOLD_MS;

}  // namespace

// xorshift64*: the same inputs from the same seed everywhere.
uint32_t RandomClicks::next() {
    // Three shift-and-xor steps advance the state; the state is then multiplied and the high 32
    // bits of the product are returned.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<uint32_t>((state_ * 2685821657736338717ull) >> 32);
}

void RandomClicks::deploy(TwoInstances& two, Instance& who) {
    const GameState& g = who.game;
    const int side = who.local_side;
    // Pieces to place: those waiting, else those of an overfilled place.
    std::vector<int> waiting, crowded, open;
    for (int p = side * SIDE_PIECES; p < (side + 1) * SIDE_PIECES; ++p) {
        const int place = g.pieces[p].place;
        if (place == -1) waiting.push_back(p);
        else if (g.regions[place].count > deployment_quota(place, side)) crowded.push_back(p);
    }
    for (int r = 0; r < REGION_COUNT; ++r)
        if (g.regions[r].count < deployment_quota(r, side)) open.push_back(r);
    // Crowded pieces are used only when none are waiting, so a placed piece is moved only to
    // relieve an overfilled region.
    if (waiting.empty()) waiting = crowded;
    // With nothing to place, or no region below quota, the side presses its own ready button,
    // BUTTON_READY_SIDE0 + side.
    if (waiting.empty() || open.empty()) {
        two.play(who, Click::button(BUTTON_READY_SIDE0 + side));
        return;
    }
    // A piece picked up earlier is put down first.
    if (who.selected_piece >= 0) two.play(who, Click::piece(who.selected_piece));
    two.play(who, Click::piece(waiting[next() % waiting.size()]));
    two.play(who, Click::region(open[next() % open.size()], static_cast<int>(next() % 2)));
}

bool RandomClicks::move(TwoInstances& two, Instance& who) {
    const GameState& g = who.game;
    std::vector<std::pair<int, int>> moves;
    for (int p = who.local_side * SIDE_PIECES; p < (who.local_side + 1) * SIDE_PIECES; ++p)
        for (int r = 0; r < REGION_COUNT; ++r)
            if (can_move_to(g, p, r)) moves.emplace_back(p, r);
    if (moves.empty()) return false;
    const std::pair<int, int> m = moves[next() % moves.size()];
    // Clicking the piece already held would put it down, so the pick-up click is skipped when that
    // piece is selected.
    if (who.selected_piece != m.first) two.play(who, Click::piece(m.first));
    two.play(who, Click::region(m.second, static_cast<int>(next() % 2)));
    return true;
}

void RandomClicks::play_one(TwoInstances& two) {
    Instance& who = next() % 2 ? two.client() : two.server();
    const GameState& g = who.game;
    // Three draws in four play the deployment with a purpose while the side is not done; the
    // fourth falls through to a blind click.
    if (g.phase == PHASE_DEPLOYMENT && g.side_done[who.local_side] == 0 && next() % 4 != 0) {
        deploy(two, who);
        return;
    }
    if (g.phase == PHASE_TURN && g.current_side == who.local_side) {
        // On its own turn a player plays a special card one time in 20 and tries a legal move nine
        // times in 20; with no legal move it falls through to a blind click.
        const uint32_t choice = next() % 20;
        if (choice == 0) {
            // A special card of the side (numbers 9 and 10).
            two.play(who, Click::card(who.local_side * SIDE_CARDS + 9 + static_cast<int>(next() % 2)));
            return;
        }
        if (choice < 10 && move(two, who)) return;
    }
    const uint32_t kind = next() % 100;
    const int r = static_cast<int>(next() >> 1);
    if (kind < 40) {
        two.play(who, Click::piece(who.local_side * SIDE_PIECES + r % SIDE_PIECES));
        const int t = static_cast<int>(next() >> 1);
        // One time in four the second click goes to a piece, otherwise to a region; t >> 8 picks
        // the target and (t >> 16) % 2 the half.
        if (t % 4 == 0) two.play(who, Click::piece((t >> 8) % PIECE_COUNT));
        else two.play(who, Click::region((t >> 8) % REGION_COUNT, (t >> 16) % 2));
    } else if (kind < 55) {
        two.play(who, Click::piece(r % PIECE_COUNT));
    } else if (kind < 70) {
        two.play(who, Click::card(r % CARD_COUNT));
    } else if (kind < 82) {
        two.play(who, Click::button(r % BUTTON_COUNT));
    } else if (kind < 90) {
        two.play(who, Click::nothing());
    } else if (kind < 94) {
        two.play(who, Click::region(r % REGION_COUNT, 0).with_mouse(MOUSE_MIDDLE));
    } else if (kind < 97) {
        two.play(who, Click::line("undo"));
    } else if (kind < 98) {
        two.play(who, Click::line(r % 8 == 0 ? "concede" : "status"));
    } else {
        two.advance_clock(UNDO_HOLD_PASSED_MS);
    }
}
