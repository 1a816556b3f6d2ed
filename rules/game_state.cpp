/*
 * Holds the helpers that work on the shared game record. They set up an empty record, set who sees
 * each piece, and keep the tally by role. They also answer, for the local instance, whether its
 * player may act and whether a game is under way. Only local_may_act and game_in_progress read the
 * instance.
 */
#include "rules/game_state.h"

#include <cstring>

#include "app/instance.h"
#include "rules/combat.h"
#include "rules/scene_reports.h"

void show_to_opponent(GameState& g, int piece) {
    // The value 3 sets bits 0 and 1, so both sides see the front. An index out of range is
    // ignored.
    if (piece >= 0 && piece < PIECE_COUNT) g.shown[piece] = 3;
}

void hide_from_opponent(GameState& g, int piece) {
    // Only the owner's bit is set. For example, piece 12 belongs to side 1, so its value is 2.
    if (piece >= 0 && piece < PIECE_COUNT) g.shown[piece] = static_cast<uint8_t>(1 << piece_side(piece));
}

void show_all_pieces(GameState& g) {
    for (int i = 0; i < PIECE_COUNT; ++i) show_to_opponent(g, i);
}

void hide_all_pieces(GameState& g) {
    for (int i = 0; i < PIECE_COUNT; ++i) hide_from_opponent(g, i);
}

void init_object_defaults(GameState& g) {
    // Zeroing first fixes every byte, padding included, so two records compare equal byte for
    // byte. The fields that use -1 for none are set after this.
    std::memset(&g, 0, sizeof g);
    for (int i = 0; i < PIECE_COUNT; ++i) {
        g.pieces[i].index = i;
        g.pieces[i].side = piece_side(i);
        g.pieces[i].opponent = -1;
    }
    for (int i = 0; i < REGION_COUNT; ++i) {
        g.regions[i].index = i;
        for (int& o : g.regions[i].occupants) o = -1;
    }
    for (int k = 0; k < CARD_COUNT; ++k) {
        // Which side a card belongs to never changes.
        g.cards[k].index = k;
        // Cards 0 to 10 are side 0's and cards 11 to 21 are side 1's.
        g.cards[k].side = k >= SIDE_CARDS ? 1 : 0;
    }
    g.side_choice[0] = g.side_choice[1] = -1;
    g.tokens[0] = g.tokens[1] = -1;
    // The server starts as side 1 (main_sdl.cpp); each game's choice sets it.
    g.server_side = 1;
    g.intercept_piece = -1;
    g.kept_card[0] = g.kept_card[1] = -1;
    g.fighter_side0 = g.fighter_side1 = -1;
    hide_all_pieces(g);
    g.attacker = g.defender = g.battle_region = -1;
}

void count_result(GameState& g, bool is_server, int side, bool won, int how_many) {
    if (side != 0 && side != 1) return;
    // The client records its own result mirrored in the server's tally. A client win as side 0
    // adds to server_losses[1].
    if (is_server) (won ? g.server_wins : g.server_losses)[side] += how_many;
    else (won ? g.server_losses : g.server_wins)[1 - side] += how_many;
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
    // Side 1 is held back while side0's choice must come first, even if it has not chosen.
    case PHASE_CHOOSE_CARDS: return g.side_choice[own] == -1 && !(own == 1 && side1_waits_for_side0(g));
    case PHASE_RESULT: return g.side_done[own] == 0;
    case PHASE_CARD_MOVE: return g.retreat_allowed[own] == 1;
    case PHASE_INTERCEPTION: return own == 0;
    case PHASE_DEFENDER_OPTION: return own == 1;
    case PHASE_DEPLOYMENT: return g.side_done[own] == 0;
    // The token is kept by role, not by side, because sides are not assigned until the choice is
    // made.
    case PHASE_FIRST_PLAYER: return g.tokens[role_of(inst.is_server)] == -1;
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

// The record is not read; the scene reads it for itself when it handles the report.
void refresh_turn_cursor(const GameState&) { report_to_scene(SceneReportKind::TURN_CURSOR); }
