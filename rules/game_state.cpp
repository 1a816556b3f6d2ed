#include "rules/game_state.h"

#include <cstring>

#include "app/instance.h"
#include "rules/combat.h"

void show_to_opponent(GameState& g, int piece) {
    if (piece >= 0 && piece < PIECE_COUNT) g.shown[piece] = 3;
}

void hide_from_opponent(GameState& g, int piece) {
    if (piece >= 0 && piece < PIECE_COUNT) g.shown[piece] = static_cast<uint8_t>(1 << piece_side(piece));
}

void show_all_pieces(GameState& g) {
    for (int i = 0; i < PIECE_COUNT; ++i) show_to_opponent(g, i);
}

void hide_all_pieces(GameState& g) {
    for (int i = 0; i < PIECE_COUNT; ++i) hide_from_opponent(g, i);
}

void init_object_defaults(GameState& g) {
    std::memset(&g, 0, sizeof g);
    for (Piece& p : g.pieces) init_piece_visuals(p);
    for (Piece& r : g.roster) init_piece_visuals(r);
    for (Region& r : g.regions) init_region_visuals(r);
    for (int k = 0; k < CARD_COUNT; ++k) {
        init_card_visuals(g.cards[k]);
        // Which side a card belongs to never changes.
        g.cards[k].index = k;
        g.cards[k].side = k >= SIDE_CARDS ? 1 : 0;
    }
    init_card_visuals(g.card_back);
    for (Button& b : g.buttons) init_button_visuals(b);
    reset_scene_object(g.flash);
    g.flash.target.brightness = 0;
    g.hover_index = -1;
    g.hover_kind = -1;
    g.side_choice[0] = g.side_choice[1] = -1;
    g.intercept_piece = -1;
    g.kept_card[0] = g.kept_card[1] = -1;
    g.fighter_side0 = g.fighter_side1 = -1;
    hide_all_pieces(g);
    g.attacker = g.defender = g.battle_region = -1;
}

bool local_may_act(const GameState& g) {
    const Instance& inst = instance();
    const int own = inst.local_side;
    switch (g.phase) {
    case PHASE_TURN:
    case PHASE_CHOOSE_TARGET:
    case PHASE_RECALL:
    case PHASE_SCOUT:
        return g.current_side == own;
    case PHASE_CHOOSE_CARDS: return g.side_choice[own] == -1 && !(own == 1 && side1_waits_for_side0(g));
    case PHASE_RESULT: return g.side_done[own] == 0;
    case PHASE_CARD_MOVE: return g.retreat_allowed[own] == 1;
    case PHASE_INTERCEPTION: return own == 0;
    case PHASE_DEFENDER_OPTION: return own == 1;
    case PHASE_DEPLOYMENT: return g.side_done[own] == 0;
    case PHASE_FIRST_PLAYER: return g.side_choice[1] == -1;
    default: return true;
    }
}

bool game_in_progress(const GameState& g) {
    if (g.phase == PHASE_DEPLOYMENT || g.phase == PHASE_FIRST_PLAYER || g.phase == PHASE_WAITING)
        return false;
    // The result phase after a game over: the game is decided, and a
    // concession there would count a second result.
    if (g.phase == PHASE_RESULT && g.after_ack == AFTER_ACK_NEW_CHOICE) return false;
    return true;
}

void set_turn_cursor(bool may_act, bool result_shown) {
    if (!result_shown) set_cursor_shape(may_act ? 0 : 1);
    else set_cursor_shape(may_act ? 2 : 3);
}

void set_cursor_shape(int kind) {
    if (kind < 0 || kind > 3) return;
    Instance& inst = instance();
    if (inst.set_cursor) inst.set_cursor(kind);
}

void refresh_turn_cursor(GameState& g) {
    set_turn_cursor(local_may_act(g), g.phase == PHASE_RESULT);
    g.buttons[BUTTON_UNDO_ACCEPT].visible = 0;
}
