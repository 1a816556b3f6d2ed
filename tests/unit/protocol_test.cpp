// The message protocol: the text of every builder, the receiver's steps of
// every message on the instance of either side, the lines that must never
// reach an action, and the stale messages dropped so that crossings of the
// two players' actions leave both instances in step.
#include "net/protocol.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/console.h"
#include "app/instance.h"
#include "app/trace.h"
#include "data/game_data.h"
#include "rules/board.h"
#include "rules/combat.h"
#include "rules/lockstep.h"
#include "rules/setup.h"
#include "rules/turns.h"
#include "scene/arrange.h"
#include "scene/scene_state.h"
#include "tests/support/combat_positions.h"
#include "tests/support/positions.h"

namespace {

// The "%s" format keeps a value from being read as a format. snprintf cuts it to GAME_TEXT_SIZE
// bytes, terminator included.
void set_game_text(char* field, const char* value) { std::snprintf(field, GAME_TEXT_SIZE, "%s", value); }

// Fills game_texts with known strings so that log lines can be compared exactly.
// set_default_extra_texts runs before the game-over text is set; in the other order it would
// overwrite that text. The score format has nine %d, and the game-over text takes four strings.
void set_protocol_texts() {
    set_game_text(game_texts.undo_offered, "peer asks for an undo");
    set_game_text(game_texts.undo_granted_by_opponent, "undo granted by peer");
    set_game_text(game_texts.opponent_conceded, "peer conceded");
    set_game_text(game_texts.concede_done, "you conceded");
    set_game_text(game_texts.undo_requested, "undo asked");
    for (int i = 0; i < STATUS_TEXTS; ++i)
        std::snprintf(game_texts.status_texts[i], GAME_TEXT_SIZE, "status %d", i);
    set_game_text(game_texts.score_format, "%d %d %d %d %d %d %d %d %d");
    set_default_extra_texts(game_texts.extra_texts);
    set_game_text(game_texts.extra_texts[TEXT_GAME_OVER], "over: %s %s %s %s");
}

// The log is a ring of LOG_LINES entries, and log.newest indexes the last line written.
const char* newest_line(const Instance& inst) { return inst.log.lines[inst.log.newest]; }
// Adding LOG_LINES - 1 before the modulo steps back one slot without a negative operand. With
// newest 0, this gives LOG_LINES - 1.
const char* line_before_newest(const Instance& inst) {
    return inst.log.lines[(inst.log.newest + LOG_LINES - 1) % LOG_LINES];
}
int newest_kind(const Instance& inst) { return inst.log.kinds[inst.log.newest]; }

// ---------------------------------------------------------------- builders

TEST(Builders, LongChatGoesOutAsSeveralLinesOfAtMost100) {
    Instance inst;
    // For the scope of active, builders that take no instance, such as send_chat, send through
    // inst's send_line.
    ActiveInstance active(inst);
    std::vector<std::string> sent;
    inst.send_line = [&](const char* line) {
        sent.emplace_back(line);
        return true;
    };
    std::string text;
    // 149 letters, cycling a to z. Each line holds "! " plus at most 98 characters, so the text
    // splits into 98 and 51 characters.
    for (int i = 0; i < 149; ++i) text += static_cast<char>('a' + i % 26);
    ASSERT_TRUE(send_chat(text.c_str()));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], "! " + text.substr(0, 98));
    EXPECT_EQ(sent[1], "! " + text.substr(98));

    // A line end typed into the text must not start a message of its own.
    sent.clear();
    // Carriage returns and line feeds in the text become spaces. So "V" and "U" travel inside the
    // chat instead of reaching the peer as a concession and an undo accept.
    ASSERT_TRUE(send_chat("gg\rV\nU"));
    EXPECT_EQ(sent, std::vector<std::string>{"! gg V U"});

    sent.clear();
    // Exactly 98 characters still fit in one line of 100.
    ASSERT_TRUE(send_chat(std::string(98, 'x').c_str()));
    EXPECT_EQ(sent.size(), 1u);

    // With no send_line, every builder reports failure by returning false.
    inst.send_line = nullptr;
    EXPECT_FALSE(send_chat("hi")) << "no connection";
    EXPECT_FALSE(send_move_piece(3, 8, 0)) << "no connection";
}

// -------------------------------------------------------------- dispatcher

// One instance at an empty board (BoardPosition), with known texts, whose
// redraw requests are counted.
class Receiver : public BoardPosition {
public:
    using BoardPosition::g;
    using BoardPosition::inst;

    Receiver() {
        set_protocol_texts();
        // Replaces exit_program with a function that only returns, so a path that would end the
        // program returns to the test instead.
        inst.exit_program = [](int) {};
    }
    // Back to the empty board, played as side, nothing pending.
    void reset(int side) {
        play_as(side);
        clear_position(g);
        init_message_log(inst.log);
        inst.undo_request_pending = false;
        inst.is_server = side == 1;
        for (GameState& snapshot : inst.snapshots) snapshot.undo_valid = 0;
        g.side_done[0] = g.side_done[1] = 0;
        g.after_ack = AFTER_ACK_FINISH_FIGHT;
        g.substituted = 0;
        s.card_back_shown = 0;
        g.card_returned = 0;
        g.to_deploy[0] = g.to_deploy[1] = 9;
        for (int s = 0; s < 2; ++s) g.server_wins[s] = g.server_losses[s] = 0;
        sent.clear();
    }
    // Side 0's attacker engaged with side 1's defender in region, at the
    // given phase of the fight.
    void fight(int attacker, int defender, int region, int phase) {
        // The defender is listed first, so it takes the first occupant slot of the region and the
        // attacker follows it.
        put_pieces(g, region, {defender, attacker});
        g.pieces[attacker].opponent = defender;
        g.pieces[defender].opponent = attacker;
        g.attacker = attacker;
        g.defender = defender;
        // The fighters are assigned by piece_side, so the helper serves fights with either side
        // attacking.
        g.fighter_side0 = piece_side(attacker) == 0 ? attacker : defender;
        g.fighter_side1 = piece_side(attacker) == 1 ? attacker : defender;
        g.battle_region = region;
        g.current_side = piece_side(attacker);
        g.phase = phase;
    }
};

