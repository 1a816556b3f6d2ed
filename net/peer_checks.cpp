/*
 * Decides whether the peer's side could have sent a given rule message in the current game.
 * peer_could_send takes that side from the instance and refuses any side other than 0 or 1. It
 * then switches on the letter to a short test or a helper. The helpers share a few tests: whose
 * piece it is, whose turn and phase it is, and the movement predicates of the rules. Everything
 * here only reads the game and the instance.
 */
#include "net/peer_checks.h"

#include "app/instance.h"
#include "net/protocol.h"
#include "rules/board.h"
#include "rules/combat.h"
#include "rules/roles.h"
#include "rules/special_cards.h"

namespace {

// The dispatcher has already range-checked the fields, so the piece index is valid.
bool owned_by(const GameState& g, int piece, int side) { return g.pieces[piece].side == side; }

bool sides_turn(const GameState& g, int phase, int side) { return g.phase == phase && g.current_side == side; }

// Every zone region of the side holds exactly its quota (the ready button
// is shown only then).
bool deployment_complete(const GameState& g, int side) {
    // A side with pieces still to deploy fails at once. After that, every region with a quota must
    // hold exactly that many, so an overfilled region fails as well.
    if (g.to_deploy[side] != 0) return false;
    for (int r = 0; r < REGION_COUNT; ++r) {
        const int quota = deployment_quota(r, side);
        if (quota > 0 && g.regions[r].count != quota) return false;
    }
    return true;
}

bool deployment_open(const GameState& g, int side) {
    // A nonzero side_done means the side has already declared ready, so its deployment is closed.
    return g.phase == PHASE_DEPLOYMENT && g.side_done[side] == 0;
}

// "M": a move of the turn, or side 0's recall to region 15 (card 10).
bool move_allowed(const GameState& g, int side, const int f[3]) {
    const int piece = f[0];
    const int region = f[1];
    if (!owned_by(g, piece, side)) return false;
    // Outside its own turn, only side 0 may move: in the recall phase, and only to RECALL_REGION.
    if (sides_turn(g, PHASE_TURN, side)) return can_move_to(g, piece, region);
    return side == 0 && sides_turn(g, PHASE_RECALL, side) && region == RECALL_REGION;
}

// "E": a fighter's card-granted move (phase 4), or side 1's retreat or
// step aside before the cards (phase 6).
bool ability_move_allowed(const GameState& g, int side, const int f[3]) {
    const int piece = f[0];
    const int region = f[1];
    // Only while retreat_allowed is set for the side: side 0's fighter may step sideways, and side
    // 1's fighter may retreat.
    if (g.phase == PHASE_CARD_MOVE) {
        if (!g.retreat_allowed[side]) return false;
        if (side == 0) return piece == g.fighter_side0 && can_step_sideways_to(g, piece, region);
        return piece == g.fighter_side1 && can_retreat_to(g, piece, region);
    }
    if (g.phase != PHASE_DEFENDER_OPTION || side != 1) return false;
    // In side 1's option phase, the retreating piece may retreat when it is the attacker and a
    // defender is matched. The key piece may step aside when it defends and an attacker is
    // matched.
    if (piece == PIECE_RETREATS && g.attacker == PIECE_RETREATS && g.defender != PIECE_UNMATCHED)
        return can_retreat_to(g, piece, region);
    if (piece == PIECE_KEY && g.defender == PIECE_KEY && g.attacker != PIECE_UNMATCHED)
        return can_step_sideways_to(g, piece, region);
    return false;
}

// "C": a fight card of the side not yet chosen, among the unspent cards
// (or, after card 8 or 19 was put aside, among the spent ones); "C -1":
// side 0's piece 0 fighting without cards, or side 1 going on from its
// option to the cards.
bool card_allowed(const GameState& g, int side, int card) {
    // -1 means different things for each side, so the side decides which phase allows it.
    if (card == -1) {
        if (side == 1) return g.phase == PHASE_DEFENDER_OPTION;
        return g.phase == PHASE_CHOOSE_CARDS && g.fighter_side0 == 0 && g.side_choice[0] == -1 &&
               g.card_returned == 0;
    }
    const bool may_choose =
        g.phase == PHASE_CHOOSE_CARDS || (g.phase == PHASE_DEFENDER_OPTION && side == 1);
    // card / SIDE_CARDS gives the card's owner, so each side's cards form a block. The card's used
    // flag must equal card_returned, so after a card is returned only spent cards qualify.
    return may_choose && card / SIDE_CARDS == side && card_number(card) < FIGHT_CARDS &&
           g.side_choice[side] == -1 && g.cards[card].used == g.card_returned;
}

bool substitute_allowed(const GameState& g, int side) {
    // Only side 1, in its option phase, against a matched attacker, while the key or the
    // substitute defends, and only when pair_together allows it.
    return g.phase == PHASE_DEFENDER_OPTION && side == 1 && g.attacker != PIECE_UNMATCHED &&
           (g.defender == PIECE_KEY || g.defender == PIECE_SUBSTITUTE) && pair_together(g);
}

bool special_card_allowed(const GameState& g, int side, int card) {
    // Special cards are numbered from FIGHT_CARDS within the side's block. Each may be played
    // once, on the side's own turn.
    return sides_turn(g, PHASE_TURN, side) && card / SIDE_CARDS == side && card_number(card) >= FIGHT_CARDS &&
           !g.cards[card].used && can_play_special_card(g, card);
}

}  // namespace

