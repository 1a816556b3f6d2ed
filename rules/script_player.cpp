#include "rules/script_player.h"

#include <climits>

#include "rules/board.h"
#include "rules/combat.h"
#include "rules/roles.h"
#include "rules/setup.h"
#include "rules/turns.h"

namespace {

bool is_fight_card(int card) { return card_number(card) < FIGHT_CARDS; }

// Fight cards whose effects need further decisions (moves aside, cards put
// aside, both fighters removed) are played only when nothing else is left.
bool plain_card(int card) {
    static const int effects[] = {6, 7, 8, 16, 17, 18, 19};
    for (int e : effects)
        if (card == e) return false;
    return true;
}

int pick_card(const GameState& g, int side) {
    const int first = side * SIDE_CARDS;
    const bool among_spent = g.kept_card[side] != -1;
    int fallback = -1;
    for (int c = first; c < first + SIDE_CARDS; ++c) {
        if (!is_fight_card(c) || c == g.kept_card[side]) continue;
        if ((g.cards[c].used != 0) != among_spent) continue;
        if (plain_card(c)) return c;
        if (fallback < 0) fallback = c;
    }
    return fallback;
}

// The move of the side to move: an attack when wanted and possible, else the
// step that goes farthest toward the other end of the board.
bool make_move(GameState& g, bool want_fight) {
    const int side = g.current_side;
    int best_piece = -1, best_region = -1, best_score = INT_MIN;
    for (int p = side * SIDE_PIECES; p < (side + 1) * SIDE_PIECES; ++p) {
        const int from = g.pieces[p].place;
        if (from < 0) continue;
        for (int r = 0; r < REGION_COUNT; ++r) {
            if (r == from || !can_move_to(g, p, r)) continue;
            const bool attack = region_owner(g.regions[r]) == 1 - side;
            const int progress = side == 1 ? r - from : from - r;
            int score = progress * 10 + p % SIDE_PIECES;
            if (attack) score += want_fight ? 1000 : -1000;
            if (score > best_score) {
                best_score = score;
                best_piece = p;
                best_region = r;
            }
        }
    }
    if (best_piece < 0) return false;
    move_piece(g, best_piece, best_region, 0);
    return true;
}

bool card_move(GameState& g) {
    for (int side = 0; side < 2; ++side) {
        if (!g.retreat_allowed[side]) continue;
        const int piece = side == 0 ? g.fighter_side0 : g.fighter_side1;
        for (int r = 0; r < REGION_COUNT; ++r) {
            const bool ok =
                side == 0 ? can_step_sideways_to(g, piece, r) : can_retreat_to(g, piece, r);
            if (ok) {
                ability_move(g, piece, r, 0);
                return true;
            }
        }
    }
    return false;
}

// One action of whichever side must act; false when there is none.
bool step(GameState& g, bool want_fight, int& moves_made) {
    switch (g.phase) {
    case PHASE_TURN:
        if (!make_move(g, want_fight)) return false;
        ++moves_made;
        return true;
    case PHASE_CHOOSE_TARGET: {
        if (g.battle_region < 0 || g.attacker < 0) return false;
        const Region& r = g.regions[g.battle_region];
        for (int i = 0; i < r.count; ++i)
            if (piece_side(r.occupants[i]) != piece_side(g.attacker)) {
                choose_target(g, g.attacker, r.occupants[i]);
                return true;
            }
        return false;
    }
    case PHASE_CHOOSE_CARDS:
        for (int side = 0; side < 2; ++side)
            if (g.side_choice[side] == -1) {
                const int card = pick_card(g, side);
                if (card < 0) return false;
                choose_card(g, side, card);
                return true;
            }
        return false;
    case PHASE_RESULT:
        acknowledge(g, 0);
        acknowledge(g, 1);
        return true;
    case PHASE_CARD_MOVE:
        return card_move(g);
    case PHASE_INTERCEPTION:
        decline_intercept(g);
        return true;
    case PHASE_DEFENDER_OPTION:
        choose_card(g, 1, -1);
        return true;
    default:
        return false;
    }
}

void deploy_side(GameState& g, int side, const std::function<void()>& after_action) {
    const int home = side == 1 ? SIDE1_HOME : SIDE0_HOME;
    // The other zone regions first, home last (where the rest may go by itself).
    for (int pass = 0; pass < 2; ++pass)
        for (int r = 0; r < REGION_COUNT; ++r) {
            if ((r == home) != (pass == 1)) continue;
            const int quota = deployment_quota(r, side);
            for (int p = side * SIDE_PIECES; p < (side + 1) * SIDE_PIECES; ++p) {
                if (g.regions[r].count >= quota) break;
                if (g.pieces[p].place != -1 || !can_deploy_to(g, p, r)) continue;
                deploy_piece(g, p, r, g.regions[r].count);
                update_ready_button(g, side);
                after_action();
            }
        }
}

}  // namespace

bool play_script(Instance& inst, ScriptStage stage, int side, int moves,
                 const std::function<void()>& after_action) {
    GameState& g = inst.game;
    // Before the choice the window shows the tokens from the side asked for.
    inst.local_side = side;
    inst.remote_side = 1 - side;
    begin_first_player_choice(g);
    after_action();
    if (stage == SCRIPT_TOKENS) return true;

    // Token 1 asks to move first (side 0), token 0 to move second; this
    // instance starts the game as the server would.
    inst.is_server = true;
    // Nobody to announce the new game to.
    choose_first_player(g, 1, side == 0 ? 1 : 0);
    choose_first_player(g, 0, side == 0 ? 0 : 1);
    after_action();
    if (g.phase != PHASE_DEPLOYMENT || inst.local_side != side) return false;
    if (stage == SCRIPT_LINEUP) return true;

    deploy_side(g, 0, after_action);
    deploy_side(g, 1, after_action);
    if (stage == SCRIPT_DEPLOYMENT) return true;

    declare_ready(g, BUTTON_READY_SIDE0);
    declare_ready(g, BUTTON_READY_SIDE1);
    after_action();
    if (g.phase != PHASE_TURN) return false;

    const bool fight = stage == SCRIPT_FIGHT;
    int moves_made = 0;
    for (int n = 0; n < 2000; ++n) {
        if (g.phase == PHASE_RESULT && g.after_ack == AFTER_ACK_NEW_CHOICE)
            return stage == SCRIPT_GAME_OVER;  // the game ended by itself
        if (fight && g.phase == PHASE_RESULT && g.after_ack == AFTER_ACK_FINISH_FIGHT) return true;
        if (!fight && g.phase == PHASE_TURN && moves_made >= moves) break;
        if (!step(g, fight, moves_made)) return false;
        after_action();
    }
    if (fight || g.phase != PHASE_TURN) return false;
    if (stage == SCRIPT_GAME_OVER) {
        concede(g, 1 - inst.local_side);
        after_action();
    }
    return true;
}