// A builder run on the sending instance.
#define BUILD(call) [](Instance & sender) { (void)sender; return call; }

// build runs a builder on the sending instance and returns its result. line is the exact text it
// must send. setup adjusts the receiver after reset, and check inspects the receiver after the
// line is applied.
struct DispatchCase {
    std::function<bool(Instance&)> build;
    const char* line;
    int receiver_side;
    std::function<void(Receiver&)> setup;
    std::function<void(const GameState&, const Instance&)> check;
};

// Each builder sends its text; on the peer the message runs its receiver's
// steps with its own fields, seen from the receiving instance's side.
TEST_F(Receiver, EveryMessageIsBuiltAndAppliedWithItsFields) {
    const DispatchCase cases[] = {
        {BUILD(send_choose_first_player(2)), "P 2", 1, [](Receiver& r) { begin_first_player_choice(r.g); },
         [](const GameState& g, const Instance& inst) {
             // role_of(inst.is_server) indexes the receiver's own token. The token received from
             // the peer lands in the other slot, and the own slot stays -1.
             EXPECT_EQ(g.tokens[1 - role_of(inst.is_server)], 2) << "the peer's token";
             EXPECT_EQ(g.tokens[role_of(inst.is_server)], -1);
         }},
        // The server sends the side the client is to play, whatever it played before.
        {BUILD((sender.remote_side = 0, send_new_game(sender.game))), "G 0 517", 1,
         [](Receiver& r) {
             // The game waits for the server's message on a client instance, which is where a "G"
             // line is accepted.
             r.g.phase = PHASE_WAITING;
             r.inst.is_server = false;
         },
         [](const GameState& g, const Instance& inst) {
             // The client takes the side named in the message, 0 here, the peer gets the other
             // side, and the seed 517 set on the sender comes through.
             EXPECT_EQ(inst.local_side, 0);
             EXPECT_EQ(inst.remote_side, 1);
             EXPECT_EQ(g.game_seed, 517);
             EXPECT_EQ(g.phase, PHASE_DEPLOYMENT);
         }},
        {BUILD(send_deploy_piece(3, 13, 1)), "W 3 13 1", 1, [](Receiver& r) { r.g.phase = PHASE_DEPLOYMENT; },
         [](const GameState& g, const Instance&) {
             EXPECT_EQ(g.pieces[3].place, 13);
             // Reset set 9 pieces to deploy for side 0, so one deployment leaves 8.
             EXPECT_EQ(g.to_deploy[0], 8);
         }},
        {BUILD(send_swap_pieces(3, 7)), "W 3 7 -100", 1,
         [](Receiver& r) {
             r.g.phase = PHASE_DEPLOYMENT;
             put_pieces(r.g, 13, {3});
             put_pieces(r.g, 14, {7});
         },
         [](const GameState& g, const Instance&) {
             EXPECT_EQ(g.pieces[3].place, 14);
             EXPECT_EQ(g.pieces[7].place, 13);
         }},
        {BUILD(send_declare_ready(4)), "R 4", 0,
         [](Receiver& r) {
             // Side 1 has placed all its pieces.
             r.g.phase = PHASE_DEPLOYMENT;
             // Pieces 9 to 17 of side 1 all stand in its zone, regions 0 to 5, and none remain to
             // deploy, so side 1's ready button "R 4" is allowed.
             put_pieces(r.g, 0, {9, 10, 11, 12});
             put_pieces(r.g, 1, {13});
             put_pieces(r.g, 2, {14});
             put_pieces(r.g, 3, {15});
             put_pieces(r.g, 4, {16});
             put_pieces(r.g, 5, {17});
             r.g.to_deploy[1] = 0;
         },
         [](const GameState& g, const Instance&) {
             EXPECT_EQ(g.side_done[1], 1);
             EXPECT_EQ(g.side_done[0], 0);
         }},
        {BUILD(send_move_piece(3, 8, 0)), "M 3 8 0", 1, [](Receiver& r) { put_pieces(r.g, 12, {3}); },
         [](const GameState& g, const Instance& inst) {
             EXPECT_EQ(g.pieces[3].place, 8);
             EXPECT_EQ(g.regions[8].occupants[0], 3);
             // After reset, piece 17 stands nowhere on the board, so its scene object must be
             // hidden once the message is applied.
             EXPECT_EQ(inst.scene().pieces[17].visible, 0) << "fallen pieces retired first";
         }},
        {BUILD(send_cycle_region(7)), "X 7", 0,
         [](Receiver& r) {
             // Side 1 sent the cycle, so it must be side 1's turn. The stack 9, 10, 11 rotates its
             // first occupant to the end and becomes 10, 11, 9.
             put_pieces(r.g, 7, {9, 10, 11});
             r.g.current_side = 1;
         },
         [](const GameState& g, const Instance&) {
             EXPECT_EQ(g.regions[7].occupants[0], 10);
             EXPECT_EQ(g.regions[7].occupants[1], 11);
             EXPECT_EQ(g.regions[7].occupants[2], 9);
         }},
        {BUILD(send_choose_target(2, 12)), "A 2 12", 1,
         [](Receiver& r) {
             // The attacker 2 shares region 7 with side 1's pieces 12 and 13. The line picks 12 as
             // the defender and links the two pieces as opponents.
             put_pieces(r.g, 7, {12, 13, 2});
             r.g.phase = PHASE_CHOOSE_TARGET;
             r.g.attacker = 2;
             r.g.battle_region = 7;
         },
         [](const GameState& g, const Instance&) {
             EXPECT_EQ(g.attacker, 2);
             EXPECT_EQ(g.defender, 12);
             EXPECT_EQ(g.pieces[2].opponent, 12);
         }},
        {BUILD(send_choose_card(5)), "C 5", 1, [](Receiver& r) { r.fight(2, 12, 7, PHASE_CHOOSE_CARDS); },
         [](const GameState& g, const Instance& inst) {
             // On side 1's instance, only side 0's choice, card 5, is recorded. Side 1 has not
             // chosen yet.
             EXPECT_EQ(g.side_choice[0], 5);
             EXPECT_EQ(g.side_choice[1], -1);
             EXPECT_EQ(inst.scene().pieces[17].visible, 0) << "fallen pieces retired first";
         }},
        {BUILD(send_choose_card(14)), "C 14", 0, [](Receiver& r) { r.fight(2, 12, 7, PHASE_CHOOSE_CARDS); },
         [](const GameState& g, const Instance& inst) {
             EXPECT_EQ(g.side_choice[1], 14);
             // Side 0 records side 1's card 14, but its scene only shows a card back.
             EXPECT_EQ(inst.scene().card_back_shown, 1) << "side 0 sees only that a card was chosen";
         }},
        // "C -1" on side 1's instance: side 0 fights without cards.
        {BUILD(send_fight_without_cards()), "C -1", 1,
         [](Receiver& r) {
             r.fight(0, 12, 7, PHASE_CHOOSE_CARDS);
             // Strength 5 against 3, so fighting without cards removes the defender 12 from the
             // board, while the attacker 0 stays in region 7.
             set_strength(r.g, {{0, 5}, {12, 3}});
         },
         [](const GameState& g, const Instance& inst) {
             EXPECT_EQ(g.phase, PHASE_RESULT);
             EXPECT_EQ(g.pieces[12].place, -1);
             EXPECT_EQ(g.pieces[0].place, 7);
             EXPECT_EQ(inst.scene().pieces[17].visible, 0) << "fallen pieces retired first";
         }},
        // "C -1" on side 0's instance: side 1 goes on from its option to the cards.
        {BUILD(send_choose_card(-1)), "C -1", 0,
         [](Receiver& r) {
             // Side 1's defender 9 passes on its option. The fight moves on to the card choice
             // with both choices empty, and 9 stays in region 7.
             r.fight(0, 9, 7, PHASE_DEFENDER_OPTION);
             put_pieces(r.g, 7, {10});
         },
         [](const GameState& g, const Instance&) {
             EXPECT_EQ(g.phase, PHASE_CHOOSE_CARDS);
             EXPECT_EQ(g.side_choice[0], -1);
             EXPECT_EQ(g.side_choice[1], -1);
             EXPECT_EQ(g.pieces[9].place, 7);
         }},
        {BUILD(send_ability_move(9, 5, 0)), "E 9 5 0", 0, [](Receiver& r) { r.fight(0, 9, 4, PHASE_DEFENDER_OPTION); },
         [](const GameState& g, const Instance&) { EXPECT_EQ(g.pieces[9].place, 5); }},
        {BUILD(send_substitute_defender()), "H", 0,
         [](Receiver& r) {
             // Piece 10 shares the fight region with the defender 9, so "H" can put it in 9's
             // place, and the substitution is recorded.
             r.fight(0, 9, 7, PHASE_DEFENDER_OPTION);
             put_pieces(r.g, 7, {10});
         },
         [](const GameState& g, const Instance&) {
             EXPECT_EQ(g.defender, 10);
             EXPECT_EQ(g.substituted, 1);
         }},
        {BUILD(send_intercept_jump()), "K", 1,
         [](Receiver& r) {
             // Side 1's piece 11 intercepts alone and falls. Piece 9 keeps side 1 in the game, so
             // the result leads back to side 0's turn and not to the end of the game.
             put_pieces(r.g, 11, {11});
             put_pieces(r.g, 7, {1});
             put_pieces(r.g, 0, {9});  // the game goes on: the key piece stands
             r.g.intercept_piece = 11;
             r.g.attacker = 11;
             r.g.phase = PHASE_INTERCEPTION;
         },
         [](const GameState& g, const Instance&) {
             EXPECT_EQ(g.pieces[11].place, -1);
             EXPECT_EQ(g.phase, PHASE_RESULT);
             EXPECT_EQ(g.after_ack, AFTER_ACK_TO_SIDE0);
         }},
        {BUILD(send_decline_intercept()), "k", 1,
         [](Receiver& r) {
             // Piece 11 declines the interception while side 0's pieces 4 and 5 share its region,
             // so the fight goes on to choosing a target in region 11.
             put_pieces(r.g, 11, {4, 5, 11});
             put_pieces(r.g, 7, {1});
             r.g.intercept_piece = 11;
             r.g.attacker = 11;
             r.g.current_side = 1;
             r.g.phase = PHASE_INTERCEPTION;
         },
         [](const GameState& g, const Instance&) {
             EXPECT_EQ(g.phase, PHASE_CHOOSE_TARGET);
             EXPECT_EQ(g.battle_region, 11);
         }},
        {BUILD(send_play_special_card(20)), "S 20", 0, [](Receiver& r) { r.g.current_side = 1; },
         [](const GameState& g, const Instance&) { EXPECT_EQ(g.region_card_pending, 1); }},
        {BUILD(send_play_special_card(9)), "S 9", 1, [](Receiver& r) { put_pieces(r.g, 12, {13}); },
         [](const GameState& g, const Instance&) { EXPECT_EQ(g.phase, PHASE_SCOUT); }},
        {BUILD(send_apply_region_card(12)), "s 12", 1,
         [](Receiver& r) {
             // Scouting region 12 returns play to the turn and marks card 9 as used.
             put_pieces(r.g, 12, {13});
             r.g.phase = PHASE_SCOUT;
         },
         [](const GameState& g, const Instance&) {
             EXPECT_EQ(g.phase, PHASE_TURN);
             EXPECT_EQ(g.cards[9].used, 1);
         }},
        // "c" before the local click only records the peer's click ...
        {BUILD(send_acknowledge()), "c", 0,
         [](Receiver& r) {
             // The local player, side 0, has not clicked yet. The peer's "c" only records side 1
             // as done, and the result stays on screen.
             r.g.phase = PHASE_RESULT;
             r.g.after_ack = AFTER_ACK_TO_SIDE0;
             r.g.current_side = 1;
         },
         [](const GameState& g, const Instance&) {
             EXPECT_EQ(g.side_done[1], 1);
             EXPECT_EQ(g.side_done[0], 0);
             EXPECT_EQ(g.phase, PHASE_RESULT);
         }},
        // ... after it, it acknowledges for the peer, on either side.
        {BUILD(send_acknowledge()), "c", 0,
         [](Receiver& r) {
             r.g.phase = PHASE_RESULT;
             r.g.after_ack = AFTER_ACK_TO_SIDE0;
             r.g.current_side = 1;
             // Side 0's own click is already in. The peer's "c" completes the acknowledgement, and
             // AFTER_ACK_TO_SIDE0 hands the turn to side 0.
             r.g.side_done[0] = 1;
         },
         [](const GameState& g, const Instance&) {
             EXPECT_EQ(g.phase, PHASE_TURN);
             EXPECT_EQ(g.current_side, 0);
         }},
        {BUILD(send_acknowledge()), "c", 1,
         [](Receiver& r) {
             r.g.phase = PHASE_RESULT;
             r.g.after_ack = AFTER_ACK_TO_SIDE0;
             r.g.current_side = 1;
             // The same completion seen on side 1's instance, whose own click had come first.
             r.g.side_done[1] = 1;
         },
         [](const GameState& g, const Instance&) {
             EXPECT_EQ(g.phase, PHASE_TURN);
             EXPECT_EQ(g.current_side, 0);
         }},
        {BUILD(send_undo_request()), "u", 0, [](Receiver&) {},
         [](const GameState&, const Instance& inst) {
             // The offer shows the accept button and logs a system line with the known offer text.
             EXPECT_EQ(inst.scene().buttons[BUTTON_UNDO_ACCEPT].visible, 1);
             EXPECT_STREQ(newest_line(inst), "peer asks for an undo");
             EXPECT_EQ(newest_kind(inst), LOG_SYSTEM);
         }},
        {BUILD(send_undo_accept()), "U", 1,
         [](Receiver& r) {
             put_pieces(r.g, 3, {12});
             // Side 1's snapshot holds piece 12 in region 3, then the live game moves it to region
             // 4. Restoring the snapshot must bring it back to region 3.
             r.inst.snapshots[1] = r.g;
             r.inst.snapshots[1].undo_valid = 1;
             r.inst.snapshots[0].undo_valid = 1;
             remove_occupant(r.g.regions[3], 12);
             put_pieces(r.g, 4, {12});
             r.inst.undo_request_pending = true;
         },
         [](const GameState& g, const Instance& inst) {
             EXPECT_EQ(g.pieces[12].place, 3) << "own snapshot restored";
             // After the undo, side 0's snapshot is no longer valid and the pending request is
             // cleared.
             EXPECT_EQ(inst.snapshots[0].undo_valid, 0);
             EXPECT_FALSE(inst.undo_request_pending);
             EXPECT_STREQ(newest_line(inst), "undo granted by peer");
         }},
        {BUILD(send_concede()), "V", 0, [](Receiver& r) { put_pieces(r.g, 3, {12}); },
         [](const GameState& g, const Instance& inst) {
             // Side 1 concedes on side 0's instance. The result leads to a new first-player choice
             // and counts one win for side 0, and piece 12 is taken off the board.
             EXPECT_EQ(g.phase, PHASE_RESULT);
             EXPECT_EQ(g.after_ack, AFTER_ACK_NEW_CHOICE);
             EXPECT_EQ(tally_wins(g, inst.is_server, 0), 1);
             EXPECT_EQ(g.pieces[12].place, -1);
             EXPECT_STREQ(line_before_newest(inst), "peer conceded");
             // Then how the game ended, as the peer's screen tells it.
             EXPECT_STREQ(newest_line(inst), "over: the Wardens your opponent conceded You won. 1 0 1 1 0 1 0 0 0");
         }},
        {BUILD(send_status_request()), "?", 1, [](Receiver& r) { r.g.current_side = 1; },
         [](const GameState& g, const Instance& inst) {
             // The status line is whatever status_text gives for the game, with side 1 to move
             // here.
             EXPECT_STREQ(newest_line(inst), status_text(g));
             EXPECT_STREQ(newest_line(inst), "status 0");
         }},
        {BUILD(send_score_request()), "$", 0, [](Receiver& r) { count_result(r.g, r.inst.is_server, 1, true, 2); },
         [](const GameState&, const Instance& inst) { EXPECT_STREQ(newest_line(inst), "2 0 2 0 0 0 2 0 2"); }},
        {BUILD(send_chat("hello")), "! hello", 0, [](Receiver&) {},
         [](const GameState&, const Instance& inst) {
             EXPECT_STREQ(newest_line(inst), "hello");
             EXPECT_EQ(newest_kind(inst), LOG_CHAT_REMOTE);
             // After init_message_log, the first line written lands at index 1.
             EXPECT_EQ(inst.log.newest, 1);
         }},
        {BUILD(send_chat("")), "! ", 1, [](Receiver& r) { add_line(r.inst.log, "older", LOG_SYSTEM); },
         [](const GameState&, const Instance& inst) {
             // An empty chat still logs an empty remote chat line. The "older" line comes first,
             // so newest is 2.
             EXPECT_STREQ(newest_line(inst), "");
             EXPECT_EQ(newest_kind(inst), LOG_CHAT_REMOTE);
             EXPECT_EQ(inst.log.newest, 2);
         }},
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.line + "\" received by side " + std::to_string(c.receiver_side));
        Instance sender;
        std::vector<std::string> built;
        sender.send_line = [&](const char* line) {
            built.emplace_back(line);
            return true;
        };
        {
            ActiveInstance sending(sender);
            // The sender plays the other side from the receiver, and its seed is set because the
            // "G" builder reads game_seed.
            sender.local_side = 1 - c.receiver_side;
            sender.remote_side = c.receiver_side;
            sender.game.game_seed = 517;
            // The braces end the ActiveInstance before the receiver is prepared, so the builder
            // runs with the sender active and the rest of the case runs without it.
            EXPECT_TRUE(c.build(sender));
        }
        // Each builder must send exactly one line with exactly this text.
        EXPECT_EQ(built, std::vector<std::string>{c.line});

        reset(c.receiver_side);
        c.setup(*this);
        const int redraws = inst.redraw_requests;
        // Every applied message must request exactly one redraw.
        EXPECT_EQ(apply_peer_message(g, c.line), MessageResult::Applied);
        EXPECT_EQ(inst.redraw_requests, redraws + 1);
        c.check(g, inst);
    }
}

