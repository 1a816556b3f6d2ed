/*
 * Turns each scene report from the rule actions into changes to one instance's scene.
 * show_scene_report switches on the report's kind and range-checks each field it uses as an index;
 * a report that fails a check changes nothing. It then hands off to a small helper here or to the
 * arrange and layout code. The helpers read the game record as it stands and write target poses
 * and keyframes. Many steps push a keyframe first and then change the target, the order the undo
 * flash relies on to start bright and fade. The two undo snapshots are whole copies of the scene,
 * kept in the instance's scene keeper.
 */
#include "scene/show_reports.h"

#include <utility>

#include "app/instance.h"
#include "app/trace.h"
#include "rules/board.h"
#include "rules/roles.h"
#include "scene/arrange.h"
#include "scene/layout.h"
#include "scene/view_queries.h"

namespace {

// Report fields arrive as plain ints, so every index is range-checked before use. on_board also
// needs the piece's place to be a region, so a place of -1 fails it.
bool valid_piece(int p) { return p >= 0 && p < PIECE_COUNT; }
bool valid_card(int c) { return c >= 0 && c < CARD_COUNT; }
bool valid_region(int r) { return r >= 0 && r < REGION_COUNT; }
bool on_board(const GameState& g, int p) { return valid_piece(p) && valid_region(g.pieces[p].place); }

// Swaps the three colour channels with the rest colour. Running it twice on one object brings back
// the first colours, so it must run only once per object.
void exchange_colours(SceneObject& obj) {
    for (int c = 0; c < 3; ++c) std::swap(obj.colour[c], obj.rest_colour[c]);
}

// Any rule action hides the peer's undo offer, except one answered in
// words that is still open: it stays until it is accepted, declined or
// withdrawn (net/undo_answer.h).
void refresh_cursor(const GameState& g, const Instance& inst, Scene& s) {
    // The cursor shape depends on whether the local player may act and whether the game is in its
    // result phase.
    set_turn_cursor(local_may_act(g), g.phase == PHASE_RESULT);
    if (!inst.undo_offer_pending) s.buttons[BUTTON_UNDO_ACCEPT].visible = 0;
}

// Each region is placed at its board cell. The column step is a quarter of (width + 6) and the row
// step is height + 6. For example, a region 40 wide and 30 tall at column 2, row 1 aims at x 23, y
// 36. Regions are arranged with a last argument of false, where the report handlers pass true.
void lay_out_board(const GameState& g, Scene& s) {
    for (int i = 0; i < REGION_COUNT; ++i) {
        GameObject& r = s.regions[i];
        const BoardCell b = board_cell(i);
        set_target_xy(r, b.column * (r.width + 6) * 0.25, b.row * (r.height + 6));
        arrange_region(g, s, i, false);
        // The one-piece row across the middle stands out in a darker green.
        if (b.row == 3) set_colour(r, 0.1, 0.6, 0.0);
    }
}

// Every piece becomes visible, flat at z 0, and loses its marker and ghost. Flip and spin are left
// alone, so RECORD_ADOPTED sets faces separately afterwards.
void reset_piece_looks(Scene& s) {
    for (GameObject& p : s.pieces) {
        p.visible = 1;
        p.target.z = 0;
        p.target.marker = 0;
        p.target.ghost = 0;
    }
}

// A place of -1 means the piece is out of play. Its board object is hidden and its roster entry
// dims to brightness 0.
void retire_fallen(const GameState& g, Scene& s) {
    for (int i = 0; i < PIECE_COUNT; ++i) {
        if (g.pieces[i].place != -1) continue;
        s.pieces[i].visible = 0;
        GameObject& entry = s.roster[i];
        // Once: every receipt of a move runs this again.
        if (entry.target.brightness != 0) {
            // The keyframe is pushed before the brightness drops, so the dimming plays over 0.3.
            push_keyframe(entry, 0.3);
            entry.target.brightness = 0;
        }
    }
}

// A card chosen for the fight: shown played, or only the stand-in for it
// while this player may not see it yet.
void show_card_chosen(const GameState& g, Scene& s, int side, int card, int local) {
    // The opposite side has chosen once its choice is no longer -1.
    const bool other_chose = g.side_choice[1 - side] != -1;
    // When the card belongs to the opponent, the local side has already chosen. Clearing
    // card_back_shown then leaves reveal_cards nothing to swap later.
    if (other_chose || side == local) {
        show_card_played(s, card);
        if (side != local) s.card_back_shown = 0;
    } else if (g.fighter_side1 == PIECE_CHOOSES_LAST && local == 1 && g.fighter_side0 != PIECE_UNMATCHED) {
        // Piece 16 sees side 0's card before it chooses.
        show_card_played(s, card);
    } else {
        // The local player sees only that a card was chosen.
        show_card_back_played(s);
    }
}

void reveal_cards(const GameState& g, Scene& s, int local) {
    if (!s.card_back_shown) return;
    // The opponent's real card takes the stand-in's place and turns over.
    const int real = local == 1 ? g.side_choice[0] : g.side_choice[1];
    if (valid_card(real)) {
        s.cards[real].target = s.card_back.target;
        turn_face_up(s.cards[real]);
    }
    // Both are cleared whether or not a real card was found, so a second CARDS_REVEALED returns at
    // once.
    s.card_back.visible = 0;
    s.card_back_shown = 0;
}

void substitute_steps_in(const GameState& g, Scene& s, int region) {
    // The attacker stands apart, engaged with the defender.
    if (valid_region(region)) arrange_stack(g, s, region, g.regions[region].count - 1, true);
    // The key piece and the substitute trade their target heights. This happens even when the
    // region was invalid and nothing was arranged.
    const double z9 = s.pieces[PIECE_KEY].target.z;
    s.pieces[PIECE_KEY].target.z = s.pieces[PIECE_SUBSTITUTE].target.z;
    s.pieces[PIECE_SUBSTITUTE].target.z = z9;
}

void side0_hidden_again(const GameState& g, Scene& s, int local) {
    // Only what this screen shows depends on the side played here.
    if (local == 1) {
        for (GameObject& p : s.pieces) {
            if (p.side == 0) {
                turn_face_down(p);
                p.target.spin = 0;
                p.target.z = 0;
                p.target.ghost = 0;
            } else if (p.target.spin != 0) {
                push_keyframe(p, 0.2);
                p.target.spin = 0;
            }
        }
    }
    for (int i = 0; i < PIECE_COUNT; ++i)
        if (on_board(g, i)) lower_piece(s, i);
}

void turn_handed_over(const GameState& g, Scene& s, const Instance& inst) {
    for (GameObject& p : s.pieces) {
        if (p.side == inst.remote_side) {
            // The keyframe is pushed only when the flip changes, so a piece already at 180 does
            // not animate again. scene_shows_front does not count a flip of 180 as a front.
            if (p.target.flip != 180) push_keyframe(p, 0.2);
            p.target.flip = 180;
            p.target.spin = 0;
            p.target.z = 0;
            p.target.ghost = 0;
        } else if (p.side == inst.local_side && p.target.spin != 0) {
            push_keyframe(p, 0.2);
            p.target.spin = 0;
        }
    }
    // Every piece still in play, meaning a place other than -1, is lowered, whichever side it is
    // on.
    for (int i = 0; i < PIECE_COUNT; ++i)
        if (g.pieces[i].place != -1) lower_piece(s, i);
}

// taken is a bit set over piece indices. For example, 5 (binary 101) names pieces 0 and 2, which
// are struck only if they are not on the winner's side. Every piece gets a 0.5 keyframe,
// non-winners another 0.2, and pieces not on the local side turn face up.
void game_ended(Scene& s, int winner, int taken, int local) {
    for (int i = 0; i < PIECE_COUNT; ++i) {
        GameObject& p = s.pieces[i];
        push_keyframe(p, 0.5);
        if (p.side != winner) {
            if (taken >> i & 1) strike_piece(s, i, false);
            push_keyframe(p, 0.2);
        }
        if (p.side != local) turn_face_up(p);
    }
}

void piece_recalled(const GameState& g, Scene& s, int piece, int region) {
    recall_piece(s, piece, region);
    // It appears small, grows lifted while the stack gathers around it,
    // and the stack fans out again.
    GameObject& p = s.pieces[piece];
    // The order matters. The first gather runs while the target scale is 0. The 0.2 keyframe holds
    // the grown, lifted pose. Only then does the stack gather again and fan out.
    p.target.scale = 0;
    gather_region(g, s, region, 0.5);
    p.target.scale = 1;
    p.target.z = LIFT_Z;
    push_keyframe(p, 0.2);
    gather_region(g, s, region, 0.5);
    arrange_region(g, s, region, true);
}

void home_filled(const GameState& g, Scene& s, int home) {
    arrange_region(g, s, home, true);
    const Region& h = g.regions[home];
    // After the home is arranged, each occupant lights to brightness 1, lands at z 0, and has its
    // target time moved 0.2 later.
    for (int k = 0; k < h.count; ++k) {
        GameObject& p = s.pieces[h.occupants[k]];
        p.target.brightness = 1;
        p.target.z = 0;
        p.target.time += 0.2;
    }
}

void pieces_swapped(const GameState& g, Scene& s, int a, int b) {
    // a now stands where b stood and the other way round.
    const int ra = g.pieces[b].place;
    const int rb = g.pieces[a].place;
    arrange_region(g, s, ra, true);
    if (rb != ra) arrange_region(g, s, rb, true);
    // Both pieces' target times move 0.3 later than what the arranges set.
    s.pieces[a].target.time += 0.3;
    s.pieces[b].target.time += 0.3;
}

void undone(const GameState& g, Instance& inst, int side) {
    Scene& s = inst.scene();
    // The whole live scene is replaced by the side's snapshot; the caller has checked that side is
    // 0 or 1. The cursor and undo button are then refreshed for the record as it now stands.
    s = inst.scenes->snapshots[side];
    refresh_cursor(g, inst, s);
    // A white flash that starts at full brightness now and fades out.
    s.flash.key_count = 0;
    s.flash.target.brightness = 1;
    push_keyframe(s.flash, 0.3);
    s.flash.target.brightness = 0;
}

}  // namespace

