#include "app/click_handler.h"

#include "app/board_marks.h"
#include "app/event_log.h"
#include "net/session_check.h"
#include "net/undo_answer.h"
#include "app/game_clock.h"
#include "app/instance.h"
#include "app/message_log.h"
#include "data/game_data.h"
#include "net/protocol.h"
#include "rules/board.h"
#include "rules/combat.h"
#include "rules/roles.h"
#include "rules/setup.h"
#include "rules/special_cards.h"
#include "rules/turns.h"
#include "scene/arrange.h"
#include "scene/show_reports.h"
#include "scene/view_queries.h"

namespace {

// A game action of the local player withdraws its own undo request, since
// the peer's copy of that action hides the peer's offer: the answer "U" can
// no longer come. Two messages leave the peer's offer standing and so keep
// the request: "X" (reordering a stack is no rule action) and a first "c"
// (the peer only records it until it acknowledges too). Withdrawing then
// would drop a "U" that the peer applies.
void withdraw_own_undo_request(Instance& inst) { inst.undo_request_pending = false; }

bool undo_offer_open(const Instance& inst) {
    if (undo_answered_in_words(inst)) return inst.undo_offer_pending;
    const Scene& s = inst.scene();
    if (!s.buttons[BUTTON_UNDO_ACCEPT].visible) return false;
    const int32_t shown_for = game_clock.now() - s.undo_offer_ms;
    return shown_for >= 0 && shown_for < UNDO_OFFER_MS;
}

void select_piece(GameState&, Instance& inst, int piece) {
    inst.selected_piece = piece;
    lift_piece(inst.scene(), piece);
}

bool on_board(const GameState& g, int piece) { return g.pieces[piece].place != -1; }

void cycle_stack(GameState& g, Instance& inst, const Picks& picks) {
    if (g.phase != PHASE_TURN || g.current_side != inst.local_side) return;
    const int r = picks.region(nullptr);
    if (r >= 0 && region_owner(g.regions[r]) == inst.local_side) {
        // No rule action: the peer's undo offer shown here stays, and so
        // does its request there (its answer is applied after this "X" on
        // both screens).
        rotate_stack(g, r);
        send_cycle_region(r);
    }
}

void deployment_click(GameState& g, Instance& inst, const Picks& picks) {
    const int p = picks.piece();
    if (p >= 0) {
        if (g.pieces[p].side != inst.local_side) return;
        const int selected = inst.selected_piece;
        if (selected < 0) {
            select_piece(g, inst, p);
            return;
        }
        lower_piece(inst.scene(), selected);
        if (p == selected) {
            inst.selected_piece = -1;
            return;
        }
        if (!on_board(g, selected) || !on_board(g, p)) {
            select_piece(g, inst, p);
            return;
        }
        swap_pieces(g, selected, p);
        update_ready_button(g, g.pieces[selected].side);
        send_swap_pieces(selected, p);
        inst.selected_piece = -1;
        return;
    }
    if (inst.selected_piece >= 0) {
        const int selected = inst.selected_piece;
        int slot = 0;
        const int r = picks.region(&slot);
        if (r >= 0 && can_deploy_to(g, selected, r)) {
            send_deploy_piece(selected, r, slot);
            deploy_piece(g, selected, r, slot);
            update_ready_button(g, g.pieces[selected].side);
            inst.selected_piece = -1;
        }
        return;
    }
    const int b = picks.button();
    const int own_ready = inst.local_side == 0 ? BUTTON_READY_SIDE0 : BUTTON_READY_SIDE1;
    if (b == own_ready) {
        send_declare_ready(b);
        declare_ready(g, b);
    }
}

// Phase 4: the fighter whose card allows it steps aside (card 6, side 0) or
// retreats (card 17, side 1).
bool card_granted_move(GameState& g, Instance& inst, const Picks& picks) {
    int slot = 0;
    const int r = picks.region(&slot);
    if (r < 0) return false;
    if (inst.local_side == 0 && g.retreat_allowed[0] &&
        can_step_sideways_to(g, g.fighter_side0, r)) {
        const int piece = g.fighter_side0;
        send_ability_move(piece, r, slot);
        ability_move(g, piece, r, slot);
        return true;
    }
    if (inst.local_side == 1 && g.retreat_allowed[1] && can_retreat_to(g, g.fighter_side1, r)) {
        const int piece = g.fighter_side1;
        send_ability_move(piece, r, slot);
        ability_move(g, piece, r, slot);
        return true;
    }
    return false;
}

// Returns whether the peer only records this acknowledgement (it has not
// acknowledged yet), so that nothing hides its undo offer.
bool acknowledge_result(GameState& g, Instance& inst) {
    // One acknowledgement per player and result: a second click would run
    // the continuation twice on this instance only.
    if (g.side_done[inst.local_side] != 0) return false;
    const bool peer_only_records = g.side_done[inst.remote_side] == 0;
    if (g.after_ack == AFTER_ACK_TO_SIDE0) inst.selected_piece = -1;
    send_acknowledge();
    acknowledge(g, inst.local_side);
    return peer_only_records;
}

void interception_declined(GameState& g, const Picks& picks) {
    const bool guard_in_place = g.pieces[PIECE_GUARD].place == GUARD_REGION;
    if (guard_in_place && picks.region(nullptr) != INTERCEPT_TO && picks.piece() != g.attacker) return;
    decline_intercept(g);
    send_decline_intercept();
}

bool interception(GameState& g, const Picks& picks) {
    if (picks.piece() == PIECE_GUARD && g.pieces[PIECE_GUARD].place == GUARD_REGION) {
        intercept_jump(g);
        send_intercept_jump();
        return true;
    }
    return false;
}

bool fight_card(GameState& g, Instance& inst, const Picks& picks) {
    const int own = inst.local_side;
    const int k = picks.combat_card();
    const bool offered = !(own == 1 && side1_waits_for_side0(g));
    if (k >= 0 && offered && g.cards[k].side == own && g.side_choice[own] == -1 &&
        g.cards[k].used == g.card_returned) {
        choose_card(g, own, k);
        send_choose_card(k);
        return true;
    }
    if (picks.piece() == 0 && own == 0 && g.fighter_side0 == 0 && g.side_choice[0] == -1 &&
        g.card_returned == 0) {
        send_fight_without_cards();
        fight_without_cards(g);
        return true;
    }
    return false;
}

// Phase 6 only: side 1 decides these before any card is chosen, so no card
// of side 0 can be on its way while the fight changes under it.
bool defender_options(GameState& g, const Picks& picks) {
    if (g.attacker == PIECE_RETREATS && g.defender != PIECE_UNMATCHED) {
        int slot = 0;
        const int r = picks.region(&slot);
        if (r >= 0 && can_retreat_to(g, 11, r)) {
            send_ability_move(11, r, slot);
            ability_move(g, 11, r, slot);
            return true;
        }
    }
    if (g.defender == PIECE_KEY && g.attacker != PIECE_UNMATCHED) {
        int slot = 0;
        const int r = picks.region(&slot);
        if (r >= 0 && can_step_sideways_to(g, 9, r)) {
            send_ability_move(9, r, slot);
            ability_move(g, 9, r, slot);
            return true;
        }
        if (picks.board_piece() == PIECE_SUBSTITUTE && pair_together(g)) {
            send_substitute_defender();
            substitute_defender(g);
            // Piece 10 now defends and the option is taken: the next test
            // would see the same click on piece 10 and send a second "H",
            // which changes nothing here and which the peer refuses, the
            // defender's option being over.
            return true;
        }
    }
    if (g.defender == PIECE_SUBSTITUTE && g.attacker != PIECE_UNMATCHED && pair_together(g)) {
        const int p = picks.board_piece();
        if (p == PIECE_KEY || p == PIECE_SUBSTITUTE) {
            send_substitute_defender();
            substitute_defender(g);
        }
    }
    return false;
}

void choose_target_click(GameState& g, Instance& inst, const Picks& picks) {
    const int p = picks.board_piece();
    if (p >= 0 && g.pieces[p].side == inst.remote_side && g.pieces[p].place == g.battle_region) {
        const int attacker = g.attacker;
        choose_target(g, attacker, p);
        send_choose_target(attacker, p);
    }
}

void region_card_click(GameState& g, const Picks& picks) {
    const int r = picks.region(nullptr);
    if (r > 0 && region_owner(g.regions[r]) == 1) {
        send_apply_region_card(r);
        apply_region_card(g, r);
    }
}

void recall_click(GameState& g, const Picks& picks) {
    const int p = picks.board_piece();
    if (p >= 0 && g.pieces[p].side == 0) {
        move_piece(g, p, 15, 0);
        send_move_piece(p, 15, 0);
    }
}

void turn_click(GameState& g, Instance& inst, const Picks& picks) {
    const int k = picks.special_card();
    if (k >= 0 && g.cards[k].side == inst.local_side && !g.cards[k].used) {
        if (can_play_special_card(g, k)) {
            play_special_card(g, k);
            send_play_special_card(k);
        }
        return;
    }
    const int p = picks.board_piece();
    if (p >= 0 && g.pieces[p].side == inst.local_side && p != inst.selected_piece) {
        if (inst.selected_piece >= 0) lower_piece(inst.scene(), inst.selected_piece);
        select_piece(g, inst, p);
        return;
    }
    const int selected = inst.selected_piece;
    if (p >= 0) {
        if (selected < 0) return;
        const int place = g.pieces[p].place;
        if (can_move_to(g, selected, place)) {
            send_move_piece(selected, place, 10);
            if (move_piece(g, selected, place, 10)) {
                choose_target(g, selected, p);
                send_choose_target(selected, p);
            }
            return;
        }
    }
    if (selected >= 0) {
        int slot = 0;
        const int r = picks.region(&slot);
        if (r >= 0 && can_move_to(g, selected, r)) {
            send_move_piece(selected, r, slot);
            move_piece(g, selected, r, slot);
        }
    }
}

// kept_lines: lines sent that leave the own undo request standing.
void left_click(GameState& g, Instance& inst, const Picks& picks, int& kept_lines) {
    if (picks.button() == BUTTON_UNDO_ACCEPT) {
        if (!undo_offer_open(inst)) {
            // Lapsed: the requester may be acting again by now.
            inst.scene().buttons[BUTTON_UNDO_ACCEPT].visible = 0;
            return;
        }
        add_line(inst.log, game_texts.undo_granted, LOG_SYSTEM);
        withdraw_own_undo_request(inst);
        close_undo_offer(inst);
        send_undo_accept();
        apply_undo(g, inst.remote_side);
        return;
    }
    if (undo_request_open(inst)) return;

    if (g.phase == PHASE_DEPLOYMENT && g.side_done[inst.local_side] == 0) {
        deployment_click(g, inst, picks);
        return;
    }
    if (g.phase == PHASE_CARD_MOVE && card_granted_move(g, inst, picks)) return;
    if (g.phase == PHASE_RESULT && acknowledge_result(g, inst)) kept_lines += 1;
    if (g.phase == PHASE_INTERCEPTION && inst.local_side == 0) interception_declined(g, picks);
    if ((g.phase == PHASE_INTERCEPTION || g.phase == PHASE_TURN) && inst.local_side == 0 &&
        g.intercept_piece >= 0 &&
        (g.phase == PHASE_INTERCEPTION || inst.selected_piece == 1)) {
        if (interception(g, picks)) return;
    }
    if (g.phase == PHASE_DEFENDER_OPTION && inst.local_side == 1 &&
        picks.board_piece() == g.fighter_side0) {
        choose_card(g, 1, -1);
        send_choose_card(-1);
        return;
    }
    if (g.phase == PHASE_CHOOSE_CARDS ||
        (g.phase == PHASE_DEFENDER_OPTION && inst.local_side == 1)) {
        if (fight_card(g, inst, picks)) return;
    }
    if (inst.local_side == 1 && g.phase == PHASE_DEFENDER_OPTION) {
        if (defender_options(g, picks)) return;
    }
    const bool own_turn = g.current_side == inst.local_side;
    if (g.phase == PHASE_CHOOSE_TARGET && own_turn) {
        choose_target_click(g, inst, picks);
        return;
    }
    if (g.phase == PHASE_SCOUT && own_turn) {
        region_card_click(g, picks);
        return;
    }
    if (g.phase == PHASE_RECALL && own_turn) {
        recall_click(g, picks);
        return;
    }
    if (g.phase == PHASE_TURN && own_turn) turn_click(g, inst, picks);
}

}  // namespace