TEST_F(Receiver, ChatIsCutTo149Characters) {
    reset(0);
    // 300 characters arrive in one chat line, and only the first 149 are kept in the log.
    const std::string text(300, 'q');
    EXPECT_EQ(apply_peer_message(g, ("! " + text).c_str()), MessageResult::Applied);
    EXPECT_EQ(std::string(newest_line(inst)), text.substr(0, 149));
}

// The dispatcher reads every field before the action runs: an action that
// sends its own message into the shared buffer does not disturb it.
TEST_F(Receiver, TokenThatStartsAGameOnTheServer) {
    reset(1);
    inst.is_server = true;
    inst.own_seed = 300;
    begin_first_player_choice(g);
    choose_first_player(g, 1, BUTTON_TOKEN_SECOND);
    sent.clear();
    // The line is placed in the very buffer that the action's own "G" message is written into. The
    // test passes only if the dispatcher has read "P 1" before the action runs.
    std::snprintf(message_buffer, sizeof message_buffer, "P 1");
    EXPECT_EQ(apply_peer_message(g, message_buffer), MessageResult::Applied);
    // Both tokens are now chosen, so the server starts the game at once and sends the client side
    // 0 with its own seed 300. The server itself plays side 1.
    EXPECT_EQ(sent, "G 0 300\n");
    EXPECT_EQ(inst.local_side, 1);
    EXPECT_EQ(g.phase, PHASE_DEPLOYMENT);
}

