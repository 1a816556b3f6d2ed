/*
 * Lists what the computer player can do in the current position, each choice a Pick: a PickView
 * saying what it does and up to MAX_PICK_CLICKS mouse clicks that carry it out. list_picks calls
 * one builder per game phase, then keeps moves, deployments and exchanges outright and keeps every
 * other pick only if pick_acts, performing it on a scratch copy, sees a line sent. perform_pick
 * feeds the clicks through handle_click, as the mouse does. The scratch copy gets the click state
 * with its outward hooks cleared and exit_program made a no-op, and traces are off while a trial
 * runs.
 */
#include "bot/bot_picks.h"

#include "app/click_handler.h"
#include "app/instance.h"
#include "scene/scene_state.h"
#include "app/trace.h"
#include "rules/board.h"
#include "rules/combat.h"
#include "rules/roles.h"
#include "rules/special_cards.h"

namespace {

// A piece counts as on the board only when its index is valid and its place is a real region; a
// negative place means off the board.
bool on_board(const GameState& g, int piece) {
    return piece >= 0 && piece < PIECE_COUNT && g.pieces[piece].place >= 0 &&
           g.pieces[piece].place < REGION_COUNT;
}

// A card fading to zero brightness counts as hidden even while it is still visible.
bool card_shown(const CardLook& c) { return c.visible && c.target.brightness != 0.0; }

// Every field after the kind starts at -1, so the fields a builder leaves unset read as none.
PickView view_of(PickKind kind) { return PickView{kind, -1, -1, -1, -1, -1}; }

class PickList {
public:
    explicit PickList(std::vector<Pick>& out) : out_(out) {}
    // The returned reference lives in the caller's vector and is valid only until the next add,
    // since push_back may reallocate; each builder finishes a pick's clicks before adding another.
    Pick& add(const PickView& view) {
        Pick pick{};
        pick.view = view;
        out_.push_back(pick);
        return out_.back();
    }
private:
    std::vector<Pick>& out_;
};

void click(Pick& pick, ClickOn on, int index, int half = 0) {
    // Clicks beyond MAX_PICK_CLICKS are dropped without notice.
    if (pick.click_count < MAX_PICK_CLICKS) pick.clicks[pick.click_count++] = BotClick{on, index, half};
}

// Deployment: a piece is taken up from nothing selected, so that clicking
// it can never exchange it with a piece already held.
void take_up_for_deployment(Pick& pick, int selected, int piece) {
    // A piece already held needs no click.
    if (selected == piece) return;
    if (selected >= 0) click(pick, CLICK_PIECE, selected);  // puts the held piece down
    click(pick, CLICK_PIECE, piece);
}

void first_player_picks(const Instance& inst, PickList& list) {
    const GameState& g = inst.game;
    // Token picks exist only while this side's token slot, chosen by role_of, is still -1.
    if (g.tokens[role_of(inst.is_server)] != -1) return;
    // One pick for each visible button in the range from BUTTON_TOKEN_SECOND to
    // BUTTON_TOKEN_CHANCE.
    for (int b = BUTTON_TOKEN_SECOND; b <= BUTTON_TOKEN_CHANCE; ++b) {
        if (!inst.scene().buttons[b].visible) continue;
        PickView v = view_of(PICK_TOKEN);
        v.token = b;
        click(list.add(v), CLICK_BUTTON, b);
    }
}

void deployment_picks(const Instance& inst, PickList& list) {
    const GameState& g = inst.game;
    const int own = inst.local_side;
    // Nothing is offered once this side has finished deploying.
    if (g.side_done[own] != 0) return;
    const int selected = inst.selected_piece;
    // A side's pieces form one block of SIDE_PIECES indices starting at side * SIDE_PIECES.
    const int first = own * SIDE_PIECES;
    for (int p = first; p < first + SIDE_PIECES; ++p) {
        for (int r = 0; r < REGION_COUNT; ++r) {
            // The region a piece already stands on is skipped, so no pick deploys a piece to where
            // it is.
            if (r == g.pieces[p].place || !can_deploy_to(g, p, r)) continue;
            PickView v = view_of(PICK_DEPLOY);
            v.piece = p;
            v.region = r;
            Pick& pick = list.add(v);
            take_up_for_deployment(pick, selected, p);
            click(pick, CLICK_REGION, r, 0);
        }
    }
    for (int p = first; p < first + SIDE_PIECES; ++p) {
        // q starts after p, so each pair of own on-board pieces is offered once.
        for (int q = p + 1; q < first + SIDE_PIECES; ++q) {
            if (!on_board(g, p) || !on_board(g, q)) continue;
            PickView v = view_of(PICK_SWAP);
            v.piece = p;
            v.other = q;
            Pick& pick = list.add(v);
            // When q is the held piece, a click on p exchanges them; otherwise p is taken up first
            // and q clicked.
            if (selected == q) {
                click(pick, CLICK_PIECE, p);
            } else {
                take_up_for_deployment(pick, selected, p);
                click(pick, CLICK_PIECE, q);
            }
        }
    }
    const int ready = own == 0 ? BUTTON_READY_SIDE0 : BUTTON_READY_SIDE1;
    if (inst.scene().buttons[ready].visible) {
        Pick& pick = list.add(view_of(PICK_READY));
        // A held piece is clicked first to put it down before Ready is pressed.
        if (selected >= 0) click(pick, CLICK_PIECE, selected);
        click(pick, CLICK_BUTTON, ready);
    }
}

void turn_picks(const Instance& inst, PickList& list) {
    const GameState& g = inst.game;
    const int own = inst.local_side;
    const int selected = inst.selected_piece;
    // The indices from 9 to the end of the side's card block are the special cards; card_picks
    // offers the first nine as fight cards.
    for (int k = own * SIDE_CARDS + 9; k < own * SIDE_CARDS + SIDE_CARDS; ++k) {
        if (g.cards[k].used || !card_shown(inst.scene().cards[k]) || !can_play_special_card(g, k)) continue;
        PickView v = view_of(PICK_SPECIAL);
        v.card = k;
        click(list.add(v), CLICK_CARD, k);
    }
    for (int p = own * SIDE_PIECES; p < own * SIDE_PIECES + SIDE_PIECES; ++p) {
        if (!on_board(g, p)) continue;
        for (int r = 0; r < REGION_COUNT; ++r) {
            if (!can_move_to(g, p, r)) continue;
            PickView v = view_of(PICK_MOVE);
            v.piece = p;
            v.region = r;
            Pick& pick = list.add(v);
            // When the piece is already held, the region click alone makes the move.
            if (selected != p) click(pick, CLICK_PIECE, p);
            click(pick, CLICK_REGION, r, 0);
        }
    }
    // The guard may still strike a piece that jumped past it in the last
    // turn, before this turn's move: piece 1 is taken up and clicked again.
    if (own == 0 && g.intercept_piece >= 0 && g.pieces[PIECE_GUARD].place == GUARD_REGION) {
        Pick& pick = list.add(view_of(PICK_INTERCEPT));
        if (selected != PIECE_GUARD) click(pick, CLICK_PIECE, PIECE_GUARD);
        click(pick, CLICK_PIECE, PIECE_GUARD);
    }
}

void card_picks(const Instance& inst, PickList& list) {
    const GameState& g = inst.game;
    const int own = inst.local_side;
    // side_choice stays -1 until this side has chosen, so no card picks are offered once it has.
    if (g.side_choice[own] != -1) return;
    for (int k = own * SIDE_CARDS; k < own * SIDE_CARDS + 9; ++k) {
        // Cards are offered whose used flag equals card_returned: with card_returned 0 the unused
        // cards, otherwise the used ones.
        if (!card_shown(inst.scene().cards[k]) || g.cards[k].used != g.card_returned) continue;
        PickView v = view_of(PICK_CARD);
        v.card = k;
        click(list.add(v), CLICK_CARD, k);
    }
    // Only side 0 gets this pick, and only while its fighter is PIECE_NO_CARDS, no card has been
    // returned and that piece is on the board.
    if (own == 0 && g.fighter_side0 == PIECE_NO_CARDS && g.card_returned == 0 && on_board(g, PIECE_NO_CARDS)) {
        PickView v = view_of(PICK_NO_CARDS);
        v.piece = PIECE_NO_CARDS;
        click(list.add(v), CLICK_PIECE, PIECE_NO_CARDS);
    }
}

void defender_option_picks(const Instance& inst, const BotMemory& memory, PickList& list) {
    const GameState& g = inst.game;
    if (on_board(g, g.fighter_side0)) {
        PickView v = view_of(PICK_GO_ON);
        // other carries the bot's memory of the fighter, read from memory.view_of.
        v.other = memory.view_of[g.fighter_side0];
        click(list.add(v), CLICK_PIECE, g.fighter_side0);
    }
    card_picks(inst, list);
    // Offers piece 11 a pick for each region can_retreat_to allows, while attacker is
    // PIECE_RETREATS and defender is not PIECE_UNMATCHED.
    if (g.attacker == PIECE_RETREATS && g.defender != PIECE_UNMATCHED) {
        for (int r = 0; r < REGION_COUNT; ++r) {
            if (!can_retreat_to(g, 11, r)) continue;
            PickView v = view_of(PICK_STEP);
            v.piece = 11;
            v.region = r;
            click(list.add(v), CLICK_REGION, r, 0);
        }
    }
    if (g.defender == PIECE_KEY && g.attacker != PIECE_UNMATCHED) {
        for (int r = 0; r < REGION_COUNT; ++r) {
            if (!can_step_sideways_to(g, 9, r)) continue;
            PickView v = view_of(PICK_STEP);
            v.piece = 9;
            v.region = r;
            click(list.add(v), CLICK_REGION, r, 0);
        }
    }
    // Piece 10 is clicked only while pair_together holds and the defender is the key or the
    // substitute.
    if ((g.defender == PIECE_KEY || g.defender == PIECE_SUBSTITUTE) && g.attacker != PIECE_UNMATCHED && pair_together(g)) {
        PickView v = view_of(PICK_SUBSTITUTE);
        v.piece = 10;
        click(list.add(v), CLICK_PIECE, 10);
    }
}

void card_move_picks(const Instance& inst, PickList& list) {
    const GameState& g = inst.game;
    const int own = inst.local_side;
    // Nothing is offered unless this side may step; side 0's fighter steps sideways and side 1's
    // retreats.
    if (!g.retreat_allowed[own]) return;
    const int fighter = own == 0 ? g.fighter_side0 : g.fighter_side1;
    for (int r = 0; r < REGION_COUNT; ++r) {
        const bool ok = own == 0 ? can_step_sideways_to(g, fighter, r) : can_retreat_to(g, fighter, r);
        if (!ok) continue;
        PickView v = view_of(PICK_STEP);
        v.piece = fighter;
        v.region = r;
        click(list.add(v), CLICK_REGION, r, 0);
    }
}

void interception_picks(const Instance& inst, PickList& list) {
    const GameState& g = inst.game;
    // Only side 0 chooses here; declining is always offered, as a click on INTERCEPT_TO while the
    // guard is in place, else a click on nothing.
    if (inst.local_side != 0) return;
    const bool guard_in_place = g.pieces[PIECE_GUARD].place == GUARD_REGION;
    Pick& decline = list.add(view_of(PICK_DECLINE));
    if (guard_in_place) click(decline, CLICK_REGION, INTERCEPT_TO, 0);
    else click(decline, CLICK_NOTHING, -1);
    if (guard_in_place && g.intercept_piece >= 0) click(list.add(view_of(PICK_INTERCEPT)), CLICK_PIECE, PIECE_GUARD);
}

void target_picks(const Instance& inst, const BotMemory& memory, PickList& list) {
    const GameState& g = inst.game;
    // A battle region outside the board means there is nothing to target.
    if (g.battle_region < 0 || g.battle_region >= REGION_COUNT) return;
    const Region& r = g.regions[g.battle_region];
    // Occupants are read up to both the region's count and MAX_OCCUPANTS, and only remote-side
    // pieces become targets.
    for (int i = 0; i < r.count && i < MAX_OCCUPANTS; ++i) {
        const int p = r.occupants[i];
        if (p < 0 || p >= PIECE_COUNT || g.pieces[p].side != inst.remote_side) continue;
        PickView v = view_of(PICK_TARGET);
        v.other = memory.view_of[p];
        click(list.add(v), CLICK_PIECE, p);
    }
}

void scout_picks(const Instance& inst, PickList& list) {
    const GameState& g = inst.game;
    // Region 0 is never offered; only regions region_owner reports as 1 are.
    for (int r = 1; r < REGION_COUNT; ++r) {
        if (region_owner(g.regions[r]) != 1) continue;
        PickView v = view_of(PICK_SCOUT);
        v.region = r;
        click(list.add(v), CLICK_REGION, r, 0);
    }
}

void recall_picks(const Instance& inst, PickList& list) {
    const GameState& g = inst.game;
    // Only the first SIDE_PIECES indices are offered, whichever side is local.
    for (int p = 0; p < SIDE_PIECES; ++p) {
        if (!on_board(g, p)) continue;
        PickView v = view_of(PICK_RECALL);
        v.piece = p;
        click(list.add(v), CLICK_PIECE, p);
    }
}

// The target is built from the game as it stands when the click is performed, not when the pick
// was listed.
ClickTarget click_target(const GameState& g, const BotClick& c) {
    switch (c.on) {
    case CLICK_PIECE: return ClickTarget::on_piece(g, c.index);
    case CLICK_REGION: return ClickTarget::on_region(g, c.index, c.half);
    case CLICK_CARD: return ClickTarget::on_card(g, c.index);
    case CLICK_BUTTON: return ClickTarget::on_button(g, c.index);
    case CLICK_NOTHING:
    default: return ClickTarget::nothing(g);
    }
}

}  // namespace