namespace {

void button_down(GameState& g, Instance& inst, int button, const Picks& picks, int& kept_lines) {
    if (g.phase == PHASE_FIRST_PLAYER) {
        const int b = picks.button();
        // Only the three tokens count; an undo-accept button left visible
        // must not be taken for a fourth token.
        if (g.tokens[role_of(inst.is_server)] != -1 || b < BUTTON_TOKEN_SECOND || b > BUTTON_TOKEN_CHANCE) return;
        send_choose_first_player(b);
        if (choose_first_player(g, 1, b)) send_new_game(g);
        return;
    }
    if (button == MOUSE_MIDDLE || button == MOUSE_RIGHT) {
        if (undo_request_open(inst)) return;
        const int sent_before = inst.lines_sent;
        cycle_stack(g, inst, picks);
        kept_lines += inst.lines_sent - sent_before;
        return;
    }
    if (button == MOUSE_LEFT) left_click(g, inst, picks, kept_lines);
}

}  // namespace

void handle_click(GameState& g, int button, const Picks& picks) {
    Instance& inst = instance();
    request_redraw();
    if (button == MOUSE_WHEEL_UP) {
        if (inst.log.scroll <= 99) inst.log.scroll += 1;
        return;
    }
    if (button == MOUSE_WHEEL_DOWN) {
        if (inst.log.scroll > 0) inst.log.scroll -= 1;
        return;
    }
    const int sent_before = inst.lines_sent;
    int kept_lines = 0;
    button_down(g, inst, button, picks, kept_lines);
    if (inst.lines_sent - sent_before > kept_lines) withdraw_own_undo_request(inst);
    if (inst.lines_sent != sent_before) clear_peer_move(inst);
    tell_game_events(inst);
    check_sync_points(inst);
}