TEST_F(Receiver, OneMessagePerPassThroughTheReceiveHook) {
    reset(0);
    std::deque<std::string> incoming = {"! one", "Z", "! two"};
    // The hook gives one queued line per call and returns false once the queue is empty.
    inst.receive_line = [&](char* buffer, int size) {
        if (incoming.empty()) return false;
        std::snprintf(buffer, static_cast<size_t>(size), "%s", incoming.front().c_str());
        incoming.pop_front();
        return true;
    };
    const int redraws = inst.redraw_requests;
    EXPECT_EQ(handle_peer_message(g), MessageResult::Applied);
    EXPECT_STREQ(newest_line(inst), "one");
    EXPECT_EQ(incoming.size(), 2u);
    testing::internal::CaptureStdout();
    // The unknown "Z" is reported as Unknown and requests no redraw.
    EXPECT_EQ(handle_peer_message(g), MessageResult::Unknown);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // traces are off in this fixture
    EXPECT_EQ(inst.redraw_requests, redraws + 1) << "no redraw for an unknown letter";
    EXPECT_EQ(handle_peer_message(g), MessageResult::Applied);
    EXPECT_STREQ(newest_line(inst), "two");
    // With the queue empty, the result is NoLine and no redraw is requested. That leaves two
    // redraws, one for each chat line.
    EXPECT_EQ(handle_peer_message(g), MessageResult::NoLine);
    EXPECT_EQ(inst.redraw_requests, redraws + 2);
    EXPECT_EQ(inst.log.newest, 2);
}