std::vector<Pick> list_picks(const Instance& inst, const BotMemory& memory, Instance& scratch) {
    std::vector<Pick> out;
    PickList list(out);
    const GameState& g = inst.game;
    const int own = inst.local_side;
    const bool own_turn = g.current_side == own;

    // Accepting an undo is offered in every phase but the first-player choice, ahead of the
    // phase's own picks.
    if (inst.scene().buttons[BUTTON_UNDO_ACCEPT].visible && g.phase != PHASE_FIRST_PLAYER) {
        click(list.add(view_of(PICK_ACCEPT_UNDO)), CLICK_BUTTON, BUTTON_UNDO_ACCEPT);
    }
    switch (g.phase) {
    case PHASE_FIRST_PLAYER: first_player_picks(inst, list); break;
    case PHASE_DEPLOYMENT: deployment_picks(inst, list); break;
    case PHASE_TURN:
        // Turn, target, recall and scout picks need this side's turn; deployment, card, card-move
        // and interception picks do not.
        if (own_turn) turn_picks(inst, list);
        break;
    case PHASE_CHOOSE_TARGET:
        if (own_turn) target_picks(inst, memory, list);
        break;
    case PHASE_CHOOSE_CARDS: card_picks(inst, list); break;
    case PHASE_RESULT:
        // Acknowledging a result is a click on nothing, offered until this side is done.
        if (g.side_done[own] == 0) click(list.add(view_of(PICK_ACKNOWLEDGE)), CLICK_NOTHING, -1);
        break;
    case PHASE_CARD_MOVE: card_move_picks(inst, list); break;
    case PHASE_INTERCEPTION: interception_picks(inst, list); break;
    case PHASE_DEFENDER_OPTION:
        // The defender's options are offered only to side 1.
        if (own == 1) defender_option_picks(inst, memory, list);
        break;
    case PHASE_RECALL:
        if (own_turn) recall_picks(inst, list);
        break;
    case PHASE_SCOUT:
        if (own_turn) scout_picks(inst, list);
        break;
    default: break;
    }
    // Moves, deployments and exchanges follow from the rules' predicates,
    // which the handler applies as they stand. The other picks hang on the
    // handler's finer conditions (who may choose a card when, what a click
    // in a fight means): those are kept only when it acts on them.
    std::vector<Pick> kept;
    kept.reserve(out.size());
    for (const Pick& pick : out) {
        const PickKind k = pick.view.kind;
        if (k == PICK_MOVE || k == PICK_DEPLOY || k == PICK_SWAP || pick_acts(inst, pick, scratch))
            kept.push_back(pick);
    }
    return kept;
}