void show_scene_report(Instance& inst, const SceneReport& r) {
    const GameState& g = inst.game;
    Scene& s = inst.scene();
    const int local = inst.local_side;
    using K = SceneReportKind;
    switch (r.kind) {
    case K::BOARD_SET_UP: lay_out_board(g, s); break;
    case K::PIECES_RESET: reset_piece_looks(s); break;
    case K::REGION_CHANGED:
        if (valid_region(r.a)) arrange_region(g, s, r.a, true);
        break;
    case K::STACK_GATHERS:
        // r.b is divided by 1000, so 500 gives the same 0.5 that piece_recalled passes directly.
        if (valid_region(r.a)) gather_region(g, s, r.a, r.b / 1000.0);
        break;
    case K::STACK_REORDERED:
        if (valid_region(r.a)) show_stack_reordered(g, s, r.a);
        break;
    case K::PIECE_MOVED:
        if (valid_piece(r.a) && valid_region(r.b)) show_piece_moved(g, s, r.a, r.b);
        break;
    case K::PIECE_CONFRONTS:
        if (valid_piece(r.a)) show_confrontation(g, s, r.a);
        break;
    case K::PIECE_MOVES_AGAIN:
        // The lift is set without a keyframe.
        if (valid_piece(r.a)) s.pieces[r.a].target.z = LIFT_Z;
        break;
    case K::PIECE_PLACED:
        if (valid_piece(r.a) && valid_region(r.b)) show_piece_placed(g, s, r.a, r.b);
        break;
    case K::PIECE_GOES_HOME_ITSELF:
        if (valid_piece(r.a)) push_keyframe(s.pieces[r.a], 0.2);
        break;
    case K::HOME_FILLED:
        if (valid_region(r.a)) home_filled(g, s, r.a);
        break;
    case K::PIECES_SWAPPED:
        if (on_board(g, r.a) && on_board(g, r.b)) pieces_swapped(g, s, r.a, r.b);
        break;
    case K::PIECE_TAKEN:
        // A nonzero r.b becomes strike_piece's flag; game_ended always passes false.
        if (valid_piece(r.a)) strike_piece(s, r.a, r.b != 0);
        break;
    case K::FALLEN_RETIRED: retire_fallen(g, s); break;
    case K::PIECE_RECALLED:
        if (valid_piece(r.a) && valid_region(r.b)) piece_recalled(g, s, r.a, r.b);
        break;
    case K::REGION_SCOUTED:
        if (valid_region(r.a)) reveal_region(g, s, r.a, local);
        break;
    case K::PIECES_ENGAGED:
        if (valid_piece(r.a) && valid_piece(r.b)) engage_pieces(s, r.a, r.b);
        break;
    case K::FIGHT_TAKEN_UP:
        if (valid_piece(r.a)) reveal_enemy_piece(s, r.a, true);
        if (valid_piece(r.b)) raise_piece_for_fight(s, r.b, true);
        break;
    case K::INTERCEPTION_BEGINS:
        if (valid_piece(r.a)) conceal_piece(s, r.a);
        if (valid_piece(r.b)) conceal_piece(s, r.b);
        // Piece r.c gets a 0.25 keyframe and a spin of 30, but only on side 0's screen.
        if (local == 0 && valid_piece(r.c)) {
            push_keyframe(s.pieces[r.c], 0.25);
            s.pieces[r.c].target.spin = 30;
        }
        break;
    case K::GUARD_STANDS_DOWN:
        if (valid_piece(r.a)) {
            push_keyframe(s.pieces[r.a], 0.25);
            s.pieces[r.a].target.spin = 0;
        }
        break;
    case K::INTERCEPTED:
        if (valid_piece(r.a)) {
            push_keyframe(s.pieces[r.a], 0.2);
            turn_face_up(s.pieces[r.a]);
        }
        if (valid_piece(r.b)) {
            turn_face_up(s.pieces[r.b]);
            s.pieces[r.b].target.spin = 0;
        }
        break;
    // Fixed piece indices need no check; SUBSTITUTE_STEPS_IN checks its region inside the helper.
    case K::SUBSTITUTE_SHOWN: turn_face_up(s.pieces[PIECE_SUBSTITUTE]); break;
    case K::SUBSTITUTE_STEPS_IN: substitute_steps_in(g, s, r.a); break;
    case K::KEY_PIECE_SHOWN: {
        GameObject& key = s.pieces[PIECE_KEY];
        // On side 1's screen, the key piece's flip target is set to 360 and its time moved 0.2
        // later before turn_face_up runs.
        if (local == 1) {
            key.target.flip = 360;
            key.target.time += 0.2;
        }
        turn_face_up(key);
        break;
    }
    case K::PIECE_TURNED_AWAY:
        // Only the opponent's pieces turn away; the local player's own pieces keep their faces.
        if (valid_piece(r.a) && s.pieces[r.a].side != local) turn_face_down(s.pieces[r.a]);
        break;
    case K::PIECE_LOST_ON_WAY_HOME:
        if (valid_piece(r.a) && valid_region(r.b)) {
            const GameObject& home = s.regions[r.b];
            push_keyframe(s.pieces[r.a], 0.3);
            // The target is the home's centre x and a point height / 2.1 below its centre y. For
            // example, a home at y 200 and 84 tall gives y 160.
            set_target_xy(s.pieces[r.a], home.target.x, home.target.y - home.height / 2.1);
        }
        break;
    case K::SIDE0_HIDDEN_AGAIN: side0_hidden_again(g, s, local); break;
    case K::CARD_CHOSEN:
        // The side must be 0 or 1, since show_card_chosen indexes side_choice[1 - side].
        if ((r.a == 0 || r.a == 1) && valid_card(r.b)) show_card_chosen(g, s, r.a, r.b, local);
        break;
    case K::CHOSEN_CARD_TAKEN_BACK:
        if (valid_card(r.a)) return_card(s, r.a);
        if (s.card_back_shown) withdraw_card_back(s);
        break;
    case K::FIGHT_WITHOUT_CARDS:
        if (s.card_back_shown) {
            withdraw_card_back(s);
            if (valid_card(r.a)) park_card(s, r.a);
        } else if (valid_card(r.a)) {
            return_card(s, r.a);
        }
        break;
    case K::CARDS_REVEALED: reveal_cards(g, s, local); break;
    case K::CARD_PUT_ASIDE:
        if (valid_card(r.a)) step_back(s, r.a);
        break;
    case K::CARD_BACK_TO_HAND:
        if (valid_card(r.a)) return_card(s, r.a);
        break;
    case K::CARD_PLAYED:
        if (valid_card(r.a)) show_card_played(s, r.a);
        break;
    case K::CARD_SPENT:
        if (valid_card(r.a)) spend_card(s, r.a);
        break;
    case K::CARD_RESTORED:
        if (valid_card(r.a)) restore_card(s, r.a);
        break;
    case K::FIGHT_CARDS_CLEARED: hide_card_back(s); break;
    case K::FIGHT_CLEARED: s.card_back_shown = 0; break;
    case K::RECORD_ADOPTED:
        // Every piece where the record has it and with the face the record
        // shows this side; the cards keep their places.
        reset_piece_looks(s);
        for (int i = 0; i < PIECE_COUNT; ++i) {
            // Own pieces are skipped, so their faces stay as they are.
            if (piece_side(i) == local) continue;
            if (piece_shown_to(g, i, local)) turn_face_up(s.pieces[i]);
            else turn_face_down(s.pieces[i]);
        }
        // The board is laid out after the faces are set, and fallen pieces are retired only
        // outside deployment, first-player choice and waiting.
        lay_out_board(g, s);
        if (g.phase != PHASE_DEPLOYMENT && g.phase != PHASE_FIRST_PLAYER && g.phase != PHASE_WAITING)
            retire_fallen(g, s);
        refresh_cursor(g, inst, s);
        break;
    case K::GAME_OBJECTS_SET_UP:
        s.hover_index = -1;
        s.hover_kind = -1;
        // Once per run side 1's objects take their other colour, so the two
        // sides differ in the plain-colour view.
        for (int i = SIDE_PIECES; i < PIECE_COUNT; ++i) exchange_colours(s.pieces[i]);
        for (int k = SIDE_CARDS; k < CARD_COUNT; ++k) exchange_colours(s.cards[k]);
        layout_cards(s);
        place_tokens(s, false);
        break;
    case K::TOKENS_SHOWN:
        for (int i = 0; i < TOKEN_COUNT; ++i) {
            s.buttons[i].visible = 0;
            // Buttons 0 to TOKEN_COUNT - 1 are the tokens. Each is hidden and then shown with a
            // staggered second argument: 0.05, 0.2, 0.35 and so on.
            show_object(s.buttons[i], 0.05 + 0.15 * i);
        }
        break;
    case K::TOKEN_CHOSEN:
        if (r.a >= 0 && r.a < TOKEN_COUNT) raise_button(s.buttons[r.a], false);
        break;
    case K::TOKENS_RESET:
        for (int i = 0; i < TOKEN_COUNT; ++i) lower_button(s.buttons[i], false);
        break;
    case K::NEW_GAME_SET_UP:
        s.hover_index = -1;
        s.hover_kind = -1;
        layout_cards(s);
        place_tokens(s, true);
        for (CardLook& c : s.cards) c.visible = 0;
        s.card_back.visible = 0;
        for (ButtonLook& b : s.buttons) b.visible = 0;
        layout_roster(s);
        break;
    case K::LINEUP_SET_UP: layout_lineup(s); break;
    case K::READY_BUTTON:
        if (r.a == 0 || r.a == 1) {
            // The two ready buttons sit next to each other, side 0's first. A zero r.b hides the
            // button. Otherwise only the local side's button is shown, dimmed, and only if it was
            // hidden.
            ButtonLook& b = s.buttons[BUTTON_READY_SIDE0 + r.a];
            if (!r.b) b.visible = 0;
            else if (!b.visible && r.a == local) show_object_dimmed(b, 0.35);
        }
        break;
    case K::READY_DECLARED:
        // Here r.a is a button index, not a side.
        if (r.a == BUTTON_READY_SIDE0 || r.a == BUTTON_READY_SIDE1) {
            raise_button(s.buttons[r.a], true);
            show_object(s.buttons[r.a], 0);
        }
        break;
    case K::CARDS_DEALT:
        for (ButtonLook& b : s.buttons) b.visible = 0;
        layout_cards(s);
        deal_cards(s);
        break;
    case K::PLAY_BEGUN: trace_board_geometry(s); break;
    case K::TURN_HANDED_OVER: turn_handed_over(g, s, inst); break;
    case K::TURN_BEGUN:
        // Every opened flag is cleared at the start of each turn.
        for (uint8_t& o : s.opened) o = 0;
        break;
    case K::TURN_CURSOR: refresh_cursor(g, inst, s); break;
    case K::GAME_ENDED: game_ended(s, r.a, r.b, local); break;
    case K::SNAPSHOT_TAKEN:
        // The whole live scene is copied into the side's snapshot, which is what UNDONE later
        // restores.
        if (r.a == 0 || r.a == 1) inst.scenes->snapshots[r.a] = s;
        break;
    case K::SNAPSHOT_COPIED:
        // snapshots[r.a] becomes a copy of snapshots[r.b]; both indices must be 0 or 1.
        if ((r.a == 0 || r.a == 1) && (r.b == 0 || r.b == 1)) inst.scenes->snapshots[r.a] = inst.scenes->snapshots[r.b];
        break;
    case K::UNDONE:
        if (r.a == 0 || r.a == 1) undone(g, inst, r.a);
        break;
    }
}

void show_undo_offer(Scene& s) {
    ButtonLook& b = s.buttons[BUTTON_UNDO_ACCEPT];
    // The undo accept button fades in and stays dimmed.
    show_object(b, 0.35);
    b.dimmed = 1;
}

void set_turn_cursor(bool may_act, bool result_shown) {
    // There are four shapes. 0 and 1 mean the player may or may not act; 2 and 3 mean the same
    // while a result is shown.
    if (!result_shown) set_cursor_shape(may_act ? 0 : 1);
    else set_cursor_shape(may_act ? 2 : 3);
}

void set_cursor_shape(int kind) {
    // Kinds outside 0 to 3 are ignored, and every kind is ignored while the active instance has no
    // set_cursor hook.
    if (kind < 0 || kind > 3) return;
    Instance& inst = instance();
    if (inst.set_cursor) inst.set_cursor(kind);
}