// ------------------------------------------------------- lines dropped whole

struct Snapshot {
    // Copies the game, the log and the pending flag. same_as compares them byte for byte, so a
    // change to any field counts.
    explicit Snapshot(const Instance& inst) : game(inst.game), log(inst.log), pending(inst.undo_request_pending) {}
    bool same_as(const Instance& inst) const {
        return std::memcmp(&game, &inst.game, sizeof game) == 0 && std::memcmp(&log, &inst.log, sizeof log) == 0 &&
               pending == inst.undo_request_pending;
    }
    GameState game;
    MessageLog log;
    bool pending;
};

TEST_F(Receiver, MalformedLinesChangeNothingAndWarnOnce) {
    const char* lines[] = {
        // missing, extra or odd fields
        "A 1", "A 1 2 3", "A 1  2", "A 1 2 ", "A\t1 2", "M 1 2", "M 1 2 3 4", "R", "H 1", "c 0", "V ",
        "u 1", "? x", "G 1", "W 3 7", "!", "!x",
        // not whole numbers
        "A x 2", "A 1 2.5", "M +1 2 3", "M 1 2 0x3", "C -", "X 7a", "P 99999999999999999999",
        // outside the ranges, each field in turn
        "A 18 2", "A -1 2", "A 1 18", "C -2", "C 22", "E 18 2 0", "E 1 16 0", "E 1 -1 0", "E 1 2 5",
        "E 1 2 -100", "G 2 5", "G -1 5", "G 0 1024", "G 0 -1", "M 1 2 11", "M 1 2 -1", "P 3", "P -1", "R 2",
        "R 5", "S 22", "S -1", "W 1 2 -99", "W 18 2 -100", "W 1 18 -100", "W 1 16 0", "W 1 2 6", "X 16",
        "X -1", "s 16", "s -1",
    };
    reset(0);
    // A fight in the card phase with an undo pending, so that a wrongly applied line would change
    // some state.
    put_pieces(g, 7, {1, 2, 12});
    g.phase = PHASE_CHOOSE_CARDS;
    inst.undo_request_pending = true;
    // Traces are turned on so that the warning each dropped line prints can be checked.
    traces_enabled = true;
    for (const char* line : lines) {
        const Snapshot before(inst);
        const int redraws = inst.redraw_requests;
        testing::internal::CaptureStdout();
        const MessageResult result = apply_peer_message(g, line);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(result, MessageResult::Malformed) << '"' << line << '"';
        EXPECT_TRUE(before.same_as(inst)) << '"' << line << '"';
        EXPECT_EQ(inst.redraw_requests, redraws) << '"' << line << '"';
        std::string shown = line;
        // The warning prints a tab as '?', so the expected text does the same.
        for (char& ch : shown)
            if (ch == '\t') ch = '?';
        // Exactly one warning line per malformed message.
        EXPECT_EQ(out, "WARNING!!! Malformed message dropped: \"" + shown + "\"\n") << '"' << line << '"';
    }
    // No malformed line may make the receiver send anything.
    EXPECT_EQ(sent, "");
    traces_enabled = false;
}