bool perform_pick(Instance& inst, const Pick& pick) {
    // ActiveInstance makes inst the active instance for the clicks, which run in order on the live
    // game.
    ActiveInstance active(inst);
    const int before = inst.lines_sent;
    for (int i = 0; i < pick.click_count; ++i)
        handle_click(inst.game, MOUSE_LEFT, click_target(inst.game, pick.clicks[i]));
    // Success means at least one line was sent; a pick that only changed local state counts as
    // having done nothing.
    return inst.lines_sent != before;
}

void copy_without_hooks(Instance& scratch, const Instance& inst) {
    copy_click_state(scratch, inst);
    // The outward hooks are cleared and exit_program replaced with a function that does nothing.
    scratch.send_line = nullptr;
    scratch.receive_line = nullptr;
    scratch.request_redraw = nullptr;
    scratch.set_cursor = nullptr;
    scratch.toggle_fullscreen = nullptr;
    scratch.exit_program = [](int) {};
}

bool pick_acts(const Instance& inst, const Pick& pick, Instance& scratch) {
    copy_without_hooks(scratch, inst);
    // The previous trace setting is restored afterwards, so trial clicks add no trace output even
    // with -v.
    const bool traces_were_on = traces_enabled;
    traces_enabled = false;
    const bool acted = perform_pick(scratch, pick);
    traces_enabled = traces_were_on;
    return acted;
}

const char* pick_kind_name(PickKind kind) {
    switch (kind) {
    case PICK_TOKEN: return "token";
    case PICK_DEPLOY: return "deploy";
    case PICK_SWAP: return "swap";
    case PICK_READY: return "ready";
    case PICK_MOVE: return "move";
    case PICK_SPECIAL: return "special card";
    case PICK_TARGET: return "target";
    case PICK_CARD: return "fight card";
    case PICK_NO_CARDS: return "no cards";
    case PICK_GO_ON: return "go on";
    case PICK_SUBSTITUTE: return "substitute";
    case PICK_STEP: return "step";
    case PICK_INTERCEPT: return "intercept";
    case PICK_DECLINE: return "decline";
    case PICK_SCOUT: return "scout";
    case PICK_RECALL: return "recall";
    case PICK_ACKNOWLEDGE: return "acknowledge";
    case PICK_ACCEPT_UNDO: return "accept undo";
    }
    // Reached for any value outside the listed kinds.
    return "?";
}
