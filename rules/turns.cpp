#include "rules/turns.h"

#include "app/instance.h"
#include "data/game_texts.h"
#include "rules/board.h"
#include "rules/combat.h"
#include "rules/game_events.h"
#include "rules/roles.h"
#include "rules/scene_reports.h"

namespace {

bool on_board(const Piece& p) { return p.place != -1; }

// The winner by the rules in order, each later rule overriding the
// earlier, and how (the rule that decided, the region it names); winner
// -1 while the game goes on.
GameOverEvent decide_winner(const GameState& g) {
    GameOverEvent e{-1, END_HOME_HELD, -1, -1};
    const Region& side1_home = g.regions[SIDE1_HOME];
    if (side1_home.count == HOME_HOLD && region_owner(side1_home) == 0) e = {0, END_HOME_HELD, SIDE1_HOME, -1};
    bool side0_on_board = false;
    for (int i = 0; i < SIDE_PIECES; ++i) side0_on_board = side0_on_board || on_board(g.pieces[i]);
    if (!side0_on_board) e = {1, END_NO_PIECES_LEFT, -1, -1};
    if (g.pieces[PIECE_KEY].place == SIDE0_HOME) e = {1, END_KEY_PIECE_HOME, SIDE0_HOME, -1};
    if (!on_board(g.pieces[PIECE_KEY])) e = {0, END_KEY_PIECE_TAKEN, -1, -1};
    return e;
}

// Shows the end of a game and counts it for the local player.
void end_game(GameState& g, int winner) {
    const Instance& inst = instance();
    const int local = inst.local_side;
    int taken = 0;
    for (int i = 0; i < PIECE_COUNT; ++i) {
        Piece& p = g.pieces[i];
        if (p.side == winner || p.place == -1) continue;
        if (p.place >= 0 && p.place < REGION_COUNT) remove_occupant(g.regions[p.place], i);
        p.place = -1;
        taken |= 1 << i;
    }
    report_to_scene(SceneReportKind::GAME_ENDED, winner, taken);
    show_all_pieces(g);
    g.side_done[0] = g.side_done[1] = 0;
    g.phase = PHASE_RESULT;
    g.after_ack = AFTER_ACK_NEW_CHOICE;
    g.winner = winner;
    g.conceded = 0;
    count_result(g, inst.is_server, local, winner == local, 1);
    refresh_turn_cursor(g);
}

}  // namespace

void end_turn(GameState& g) {
    Instance& inst = instance();
    if (g.region_card_pending) {
        // Card 20: the same side moves again; the opponent's pieces stay as they are.
        spend_card(g, CARD_SECOND_MOVE);
    } else {
        g.current_side = 1 - g.current_side;
        inst.selected_piece = -1;
        hide_all_pieces(g);
        report_to_scene(SceneReportKind::TURN_HANDED_OVER);
    }
    g.region_card_pending = 0;
    retire_fallen_pieces(g);
    if (g.phase == PHASE_RECALL) spend_card(g, CARD_RECALL);
    g.phase = PHASE_TURN;
    g.side_choice[0] = g.side_choice[1] = -1;
    g.kept_card[0] = g.kept_card[1] = -1;
    g.substituted = 0;
    g.first_fight = 1;
    report_to_scene(SceneReportKind::TURN_BEGUN);
    // The point an undo of the side about to move returns to.
    inst.snapshots[g.current_side] = g;
    report_to_scene(SceneReportKind::SNAPSHOT_TAKEN, g.current_side);
    refresh_turn_cursor(g);
    report_sync_point();
}

bool check_game_over(GameState& g) {
    const GameOverEvent e = decide_winner(g);
    if (e.winner < 0) return false;
    end_game(g, e.winner);
    report_game_over(e);
    return true;
}