TEST_F(Receiver, UnknownLettersAreReportedAsTheyCame) {
    reset(0);
    traces_enabled = true;
    struct Case {
        const char* line;
        const char* printed;
    } cases[] = {
        {"Z 1 2", "WARNING!!! Unandled message: \"Z 1 2\""},
        {"v", "WARNING!!! Unandled message: \"v\""},
        {"x", "WARNING!!! Unandled message: \"x\""},
        {"%s%n%d", "WARNING!!! Unandled message: \"%s%n%d\""},
        {"Q\x1b[2J\a", "WARNING!!! Unandled message: \"Q?[2J?\""},
    };
    for (const Case& c : cases) {
        const Snapshot before(inst);
        testing::internal::CaptureStdout();
        EXPECT_EQ(apply_peer_message(g, c.line), MessageResult::Unknown);
        // The printed text must match exactly, including its spelling and the missing line end.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        EXPECT_TRUE(before.same_as(inst)) << c.line;
    }
    traces_enabled = false;
}

// Valid messages that no longer fit the game are dropped and change nothing.
TEST_F(Receiver, StaleMessagesChangeNothing) {
    struct Case {
        const char* why;
        const char* line;
        int side;
        std::function<void(Receiver&)> setup;
    } cases[] = {
        {"c outside the result", "c", 0, [](Receiver&) {}},
        {"second c for one result", "c", 1,
         [](Receiver& r) {
             r.g.phase = PHASE_RESULT;
             // Side 0's acknowledgement is already recorded on side 1's instance, so a second "c"
             // from side 0 is stale.
             r.g.side_done[0] = 1;
         }},
        {"C outside the card choice", "C 5", 1, [](Receiver&) {}},
        {"C in the result", "C 14", 0, [](Receiver& r) { r.fight(0, 12, 7, PHASE_RESULT); }},
        {"a move after the game is over", "M 3 8 0", 1,
         [](Receiver& r) {
             put_pieces(r.g, 9, {3});
             r.g.phase = PHASE_RESULT;
             r.g.after_ack = AFTER_ACK_NEW_CHOICE;
         }},
        {"a card after the game is over", "S 20", 0,
         [](Receiver& r) {
             r.g.phase = PHASE_RESULT;
             r.g.after_ack = AFTER_ACK_NEW_CHOICE;
         }},
        {"U without a request", "U", 0, [](Receiver& r) { r.inst.snapshots[0].undo_valid = 1; }},
        {"u on the server with its own request pending", "u", 1,
         [](Receiver& r) { r.inst.undo_request_pending = true; }},
        {"a move of a piece off the board", "M 3 8 0", 1, [](Receiver&) {}},
        {"a swap with a piece off the board", "W 3 7 -100", 1, [](Receiver& r) { put_pieces(r.g, 13, {3}); }},
        {"a target off the board", "A 2 12", 1, [](Receiver& r) { put_pieces(r.g, 7, {2}); }},
    };
    for (const Case& c : cases) {
        reset(c.side);
        c.setup(*this);
        const Snapshot before(inst);
        const int redraws = inst.redraw_requests;
        // A stale line is reported as Ignored, changes nothing and requests no redraw.
        EXPECT_EQ(apply_peer_message(g, c.line), MessageResult::Ignored) << c.why;
        EXPECT_TRUE(before.same_as(inst)) << c.why;
        EXPECT_EQ(inst.redraw_requests, redraws) << c.why;
    }
}

// The peer conceded a game that a move of this player had won here first:
// the win stands, and the game is marked conceded, as on the peer's screen.
TEST_F(Receiver, AConcessionAfterTheGameIsOverOnlyMarksItConceded) {
    reset(0);
    g.phase = PHASE_RESULT;
    g.after_ack = AFTER_ACK_NEW_CHOICE;
    g.winner = 0;
    // Side 0 has already won here by its own move, and that win is counted.
    count_result(g, inst.is_server, 0, true, 1);
    Snapshot expected(inst);
    // The expected state is the same game with only the conceded flag set.
    expected.game.conceded = 1;
    EXPECT_EQ(apply_peer_message(g, "V"), MessageResult::Ignored);
    EXPECT_EQ(0, std::memcmp(&expected.game, &inst.game, sizeof inst.game));
    // The log tells the end anew as the peer's screen tells it: conceded.
    EXPECT_STREQ(newest_line(inst), "over: the Wardens your opponent conceded You won. 1 0 1 1 0 1 0 0 0");
}

TEST_F(Receiver, ChatStatusAndScoreStillWorkAfterTheGameIsOver) {
    reset(0);
    g.phase = PHASE_RESULT;
    g.after_ack = AFTER_ACK_NEW_CHOICE;
    for (const char* line : {"! gg", "?", "$"}) EXPECT_EQ(apply_peer_message(g, line), MessageResult::Applied) << line;
    g.side_done[0] = 1;
    // The local acknowledgement is in, so the peer's "c" ends the game's result.
    // AFTER_ACK_NEW_CHOICE then leads to the first-player choice.
    EXPECT_EQ(apply_peer_message(g, "c"), MessageResult::Applied);
    EXPECT_EQ(g.phase, PHASE_FIRST_PLAYER);
}

// A game message of the peer may have crossed the request (the peer then
// shows the offer after it): only the answer ends the own request.
TEST_F(Receiver, OnlyTheAnswerEndsTheOwnUndoRequest) {
    struct Case {
        const char* line;
        bool withdraws;
    } cases[] = {
        {"X 7", false},  {"S 20", false}, {"C 5", false}, {"! hi", false}, {"?", false},
        {"$", false},    {"Z", false},    {"X 99", false}, {"U", true},
    };
    for (const Case& c : cases) {
        reset(0);
        // Side 1 is to move, so the game lines in the list fit the turn.
        g.current_side = 1;
        inst.undo_request_pending = true;
        traces_enabled = false;
        // The malformed "X 99" and the unknown "Z" must not touch the request either.
        apply_peer_message(g, c.line);
        EXPECT_EQ(inst.undo_request_pending, !c.withdraws) << c.line;
    }
    // These letters name game messages, while undo, status, score, chat and unknown letters do
    // not.
    for (char letter : std::string("ACEGHKMPRSVWXcks")) EXPECT_TRUE(is_game_message(letter)) << letter;
    for (char letter : std::string("Uu?$!Zv")) EXPECT_FALSE(is_game_message(letter)) << letter;
}