// A game message of the peer does not end the hold: it may have crossed
// the request, and the peer then shows the offer after it and may still
// accept.
bool undo_request_open(const Instance& inst) {
    if (!inst.undo_request_pending) return false;
    if (undo_answered_in_words(inst)) return true;
    const int32_t waited = game_clock.now() - inst.undo_request_ms;
    return waited >= 0 && waited < UNDO_HOLD_MS;
}

void open_undo_offer(Instance& inst) {
    Scene& s = inst.scene();
    s.undo_offer_ms = game_clock.now();
    show_undo_offer(s);
    if (undo_answered_in_words(inst)) {
        inst.undo_offer_pending = true;
        return;
    }
    // Shown as show_undo_offer fades it in, then faded out as it lapses.
    constexpr double FADE_S = 0.3;
    ButtonLook& b = s.buttons[BUTTON_UNDO_ACCEPT];
    const double lapses_at = s.undo_offer_ms / 1000.0 + UNDO_OFFER_MS / 1000.0;
    const double hold = lapses_at - FADE_S - animation_end_time(b);
    if (hold > 0) push_keyframe(b, hold);
    push_keyframe(b, FADE_S);
    b.target.brightness = 0;
}

void on_mouse_button(int button, int event_type, int x, int y) {
    if (event_type != EVENT_MOUSE_BUTTON_DOWN) {
        request_redraw();
        return;
    }
    GameState& g = instance().game;
    handle_click(g, button, ScreenPicks(g, x, y));
}