void concede(GameState& g, int winner) {
    if (winner != 0 && winner != 1) return;
    // The acknowledgements given to a fight's result still on screen count
    // for the end of the game too. The peer's "c" for that result may be on
    // its way when the concession is made here; it arrives after the
    // concession here and before it there. Counted alike on both screens,
    // it means the same to both.
    const bool result_shown = g.phase == PHASE_RESULT && g.after_ack != AFTER_ACK_NEW_CHOICE;
    const uint8_t done[2] = {g.side_done[0], g.side_done[1]};
    end_game(g, winner);
    g.conceded = 1;
    report_game_over({winner, END_CONCEDED, -1, 1 - winner});
    if (result_shown) {
        g.side_done[0] = done[0];
        g.side_done[1] = done[1];
    }
    forbid_undo_after_concession();
}

void forbid_undo_after_concession() {
    // A concession is not taken back. An action of the peer that crossed it
    // is applied on the peer's screen only, and may have taken a snapshot
    // there (a card chosen, a turn ended): the two screens would restore
    // different games.
    Instance& inst = instance();
    inst.snapshots[0].undo_valid = 0;
    inst.snapshots[1].undo_valid = 0;
}

void concession_after_game_over(GameState& g) {
    forbid_undo_after_concession();
    if (g.phase != PHASE_RESULT || g.after_ack != AFTER_ACK_NEW_CHOICE) return;
    const bool is_server = instance().is_server;
    const int local = instance().local_side;
    // The game ended by a concession on the peer's screen: so it did here,
    // whatever ended it here first (both screens keep the same record).
    const bool conceded_here = g.conceded;
    g.conceded = 1;
    if (g.winner != 1 - local) {
        // The peer concedes a game it lost here: as counted, told as the
        // peer's screen tells it.
        if (g.winner == local && !conceded_here) report_game_over({local, END_CONCEDED, -1, 1 - local});
        return;
    }
    // Here the peer won. The peer could not know: it conceded before the
    // end of the game here reached it.
    count_result(g, is_server, local, false, -1);
    if (conceded_here) {
        // This player conceded too, and the peer's screen counts the peer's
        // own concession first, then this one: neither result counts.
        g.winner = -1;
    } else {
        // The game ended here by a move or a fight of this player that the
        // peer had not seen; the peer's screen dropped it after its own
        // concession. The concession counts, as there.
        g.winner = local;
        count_result(g, is_server, local, true, 1);
        // Told anew: the game ends here as on the peer's screen.
        report_game_over({local, END_CONCEDED, -1, 1 - local});
    }
    refresh_turn_cursor(g);
}

bool concede_offered(const GameState& g) {
    if (!game_in_progress(g)) return false;
    // Once this player has acknowledged a result, the peer's acknowledgement
    // may end the fight there before this concession arrives: the peer
    // would concede a game that has gone on, and count its own "c" for the
    // fight as one for the end of the game. The player concedes once the
    // result is over.
    const int own = instance().local_side;
    return !(g.phase == PHASE_RESULT && g.side_done[own] != 0);
}

bool undo_available(const GameState& g, int side) {
    if (side != 0 && side != 1) return false;
    if (g.phase == PHASE_DEPLOYMENT || g.phase == PHASE_FIRST_PLAYER || g.phase == PHASE_WAITING) return false;
    return instance().snapshots[side].undo_valid != 0;
}

void apply_undo(GameState& g, int side) {
    Instance& inst = instance();
    if (side != 0 && side != 1) return;
    // Only a snapshot that may be restored: an invalidated or never taken
    // one would bring back a state of another game or none at all.
    if (!inst.snapshots[side].undo_valid) return;
    // The shared sequence goes on from where it is: an undo brings back
    // the board and the turn, not the draws.
    const uint32_t sequence = g.random_state;
    g = inst.snapshots[side];
    g.random_state = sequence;
    inst.snapshots[1 - side].undo_valid = 0;
    inst.selected_piece = -1;
    report_to_scene(SceneReportKind::UNDONE, side);
}

const char* status_text(const GameState& g) {
    if (g.phase < 0 || 2 * g.phase + 1 >= STATUS_TEXTS) return "";
    const int waits = local_may_act(g) ? 0 : 1;
    // The result after a game over has words of its own: the game is over.
    if (g.phase == PHASE_RESULT && g.after_ack == AFTER_ACK_NEW_CHOICE)
        return game_texts.extra_texts[TEXT_STATUS_GAME_OVER + waits];
    return game_texts.status_texts[2 * g.phase + waits];
}