TEST_F(Receiver, ClientShowsTheServersOfferAndDropsItsOwnRequest) {
    reset(0);
    inst.is_server = false;
    inst.undo_request_pending = true;
    // On the client, the server's request replaces the client's own: the client's request is
    // dropped and the server's offer is shown.
    EXPECT_EQ(apply_peer_message(g, "u"), MessageResult::Applied);
    EXPECT_FALSE(inst.undo_request_pending);
    EXPECT_EQ(s.buttons[BUTTON_UNDO_ACCEPT].visible, 1);
}

// ------------------------------------------------------------------ crossings

// Two instances at one position (side 0 the client, side 1 the server)
// whose lines wait in queues until the test delivers them, so both players
// can act before either hears of the other.
class Crossing : public TwinPosition {
protected:
    Crossing() {
        set_protocol_texts();
        for (int s = 0; s < 2; ++s) {
            // Each instance's send_line appends to the other side's queue, so queue[s] holds the
            // lines waiting to reach side s.
            on(s).send_line = [this, s](const char* line) {
                queue[1 - s].emplace_back(line);
                return true;
            };
            on(s).exit_program = [](int) {};
        }
    }
    void local(int side, const std::function<void(GameState&, Instance&)>& action) {
        // Runs the action with this side's instance active, so builders inside it send from that
        // side.
        ActiveInstance active(on(side));
        action(game(side), on(side));
    }
    MessageResult deliver(int side) {
        // Delivering from an empty queue fails the test and returns Ignored, without applying
        // anything.
        EXPECT_FALSE(queue[side].empty());
        if (queue[side].empty()) return MessageResult::Ignored;
        const std::string line = queue[side].front();
        queue[side].pop_front();
        ActiveInstance active(on(side));
        return apply_peer_message(game(side), line.c_str());
    }
    // Delivers one line per side in turn until both queues are empty, so that lines sent in answer
    // are delivered as well.
    void deliver_all() {
        while (!queue[0].empty() || !queue[1].empty()) {
            if (!queue[0].empty()) deliver(0);
            if (!queue[1].empty()) deliver(1);
        }
    }
    // A click to go on after a result, as a player with a single click.
    void acknowledge_click(int side) {
        local(side, [](GameState& g, Instance& inst) {
            // The line is sent before the local acknowledgement runs, in the order the helper uses
            // for a click.
            send_acknowledge();
            acknowledge(g, inst.local_side);
        });
    }
    // Empty when both instances are in step.
    std::string difference() { return lockstep_difference(on(0), on(1)); }

    std::deque<std::string> queue[2];
};

// A fight whose attacker (piece 5 of side 0) has fallen: both acknowledge,
// then finish_combat ends the turn.
void fallen_attacker_result(GameState& g) {
    clear_position(g);
    put_pieces(g, 7, {12});
    put_pieces(g, 3, {9});
    put_pieces(g, 13, {3, 4});
    // The attacker, piece 5, is off the board, so finishing the fight ends side 0's turn.
    g.pieces[5].place = -1;
    g.attacker = 5;
    g.defender = 12;
    g.fighter_side0 = 5;
    g.fighter_side1 = 12;
    g.battle_region = 7;
    g.phase = PHASE_RESULT;
    g.after_ack = AFTER_ACK_FINISH_FIGHT;
    g.side_done[0] = g.side_done[1] = 0;
}

// A player whose program sends "c" on every click clicks twice; a stale
// second "c" must not end the turn a second time on the other instance.
TEST_F(Crossing, DoubleAcknowledgementInBothDeliveryOrders) {
    for (int peer_clicks_first = 0; peer_clicks_first < 2; ++peer_clicks_first) {
        SCOPED_TRACE(peer_clicks_first ? "side 1 clicks before the clicks arrive" : "side 1 clicks after");
        both(fallen_attacker_result);
        queue[0].clear();
        queue[1].clear();
        acknowledge_click(0);
        // Side 0 clicks twice, so two "c" lines wait for side 1.
        acknowledge_click(0);
        if (peer_clicks_first) {
            acknowledge_click(1);
            deliver(1);
            deliver(1);
        } else {
            deliver(1);
            deliver(1);
            acknowledge_click(1);
        }
        deliver_all();
        // The turn passed to side 1 once, not twice.
        EXPECT_EQ(game(0).current_side, 1);
        EXPECT_EQ(difference(), "");
    }
}

// Side 0 fights without cards while side 1 picks a card: the card that
// arrives after the result must not be spent on one instance only.
TEST_F(Crossing, CardArrivingAfterAFightWithoutCards) {
    both([](GameState& g) {
        put_pieces(g, 13, {3});
        put_pieces(g, 3, {9});
        put_pieces(g, 7, {12, 0});
        // Strength 6 against 2, so fighting without cards wins for side 0 while side 1's "C 14" is
        // still on its way.
        set_strength(g, {{0, 6}, {12, 2}});
        g.pieces[0].opponent = 12;
        g.pieces[12].opponent = 0;
        g.attacker = 0;
        g.defender = 12;
        g.fighter_side0 = 0;
        g.fighter_side1 = 12;
        g.battle_region = 7;
        g.phase = PHASE_CHOOSE_CARDS;
        g.side_choice[0] = g.side_choice[1] = -1;
    });
    local(0, [](GameState& g, Instance&) {
        send_fight_without_cards();
        fight_without_cards(g);
    });
    local(1, [](GameState& g, Instance&) {
        send_choose_card(14);
        choose_card(g, 1, 14);
    });
    // Side 0 is already in the result, so side 1's "C 14" is stale there.
    EXPECT_EQ(deliver(0), MessageResult::Ignored);  // "C 14" in the result
    // Side 1 applies "C -1", which sends its chosen card 14 back.
    EXPECT_EQ(deliver(1), MessageResult::Applied);  // "C -1": card 14 goes home
    acknowledge_click(0);
    acknowledge_click(1);
    deliver_all();
    // Card 14 stays unspent on side 0, matching side 1.
    EXPECT_EQ(game(0).cards[14].used, 0);
    EXPECT_EQ(difference(), "");
}