bool peer_could_send(const GameState& g, const Instance& inst, char letter, const int f[3]) {
    const int side = inst.remote_side;
    // With no valid remote side, every letter is refused, including those that pass otherwise.
    if (side != 0 && side != 1) return false;
    switch (letter) {
    case 'A':
        // The attacker must be the one already chosen, and the target must be an opposing piece
        // standing in the battle region.
        return sides_turn(g, PHASE_CHOOSE_TARGET, side) && f[0] == g.attacker && !owned_by(g, f[1], side) &&
               g.pieces[f[1]].place == g.battle_region;
    case 'C': return card_allowed(g, side, f[0]);
    case 'E': return ability_move_allowed(g, side, f);
    // Only a client accepts a new game, and only while it is waiting.
    case 'G': return !inst.is_server && g.phase == PHASE_WAITING;
    case 'H': return substitute_allowed(g, side);
    case 'K':
        return side == 0 && (g.phase == PHASE_INTERCEPTION || g.phase == PHASE_TURN) && g.intercept_piece >= 0 &&
               g.pieces[PIECE_GUARD].place == GUARD_REGION;
    case 'M': return move_allowed(g, side, f);
    // Checked by the receiver's role rather than by the side: the token of the other role must
    // still be unset (-1).
    case 'P': return g.phase == PHASE_FIRST_PLAYER && g.tokens[1 - role_of(inst.is_server)] == -1;
    case 'R': return deployment_open(g, side) && f[0] == BUTTON_READY_SIDE0 + side && deployment_complete(g, side);
    case 'S': return special_card_allowed(g, side, f[0]);
    case 'V': return game_in_progress(g);
    case 'W':
        if (!deployment_open(g, side) || !owned_by(g, f[0], side)) return false;
        // A swap needs both pieces to be the side's own. A placement must pass can_deploy_to.
        if (f[2] == SWAP_MARKER) return owned_by(g, f[1], side);
        return can_deploy_to(g, f[0], f[1]);
    case 'X': return sides_turn(g, PHASE_TURN, side) && region_owner(g.regions[f[0]]) == side;
    case 'k': return side == 0 && g.phase == PHASE_INTERCEPTION;
    // The region card applies only to a region above 0 that side 1 owns.
    case 's': return sides_turn(g, PHASE_SCOUT, side) && f[0] > 0 && region_owner(g.regions[f[0]]) == 1;
    default: return true;
    }
}
