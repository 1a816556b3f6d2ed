/*
 * Plays a sampled world forward with the rule actions. play_world_move applies move_piece, then
 * settle_world calls settle_step, which answers whatever choice the current phase asks. This goes
 * on until the record is back in a turn or the game ends; a step with no choice, or the step cap,
 * stops it mid-fight.
 */
#include "bot/world_play.h"

#include "rules/board.h"
#include "rules/combat.h"
#include "rules/roles.h"

namespace {

// Cap on settle steps; past it settle_world gives up and leaves the fight unfinished.
constexpr int MAX_SETTLE_STEPS = 40;

bool on_board(const GameState& g, int piece) { return g.pieces[piece].place >= 0 && g.pieces[piece].place < REGION_COUNT; }

// The highest fight card side may choose now; a card that only puts
// itself aside is the last resort. -1 none.
int likely_card(const GameState& g, int side) {
    int best = -1, again = -1;
    for (int k = side * SIDE_CARDS; k < side * SIDE_CARDS + SIDE_CARDS; ++k) {
        // Only the fight cards whose used flag equals card_returned are available.
        if (card_number(k) >= FIGHT_CARDS || g.cards[k].used != g.card_returned) continue;
        // CARD_AGAIN is held back and played only when no other card is left.
        if (k == CARD_AGAIN[side]) {
            again = k;
            continue;
        }
        if (best < 0 || g.cards[k].value > g.cards[best].value) best = k;
    }
    return best >= 0 ? best : again;
}

// The weakest enemy of the attacker in its region.
int likely_target(const GameState& g) {
    const int a = g.attacker;
    if (a < 0 || a >= PIECE_COUNT || !on_board(g, a)) return -1;
    const Region& r = g.regions[g.pieces[a].place];
    int best = -1;
    for (int k = 0; k < r.count && k < MAX_OCCUPANTS; ++k) {
        const int p = r.occupants[k];
        if (p < 0 || p >= PIECE_COUNT || g.pieces[p].side == g.pieces[a].side) continue;
        if (best < 0 || g.pieces[p].value < g.pieces[best].value) best = p;
    }
    return best;
}

bool defender_option(GameState& g) {
    // When the key piece defends, it steps to the first region it may, or else takes its
    // bodyguard; any other case goes on to the card choice.
    if (g.defender == PIECE_KEY && g.attacker != PIECE_UNMATCHED) {
        for (int r = 0; r < REGION_COUNT; ++r)
            if (can_step_sideways_to(g, PIECE_KEY, r)) {
                ability_move(g, PIECE_KEY, r, 0);
                return true;
            }
        if (pair_together(g)) {
            substitute_defender(g);
            return true;
        }
    }
    choose_card(g, 1, -1);
    return true;
}

bool card_move(GameState& g) {
    // The first side allowed to retreat decides alone: side 0 steps sideways and side 1 pulls
    // back, into the lowest allowed region; if no region is allowed, the settle ends.
    for (int s = 0; s < 2; ++s) {
        if (!g.retreat_allowed[s]) continue;
        const int piece = s == 0 ? g.fighter_side0 : g.fighter_side1;
        if (piece < 0 || piece >= PIECE_COUNT) return false;
        for (int r = 0; r < REGION_COUNT; ++r) {
            const bool allowed = s == 0 ? can_step_sideways_to(g, piece, r) : can_retreat_to(g, piece, r);
            if (allowed) {
                ability_move(g, piece, r, 0);
                return true;
            }
        }
        return false;
    }
    return false;
}

// One choice of the fight under way; false when none could be made.
bool settle_step(GameState& g) {
    switch (g.phase) {
    case PHASE_CHOOSE_TARGET: {
        const int t = likely_target(g);
        if (t < 0) return false;
        choose_target(g, g.attacker, t);
        return true;
    }
    case PHASE_INTERCEPTION:
        if (g.pieces[PIECE_GUARD].place == GUARD_REGION) intercept_jump(g);
        else decline_intercept(g);
        return true;
    case PHASE_DEFENDER_OPTION: return defender_option(g);
    case PHASE_CHOOSE_CARDS: {
        // Side 0 chooses while its choice is still -1, then side 1.
        const int side = g.side_choice[0] == -1 ? 0 : 1;
        // When side 0's fighter is piece 0, no card has been returned and side 0 has no card to
        // play, the fight goes on without cards.
        if (side == 0 && g.fighter_side0 == 0 && g.card_returned == 0 && likely_card(g, 0) < 0) {
            fight_without_cards(g);
            return true;
        }
        const int card = likely_card(g, side);
        if (card < 0) return false;
        choose_card(g, side, card);
        return true;
    }
    case PHASE_RESULT:
        // Both sides acknowledge at once, so the result never waits on a click.
        if (!g.side_done[0]) acknowledge(g, 0);
        if (!g.side_done[1]) acknowledge(g, 1);
        return true;
    case PHASE_CARD_MOVE: return card_move(g);
    default: return false;
    }
}

}  // namespace

bool world_over(const GameState& g, int& winner) {
    // Only a result that leads on to a new choice ends the game.
    if (g.phase != PHASE_RESULT || g.after_ack != AFTER_ACK_NEW_CHOICE) return false;
    winner = g.winner;
    return true;
}

bool settle_world(GameState& g) {
    for (int step = 0; step < MAX_SETTLE_STEPS; ++step) {
        int winner = -1;
        // Checked before each step, so a record already in a turn takes no step.
        if (g.phase == PHASE_TURN || world_over(g, winner)) return true;
        if (!settle_step(g)) return false;
    }
    return false;
}

std::vector<WorldMove> world_moves(const GameState& g, int side) {
    std::vector<WorldMove> moves;
    for (int p = side * SIDE_PIECES; p < side * SIDE_PIECES + SIDE_PIECES; ++p) {
        if (!on_board(g, p)) continue;
        for (int r = 0; r < REGION_COUNT; ++r)
            if (r != g.pieces[p].place && can_move_to(g, p, r)) moves.push_back({p, r});
    }
    return moves;
}

void play_world_move(GameState& g, const WorldMove& m) {
    move_piece(g, m.piece, m.region, 0);
    // The settle result is not used: a record left mid-fight is not in PHASE_TURN, so move_value
    // judges it without replies.
    settle_world(g);
}
