// End of turn, end of game, concession, undo, and the status and score
// texts; and one whole scripted game on one instance.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "data/game_data.h"
#include "rules/board.h"
#include "rules/combat.h"
#include "text/score_format.h"
#include "rules/setup.h"
#include "rules/turns.h"
#include "scene/view_queries.h"
#include "scene/arrange.h"
#include "scene/scene_state.h"
#include "scene/show_reports.h"
#include "tests/support/positions.h"

namespace {

using Layout = std::vector<std::pair<int, std::vector<int>>>;

// Puts each listed piece into its region one at a time, in list order.
void lay_out(GameState& g, const Layout& layout) {
    for (const auto& entry : layout)
        for (int piece : entry.second) put_pieces(g, entry.first, {piece});
}

// Truncates to GAME_TEXT_SIZE - 1 characters; the explicit terminator is needed because strncpy
// writes none when the text fills the slot.
void set_text(char (&slot)[GAME_TEXT_SIZE], const char* text) {
    std::strncpy(slot, text, GAME_TEXT_SIZE - 1);
    slot[GAME_TEXT_SIZE - 1] = '\0';
}

// ---- end of turn ------------------------------------------------------------

TEST_F(BoardPosition, EndTurnHandsOverAndTurnsTheOpponentFaceDown) {
    lay_out(g, {{0, {9, 10}}, {13, {0, 1}}});
    inst.selected_piece = 1;
    s.pieces[9].target.flip = 0;  // revealed by a fight this turn
    s.pieces[10].target.flip = 180;
    s.pieces[1].target.spin = 30;
    s.pieces[0].target.z = LIFT_Z;
    s.opened[0] = 1;
    g.phase = PHASE_CHOOSE_TARGET;
    g.side_choice[0] = 4;
    g.substituted = 1;
    g.first_fight = 0;

    // end_turn clears the per-turn fight fields, the selection, lifts, spins and opened flags,
    // turns the opponent face down and takes side 1's undo point.
    end_turn(g);

    EXPECT_EQ(g.current_side, 1);
    EXPECT_EQ(inst.selected_piece, -1);
    EXPECT_EQ(g.phase, PHASE_TURN);
    EXPECT_EQ(g.side_choice[0], -1);
    EXPECT_EQ(g.substituted, 0);
    EXPECT_EQ(g.first_fight, 1);
    EXPECT_EQ(s.opened[0], 0);
    // Piece 9 had been face up for side 0 and goes back to 180, face down.
    EXPECT_EQ(s.pieces[9].target.flip, 180);
    for (int p = 0; p < PIECE_COUNT; ++p) {
        // After the handover, each side is shown exactly its own pieces: those below SIDE_PIECES
        // for side 0 and the rest for side 1.
        EXPECT_EQ(piece_shown_to(g, p, 0), p < SIDE_PIECES) << "side 0 sees its own pieces only: " << p;
        EXPECT_EQ(piece_shown_to(g, p, 1), p >= SIDE_PIECES) << "side 1 sees its own pieces only: " << p;
    }
    // Only a piece that really turns gets an animation key; piece 10 was already at 180.
    EXPECT_EQ(s.pieces[9].key_count, 1) << "it turns over in 0.2 s";
    EXPECT_EQ(s.pieces[10].key_count, 0) << "already face down: no move";
    EXPECT_EQ(s.pieces[1].target.spin, 0);
    EXPECT_EQ(s.pieces[0].target.z, 0) << "set down";
    EXPECT_EQ(inst.snapshots[1].current_side, 1) << "side 1's undo point";
    EXPECT_EQ(inst.snapshots[1].phase, PHASE_TURN);
}

// After a recall, end_turn spends card 10; card 20 is untouched because no second move was
// pending.
TEST_F(BoardPosition, EndTurnAfterRecallSpendsCard10) {
    lay_out(g, {{0, {9}}, {15, {0}}});
    g.phase = PHASE_RECALL;
    end_turn(g);
    EXPECT_TRUE(g.cards[10].used);
    EXPECT_FALSE(g.cards[20].used);
}

// With region_card_pending set, end_turn spends card 20 and clears the flag but keeps the side,
// the selection and the lift. It writes a new snapshot for side 1 from the current position.
TEST_F(BoardPosition, EndTurnWithSecondMoveKeepsTheSide) {
    lay_out(g, {{3, {9}}, {15, {0}}});
    g.current_side = 1;
    g.region_card_pending = 1;
    inst.selected_piece = 9;
    s.pieces[9].target.z = LIFT_Z;
    // The snapshot starts invalid so that the check can see end_turn write a fresh, valid one from
    // g.
    inst.snapshots[1].undo_valid = 0;
    g.undo_valid = 1;
    end_turn(g);
    EXPECT_EQ(g.current_side, 1);
    EXPECT_EQ(inst.selected_piece, 9);
    EXPECT_EQ(s.pieces[9].target.z, LIFT_Z) << "still lifted for the second move";
    EXPECT_TRUE(g.cards[20].used);
    EXPECT_EQ(g.region_card_pending, 0);
    EXPECT_TRUE(inst.snapshots[1].undo_valid) << "a new undo point for the same side";
    EXPECT_EQ(inst.snapshots[1].pieces[9].place, 3);
}

// ---- end of game ------------------------------------------------------------

struct GameOverCase {
    const char* what;
    Layout layout;
    int winner;  // -1: the game goes on
};

// Only exactly four side-0 pieces in region 0 win, and side 1's own pieces there count for
// nothing. The last two rows set rules against each other: piece 9 off the board beats no side-0
// piece, and piece 9 in region 15 beats four side-0 pieces in region 0.
const GameOverCase GAME_OVER_CASES[] = {
    {"nothing decided", {{3, {9}}, {13, {0}}}, -1},
    {"side 0 holds side 1's home with four", {{0, {0, 1, 2, 3}}, {3, {9}}}, 0},
    {"five in side 1's home is no win", {{0, {0, 1, 2, 3, 4}}, {3, {9}}}, -1},
    {"three in side 1's home is no win", {{0, {0, 1, 2}}, {3, {9}}}, -1},
    {"side 1 holding its own home with four", {{0, {10, 11, 12, 13}}, {3, {9}}, {13, {0}}}, -1},
    {"no side-0 piece on the board", {{3, {9}}}, 1},
    {"piece 9 reaches side 0's home", {{15, {9}}, {13, {0}}}, 1},
    {"piece 9 off the board", {{3, {10}}, {13, {0}}}, 0},
    {"piece 9 off and no side-0 piece: rule 4 wins over rule 2", {{3, {10}}}, 0},
    {"four at home, but piece 9 in 15: rule 3 wins over rule 1", {{0, {0, 1, 2, 3}}, {15, {9}}}, 1},
};

TEST_F(BoardPosition, CheckGameOverInItsOrderOfRules) {
    // Each case runs with either side as the local player, because results are tallied from the
    // local side's view.
    for (int local : {0, 1}) {
        for (const GameOverCase& c : GAME_OVER_CASES) {
            SCOPED_TRACE(std::string(c.what) + ", local side " + std::to_string(local));
            play_as(local);
            clear_position(g);
            // Counters are zeroed for each case so that the tallies below see only this case's
            // result.
            for (int s = 0; s < 2; ++s) g.server_wins[s] = g.server_losses[s] = 0;
            lay_out(g, c.layout);
            const bool over = check_game_over(g);
            EXPECT_EQ(over, c.winner >= 0);
            if (!over) {
                EXPECT_EQ(g.phase, PHASE_TURN);
                continue;
            }
            EXPECT_EQ(g.phase, PHASE_RESULT);
            EXPECT_EQ(g.after_ack, AFTER_ACK_NEW_CHOICE);
            // Neither side has acknowledged the result yet.
            EXPECT_EQ(g.side_done[0] + g.side_done[1], 0);
            const bool srv = inst.is_server;
            // The result is counted once, against the local side: as a win if it won and as a loss
            // otherwise, with nothing under the other side's index.
            EXPECT_EQ(tally_wins(g, srv, local), c.winner == local ? 1 : 0);
            EXPECT_EQ(tally_losses(g, srv, local), c.winner == local ? 0 : 1);
            EXPECT_EQ(tally_wins(g, srv, 1 - local) + tally_losses(g, srv, 1 - local), 0);
            // Every piece of the losing side is removed from the board.
            for (int p = 0; p < PIECE_COUNT; ++p)
                if (piece_side(p) != c.winner) {
                    EXPECT_EQ(g.pieces[p].place, -1) << "piece " << p;
                }
            // The removals must leave region occupancy consistent.
            EXPECT_EQ(occupancy_problems(g), "");
        }
    }
}

// A concession tallies one loss for the local side and removes its piece 0, while piece 9 of the
// opponent stays in region 3.
TEST_F(BoardPosition, ConcedeCountsOnceAndEndsTheGameInProgress) {
    lay_out(g, {{3, {9}}, {13, {0}}});
    ASSERT_TRUE(game_in_progress(g));
    concede(g, 1);  // the local player (side 0) gives up
    EXPECT_EQ(tally_losses(g, inst.is_server, 0), 1);
    EXPECT_EQ(g.pieces[0].place, -1);
    EXPECT_EQ(g.pieces[9].place, 3);
    EXPECT_FALSE(game_in_progress(g)) << "a concession now would count a second result";
}

// A game counts as in progress during play and during a fight's result, but not in the result
// after a game over (AFTER_ACK_NEW_CHOICE) or before play begins.
TEST(GameInProgress, ByPhase) {
    struct Case {
        int phase, after_ack;
        bool in_progress;
    } cases[] = {
        {PHASE_TURN, 0, true},          {PHASE_CHOOSE_CARDS, 0, true}, {PHASE_RESULT, AFTER_ACK_FINISH_FIGHT, true},
        {PHASE_RESULT, AFTER_ACK_TO_SIDE0, true}, {PHASE_RESULT, AFTER_ACK_NEW_CHOICE, false},
        {PHASE_DEPLOYMENT, 0, false},   {PHASE_FIRST_PLAYER, 0, false}, {PHASE_WAITING, 0, false},
        {PHASE_SCOUT, 2, true},
    };
    // Zero-initialised; only phase and after_ack change from case to case.
    GameState g{};
    for (const Case& c : cases) {
        g.phase = c.phase;
        g.after_ack = c.after_ack;
        EXPECT_EQ(game_in_progress(g), c.in_progress) << c.phase << "/" << c.after_ack;
    }
}

// ---- undo -------------------------------------------------------------------

class Undo : public BoardPosition {
protected:
    // Side 0 to move, both snapshots taken as in a running game.
    Undo() {
        // Ending side 1's turn hands over to side 0 and takes its undo point. Side 1's snapshot is
        // then copied from the same state by hand, with current_side 1, so that both are valid.
        lay_out(g, {{3, {9}}, {1, {10}}, {13, {0}}, {4, {1}}});
        g.undo_valid = 1;
        g.current_side = 1;
        end_turn(g);  // side 0's undo point
        inst.snapshots[1] = g;
        inst.snapshots[1].current_side = 1;
        inst.scenes->snapshots[1] = s;
    }
};

// Undoing restores side 0's snapshot, clears the selection and invalidates side 1's snapshot until
// side 1's next turn.
TEST_F(Undo, RestoresTheSnapshotAndInvalidatesTheOther) {
    move_piece(g, 0, 10, 0);
    ASSERT_EQ(g.current_side, 1);
    inst.selected_piece = 10;
    // Draws made since the snapshot are not taken back: the sequence goes
    // on from where it is, as on the peer's screen.
    inst.snapshots[0].random_state = 11;
    // It differs from the snapshot's 11, so the check can tell which value survived the restore.
    g.random_state = 77;
    ASSERT_TRUE(undo_available(g, 0));
    apply_undo(g, 0);
    EXPECT_EQ(g.random_state, 77u);
    EXPECT_EQ(g.current_side, 0);
    EXPECT_EQ(g.pieces[0].place, 13);
    EXPECT_EQ(g.regions[10].count, 0);
    EXPECT_EQ(inst.selected_piece, -1);
    EXPECT_FALSE(inst.snapshots[1].undo_valid);
    EXPECT_FALSE(undo_available(g, 1)) << "until side 1's next turn begins";
    // The restore is marked with a flash that starts at brightness 1 and fades towards 0, with a
    // target time of 0.3.
    EXPECT_EQ(s.flash.keys[0].brightness, 1) << "the flash starts at full brightness";
    EXPECT_EQ(s.flash.target.brightness, 0);
    EXPECT_DOUBLE_EQ(s.flash.target.time, 0.3);

    move_piece(g, 0, 11, 0);  // side 0 moves again: side 1's turn begins
    EXPECT_TRUE(undo_available(g, 1));
}

// With side 0's snapshot invalid, apply_undo leaves the game, the flash and side 1's snapshot as
// they were.
TEST_F(Undo, OnlyAValidSnapshotIsRestored) {
    move_piece(g, 0, 10, 0);
    inst.snapshots[0].undo_valid = 0;
    const GameObject flash_before = s.flash;
    apply_undo(g, 0);
    EXPECT_EQ(g.pieces[0].place, 10);
    EXPECT_EQ(g.current_side, 1);
    EXPECT_EQ(std::memcmp(&flash_before, &s.flash, sizeof s.flash), 0) << "no flash either";
    EXPECT_TRUE(inst.snapshots[1].undo_valid) << "the other snapshot stays";
}

// An undo accepted right after a game over restores the state before the
// last move, counters included.
TEST_F(Undo, AfterGameOverRestoresTheCounters) {
    clear_position(g);
    // Pieces 2, 3 and 4 already stand in side 1's home region 0, so moving piece 0 there makes
    // four and ends the game with a win for side 0.
    lay_out(g, {{3, {9}}, {1, {0, 1}}, {0, {2, 3, 4}}});
    g.undo_valid = 1;
    g.current_side = 1;
    // Takes side 0's undo point before the winning move.
    end_turn(g);
    ASSERT_TRUE(can_move_to(g, 0, 0));
    move_piece(g, 0, 0, 0);
    ASSERT_EQ(g.phase, PHASE_RESULT);
    ASSERT_EQ(tally_wins(g, inst.is_server, 0), 1);
    EXPECT_TRUE(undo_available(g, 0));
    // The snapshot was taken before the tally, so restoring it also takes the win back.
    apply_undo(g, 0);
    EXPECT_EQ(tally_wins(g, inst.is_server, 0), 0);
    EXPECT_EQ(g.phase, PHASE_TURN);
    EXPECT_EQ(g.pieces[0].place, 1);
    EXPECT_EQ(g.pieces[9].place, 3);
    EXPECT_TRUE(game_in_progress(g));
}

// Undo is refused before play begins, and also during play while the side's snapshot is invalid.
TEST_F(Undo, NotAvailableOutsidePlay) {
    for (int phase : {PHASE_DEPLOYMENT, PHASE_FIRST_PLAYER, PHASE_WAITING}) {
        g.phase = phase;
        EXPECT_FALSE(undo_available(g, 0)) << phase;
    }
    g.phase = PHASE_TURN;
    inst.snapshots[0].undo_valid = 0;  // as after begin_play, before a side's first turn
    EXPECT_FALSE(undo_available(g, 0));
}

// The accept button appears dimmed and fades in over two keys; the next move hides it again.
TEST_F(Undo, OfferShowsTheButtonUntilTheNextAction) {
    show_undo_offer(s);
    const ButtonLook& b = s.buttons[BUTTON_UNDO_ACCEPT];
    EXPECT_TRUE(b.visible);
    EXPECT_TRUE(button_dimmed(b));
    EXPECT_EQ(b.key_count, 2) << "faded in after a pause";
    move_piece(g, 0, 10, 0);
    EXPECT_FALSE(b.visible) << "any action withdraws the offer";
}

// ---- texts ------------------------------------------------------------------

TEST_F(BoardPosition, StatusTextFollowsWhetherTheLocalPlayerMayAct) {
    // Each slot is set to "status i", so every check reads which table entry status_text picked.
    for (int i = 0; i < STATUS_TEXTS; ++i)
        set_text(game_texts.status_texts[i], ("status " + std::to_string(i)).c_str());
    // In PHASE_CARD_MOVE, retreat_allowed[0] chooses the entry: 0 gives entry 9 and 1 gives entry
    // 8.
    g.phase = PHASE_CARD_MOVE;
    g.retreat_allowed[0] = 0;
    g.retreat_allowed[1] = 1;
    EXPECT_STREQ(status_text(g), "status 9");
    g.retreat_allowed[0] = 1;
    EXPECT_STREQ(status_text(g), "status 8");
    play_as(1);
    g.phase = PHASE_FIRST_PLAYER;
    // The tokens are indexed by role_of(is_server). Own token -1 with the peer's 2 gives entry 20;
    // own token 0 gives entry 21.
    const int own = role_of(inst.is_server);
    g.tokens[1 - own] = 2;
    g.tokens[own] = -1;
    EXPECT_STREQ(status_text(g), "status 20");
    g.tokens[own] = 0;
    EXPECT_STREQ(status_text(g), "status 21");
    g.phase = 12;
    EXPECT_STREQ(status_text(g), "") << "no text past the table";
    // A fight's result, and the result after a game over, which has words of
    // its own.
    set_text(game_texts.extra_texts[TEXT_STATUS_GAME_OVER], "over, go on");
    set_text(game_texts.extra_texts[TEXT_STATUS_GAME_OVER_WAIT], "over, wait");
    struct Case {
        int after_ack;
        uint8_t done_here;
        const char* status;
    } cases[] = {
        {AFTER_ACK_FINISH_FIGHT, 0, "status 6"},
        {AFTER_ACK_FINISH_FIGHT, 1, "status 7"},
        {AFTER_ACK_NEW_CHOICE, 0, "over, go on"},
        {AFTER_ACK_NEW_CHOICE, 1, "over, wait"},
    };
    // In PHASE_RESULT, a fight's result gives entry 6 or 7, depending on whether local side 1 has
    // acknowledged. After a game over, the two extra texts take their place.
    for (const Case& c : cases) {
        g.phase = PHASE_RESULT;
        g.after_ack = c.after_ack;
        g.side_done[0] = g.side_done[1] = 0;
        g.side_done[1] = c.done_here;  // this player plays side 1
        EXPECT_STREQ(status_text(g), c.status) << c.after_ack << " " << int(c.done_here);
    }
}

// Valid means exactly nine int conversions (d, i, x, X, o, u) with flags, width or precision, plus
// literal %%. Other conversions, length modifiers, * widths, positional arguments, a trailing lone
// %, an empty string and null are all rejected.
TEST(ScoreFormat, OnlyNineIntegerConversionsAreFilledIn) {
    struct Case {
        const char* format;
        bool valid;
    } cases[] = {
        {"%d %d %d %d %d %d %d %d %d", true},
        {"Won %d, lost %d of %d (%d/%d/%d as first, %d/%d/%d as second) 100%%", true},
        {"%3d %-4i %05d %+d %x %X %o %u %.2d", true},
        {"%d %d %d %d %d %d %d %d", false},       // eight
        {"%d %d %d %d %d %d %d %d %d %d", false},  // ten
        {"%d %d %d %d %d %d %d %d %s", false},
        {"%d %d %d %d %d %d %d %d %n", false},
        {"%d %d %d %d %d %d %d %d %*d", false},
        {"%d %d %d %d %d %d %d %d %ld", false},
        {"%d %d %d %d %d %d %d %d %1$d", false},
        {"%d %d %d %d %d %d %d %d %d %", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(score_format_valid(c.format), c.valid) << c.format;
    EXPECT_FALSE(score_format_valid(nullptr));
}

TEST_F(BoardPosition, ScoreTextWithAValidAndAnInvalidFormat) {
    // The server won 3 and lost 1 as side 0, won 2 and lost 4 as side 1.
    g.server_wins[0] = 3;
    g.server_losses[0] = 1;
    g.server_wins[1] = 2;
    g.server_losses[1] = 4;
    set_text(game_texts.score_format, "%d-%d of %d | side 0: %d-%d of %d | side 1: %d-%d of %d");
    // On the server, the totals are 3 + 2 = 5 wins and 1 + 4 = 5 losses, over 10 games.
    EXPECT_STREQ(score_text(g, true), "5-5 of 10 | side 0: 3-1 of 4 | side 1: 2-4 of 6");
    // The same games on the client's screen: its wins as side 0 are the
    // server's losses as side 1, and so on.
    EXPECT_STREQ(score_text(g, false), "5-5 of 10 | side 0: 4-2 of 6 | side 1: 1-3 of 4");
    set_text(game_texts.score_format, "%s won %d");
    // An invalid format is returned as its own text.
    EXPECT_STREQ(score_text(g, true), "%s won %d") << "shown as it stands";
    // This format is valid (nine conversions, one with a width), but its width is far larger than
    // SCORE_TEXT_SIZE.
    set_text(game_texts.score_format, "%99999d%d%d%d%d%d%d%d%d");
    EXPECT_EQ(std::strlen(score_text(g, true)), static_cast<size_t>(SCORE_TEXT_SIZE - 1)) << "cut, never overrun";
}

// ---- a whole game -------------------------------------------------------------

// One instance plays both sides: tokens, deployment, two moves with a turn
// change each, a fight that removes piece 9, game over and the next choice.
TEST_F(BoardPosition, ScriptedGame) {
    // The instance starts as the server playing side 1; asking to move first then makes it side 0.
    inst.is_server = true;
    play_as(1);
    prepare_game_state(g);
    init_game_objects(g);
    // Piece 5 gets strength 5 and piece 9 strength 1, for the fight later in the script.
    set_strength(g, {{5, 5}, {9, 1}});
    begin_first_player_choice(g);
    ASSERT_EQ(g.phase, PHASE_FIRST_PLAYER);

    choose_first_player(g, 1, BUTTON_TOKEN_FIRST);                 // we ask to move first
    // This choice completes the token exchange, and it returns true.
    ASSERT_TRUE(choose_first_player(g, 0, BUTTON_TOKEN_SECOND));  // the peer's "P 0": the server announces
    ASSERT_EQ(inst.local_side, 0);
    ASSERT_EQ(g.phase, PHASE_DEPLOYMENT);

    // Side 0 here; side 1's deployment arrives as the peer's messages.
    for (int p = 0; p < 5; ++p) {
        ASSERT_TRUE(can_deploy_to(g, p, 10 + p));
        deploy_piece(g, p, 10 + p, 0);
        update_ready_button(g, 0);
    }
    const int side1_regions[5] = {5, 1, 2, 3, 4};
    for (int k = 0; k < 5; ++k) {
        deploy_piece(g, 9 + k, side1_regions[k], 0);
        update_ready_button(g, 1);
    }
    EXPECT_EQ(g.regions[15].count, 4);
    EXPECT_EQ(g.regions[0].count, 4);
    ASSERT_TRUE(s.buttons[BUTTON_READY_SIDE0].visible);
    // Side 1 is ready first; play then begins with side 0 to move.
    declare_ready(g, BUTTON_READY_SIDE1);
    declare_ready(g, BUTTON_READY_SIDE0);
    ASSERT_EQ(g.phase, PHASE_TURN);
    ASSERT_EQ(g.current_side, 0);
    EXPECT_TRUE(local_may_act(g));
    EXPECT_EQ(occupancy_problems(g), "");

    ASSERT_TRUE(can_move_to(g, 0, 6));
    move_piece(g, 0, 6, 0);
    EXPECT_EQ(g.current_side, 1);
    EXPECT_FALSE(local_may_act(g));

    ASSERT_TRUE(can_move_to(g, 10, 3));
    move_piece(g, 10, 3, 1);
    EXPECT_EQ(g.current_side, 0);
    EXPECT_EQ(g.regions[3].occupants[1], 10);
    // Side 1's move hands back to local side 0, so every side-1 piece is shown face down.
    for (int p = 9; p < PIECE_COUNT; ++p) EXPECT_EQ(s.pieces[p].target.flip, 180) << "opponent face down";

    ASSERT_TRUE(can_move_to(g, 5, 5));  // piece 5 strikes the lone piece 9
    // move_piece returns false here, where the move leads to a fight.
    EXPECT_FALSE(move_piece(g, 5, 5, 10));
    // Piece 9 could step aside: side 1 is asked first and goes on to the cards.
    ASSERT_EQ(g.phase, PHASE_DEFENDER_OPTION);
    // Side 1 answers the defender option with -1, and the fight goes on to the card choice.
    choose_card(g, 1, -1);
    ASSERT_EQ(g.phase, PHASE_CHOOSE_CARDS);
    choose_card(g, 0, 0);
    choose_card(g, 1, 11);
    ASSERT_EQ(g.phase, PHASE_RESULT);
    // Piece 9, at strength 1 against 5, is removed.
    EXPECT_EQ(g.pieces[9].place, -1);
    acknowledge(g, 0);
    acknowledge(g, 1);

    // With piece 9 off the board, the acknowledged fight leads to the game-over result, a win for
    // side 0.
    EXPECT_EQ(g.phase, PHASE_RESULT);
    EXPECT_EQ(g.after_ack, AFTER_ACK_NEW_CHOICE);
    EXPECT_EQ(tally_wins(g, inst.is_server, 0), 1);
    EXPECT_FALSE(game_in_progress(g));
    acknowledge(g, 0);
    acknowledge(g, 1);
    // A second pair of acknowledgements opens a new first-player choice, with the server's token
    // reset to -1.
    EXPECT_EQ(g.phase, PHASE_FIRST_PLAYER);
    EXPECT_EQ(g.tokens[ROLE_SERVER], -1);
    set_text(game_texts.score_format, "%d %d %d %d %d %d %d %d %d");
    // "1 0 1" is the total of wins, losses and games, "1 0 1" again is the side-0 record, and "0 0
    // 0" is the side-1 record.
    EXPECT_STREQ(score_text(g, inst.is_server), "1 0 1 1 0 1 0 0 0");
}

}  // namespace