// A move crossing the opponent's concession: applied before the concession
// on one instance, dropped after it on the other, the result is counted
// once and the next game starts alike.
TEST_F(Crossing, MoveCrossingAConcession) {
    for (int move_arrives_first = 0; move_arrives_first < 2; ++move_arrives_first) {
        SCOPED_TRACE(move_arrives_first ? "the move arrives before the concession" : "crossing");
        both([](GameState& g) {
            clear_position(g);
            put_pieces(g, 9, {3});
            put_pieces(g, 13, {4});
            put_pieces(g, 3, {9});
            put_pieces(g, 2, {12});
            for (int s = 0; s < 2; ++s) g.server_wins[s] = g.server_losses[s] = 0;
            g.side_done[0] = g.side_done[1] = 0;
        });
        queue[0].clear();
        queue[1].clear();
        local(0, [](GameState& g, Instance&) {
            // Piece 3 moves from region 9 to region 8. The expected tally below counts this game
            // as side 0's win.
            send_move_piece(3, 8, 0);
            move_piece(g, 3, 8, 0);
        });
        // With the move delivered first, side 1 concedes a game that is still going. Otherwise the
        // concession crosses the move.
        if (move_arrives_first) deliver(1);
        local(1, [](GameState&, Instance&) { cmd_concede(); });
        deliver_all();
        EXPECT_EQ(tally_wins(game(0), on(0).is_server, 0), 1);
        EXPECT_EQ(tally_losses(game(1), on(1).is_server, 1), 1);
        // The game is counted once in all on side 1's instance.
        EXPECT_EQ(games_won_by_side(game(1), 0) + games_won_by_side(game(1), 1), 1);
        EXPECT_EQ(game(0).phase, PHASE_RESULT);
        EXPECT_EQ(game(1).phase, PHASE_RESULT);
        acknowledge_click(0);
        acknowledge_click(1);
        deliver_all();
        EXPECT_EQ(game(0).phase, PHASE_FIRST_PLAYER);
        EXPECT_EQ(game(1).phase, PHASE_FIRST_PLAYER);
        // Both start the next game the same way, so any state left behind by the crossing shows up
        // as a difference.
        both([](GameState& g) {
            start_new_game(g);
            begin_play(g);
        });
        EXPECT_EQ(difference(), "");
    }
}

// Both concede at once: each screen counts its own concession first, so
// the two would count opposite results. The game counts for neither.
TEST_F(Crossing, TwoConcessionsCross) {
    put(9, {3});
    put(3, {9});
    local(0, [](GameState&, Instance&) { cmd_concede(); });
    local(1, [](GameState&, Instance&) { cmd_concede(); });
    // Each instance has already counted its own concession, so the other's concession is ignored.
    EXPECT_EQ(deliver(0), MessageResult::Ignored);
    EXPECT_EQ(deliver(1), MessageResult::Ignored);
    for (int s = 0; s < 2; ++s) {
        const GameState& g = game(s);
        // Neither instance counts a win for either side.
        EXPECT_EQ(games_won_by_side(g, 0) + games_won_by_side(g, 1), 0) << "side " << s;
        EXPECT_EQ(g.phase, PHASE_RESULT);
        EXPECT_EQ(g.after_ack, AFTER_ACK_NEW_CHOICE);
    }
}

// Both players ask for an undo at once: the server's request wins in
// either delivery order; each player accepts whatever offer it is shown.
TEST_F(Crossing, CrossedUndoRequestsTheServersWins) {
    for (int server_hears_first = 0; server_hears_first < 2; ++server_hears_first) {
        SCOPED_TRACE(server_hears_first ? "the server hears first" : "the client hears first");
        both([](GameState& g) {
            clear_position(g);
            put_pieces(g, 9, {3});
            put_pieces(g, 3, {9});
            g.undo_valid = 1;
            Instance& inst = instance();
            // Both instances start alike: no offer shown, valid snapshots for both sides, and
            // nothing pending.
            inst.scene().buttons[BUTTON_UNDO_ACCEPT].visible = 0;
            inst.snapshots[0] = g;
            inst.snapshots[1] = g;
            inst.scenes->snapshots[0] = inst.scenes->snapshots[1] = inst.scene();
            inst.undo_request_pending = false;
            init_message_log(inst.log);
        });
        // The server's snapshot (side 1) differs from the live game.
        both([](GameState&) {
            Instance& inst = instance();
            // Only side 1's snapshot moves piece 3 to region 10, so restoring it can be told apart
            // from restoring side 0's snapshot.
            remove_occupant(inst.snapshots[1].regions[9], 3);
            put_pieces(inst.snapshots[1], 10, {3});
        });
        queue[0].clear();
        queue[1].clear();
        local(0, [](GameState&, Instance&) { cmd_undo(); });
        local(1, [](GameState&, Instance&) { cmd_undo(); });
        if (server_hears_first) {
            deliver(1);
            deliver(0);
        } else {
            deliver(0);
            deliver(1);
        }
        // In either order, only the server's request remains: the server waits for an answer while
        // the client shows the offer.
        EXPECT_EQ(on(1).scene().buttons[BUTTON_UNDO_ACCEPT].visible, 0) << "the server shows no offer";
        EXPECT_EQ(on(0).scene().buttons[BUTTON_UNDO_ACCEPT].visible, 1);
        EXPECT_TRUE(on(1).undo_request_pending);
        EXPECT_FALSE(on(0).undo_request_pending);
        for (int s = 0; s < 2; ++s) {
            if (!on(s).scene().buttons[BUTTON_UNDO_ACCEPT].visible) continue;
            local(s, [](GameState& g, Instance& inst) {
                send_undo_accept();
                // The client accepts and restores the snapshot of the side that asked, its remote
                // side 1.
                apply_undo(g, inst.remote_side);
            });
        }
        deliver_all();
        EXPECT_FALSE(on(1).undo_request_pending);
        // Piece 3 is in region 10 on the server, so the server's snapshot was restored there too.
        EXPECT_EQ(game(1).pieces[3].place, 10);
        EXPECT_EQ(difference(), "");
    }
}

}  // namespace