// ---- picks from the screen ----

// The scene of the instance the click is for (the active one).
int ScreenPicks::piece() const { return pick_piece(instance().scene(), x_, y_); }
int ScreenPicks::board_piece() const { return pick_board_piece(g_, instance().scene(), x_, y_); }
int ScreenPicks::button() const { return pick_button(instance().scene(), x_, y_); }
int ScreenPicks::combat_card() const { return pick_combat_card(instance().scene(), x_, y_); }
int ScreenPicks::special_card() const { return pick_special_card(instance().scene(), x_, y_); }
int ScreenPicks::region(int* half) const { return pick_region(instance().scene(), x_, y_, half); }

// ---- picks named by the object clicked ----

ClickTarget ClickTarget::nothing(const GameState& g) { return ClickTarget(g); }

ClickTarget ClickTarget::on_piece(const GameState& g, int piece) {
    ClickTarget t(g);
    t.piece_ = piece;
    if (piece >= 0 && piece < PIECE_COUNT) t.region_ = g.pieces[piece].place;
    return t;
}

ClickTarget ClickTarget::on_region(const GameState& g, int region, int half) {
    ClickTarget t(g);
    t.region_ = region;
    t.half_ = half;
    return t;
}

ClickTarget ClickTarget::on_card(const GameState& g, int card) {
    ClickTarget t(g);
    t.card_ = card;
    return t;
}

ClickTarget ClickTarget::on_button(const GameState& g, int button) {
    ClickTarget t(g);
    t.button_ = button;
    return t;
}

namespace {
bool shown(const SceneObject& obj) { return obj.visible && obj.target.brightness != 0.0; }
}  // namespace

// Whether the object shows on the active instance's screen (the one the
// click is for).
int ClickTarget::piece() const {
    if (piece_ < 0 || piece_ >= PIECE_COUNT || !shown(instance().scene().pieces[piece_])) return -1;
    return piece_;
}

int ClickTarget::board_piece() const {
    const int p = piece();
    return (p >= 0 && g_->pieces[p].place != -1) ? p : -1;
}

int ClickTarget::button() const {
    if (button_ < 0 || button_ >= BUTTON_COUNT || !instance().scene().buttons[button_].visible) return -1;
    return button_;
}

int ClickTarget::combat_card() const {
    if (card_ < 0 || card_ >= CARD_COUNT || !shown(instance().scene().cards[card_])) return -1;
    return card_number(card_) <= 8 ? card_ : -1;
}

int ClickTarget::special_card() const {
    if (card_ < 0 || card_ >= CARD_COUNT || !shown(instance().scene().cards[card_])) return -1;
    return card_number(card_) >= 9 ? card_ : -1;
}

int ClickTarget::region(int* half) const {
    if (region_ < 0 || region_ >= REGION_COUNT) return -1;
    if (half) *half = half_;
    return region_;
}
