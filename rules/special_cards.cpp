#include "rules/special_cards.h"

#include "app/instance.h"
#include "rules/board.h"
#include "rules/combat.h"
#include "rules/roles.h"
#include "rules/turns.h"
#include "rules/scene_reports.h"

namespace {

bool is_free(const Region& r) { return r.count < r.capacity; }

// Piece 16 comes back: it appears small in region 11, grows lifted while
// the stack gathers around it, and the stack fans out again.
void bring_back_piece_16(GameState& g) {
    Piece& p = g.pieces[PIECE_RETURNING];
    p.place = RETURN_REGION;
    insert_occupant(g.regions[RETURN_REGION], PIECE_RETURNING, 0);
    show_to_opponent(g, PIECE_RETURNING);
    report_to_scene(SceneReportKind::PIECE_RECALLED, PIECE_RETURNING, RETURN_REGION);
}

}  // namespace

bool can_play_special_card(const GameState& g, int card) {
    switch (card) {
    case CARD_SCOUT:
        for (int i = SIDE_PIECES; i < PIECE_COUNT; ++i) {
            const int place = g.pieces[i].place;
            if (place > SIDE1_HOME && place < REGION_COUNT) return true;
        }
        return false;
    case CARD_RECALL: {
        const Region& home = g.regions[SIDE0_HOME];
        return is_free(home) && region_owner(home) != 1;
    }
    case CARD_SECOND_MOVE:
        return true;
    case CARD_RETURN: {
        // Not on top of a pending second move: the return ends the turn,
        // which would spend card 20 and grant its move to the return.
        if (g.region_card_pending) return false;
        const Region& r = g.regions[RETURN_REGION];
        return g.pieces[PIECE_RETURNING].place == -1 && is_free(r) && region_owner(r) != 0;
    }
    default:
        return true;
    }
}

void play_special_card(GameState& g, int card) {
    if (card < 0 || card >= CARD_COUNT) return;
    report_to_scene(SceneReportKind::CARD_PLAYED, card);
    switch (card) {
    case CARD_SCOUT:
        g.phase = PHASE_SCOUT;
        break;
    case CARD_RECALL:
        g.phase = PHASE_RECALL;
        break;
    case CARD_SECOND_MOVE:
        g.region_card_pending = 1;
        break;
    case CARD_RETURN:
        bring_back_piece_16(g);
        // Spent before the turn ends, so the snapshot the end of the turn
        // takes no longer holds it.
        spend_card(g, CARD_RETURN);
        end_turn(g);
        return;
    default:
        break;
    }
    refresh_turn_cursor(g);
}

void apply_region_card(GameState& g, int region) {
    if (region >= 0 && region < REGION_COUNT) {
        report_to_scene(SceneReportKind::REGION_SCOUTED, region);
        const Region& r = g.regions[region];
        for (int i = 0; i < r.count && i < MAX_OCCUPANTS; ++i) show_to_opponent(g, r.occupants[i]);
    }
    g.phase = PHASE_TURN;
    spend_card(g, CARD_SCOUT);
    refresh_turn_cursor(g);
}
