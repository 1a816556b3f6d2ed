// Scripted games through the two-instance harness: every action is a click
// of one player, its lines go to the other instance, and after every
// delivery the two games must agree. Positions may be built directly on
// both instances alike; what follows is played by clicks only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "rules/board.h"
#include "rules/lockstep.h"
#include "scene/arrange.h"
#include "scene/scene_state.h"
#include "tests/support/lockstep_fixture.h"
#include "tests/support/random_player.h"

namespace {

using LockstepGames = LockstepTest;

// One action: the clicks of one player (a piece picked up and a region,
// or a single click) and the lines they send; then everything is delivered.
struct Step {
    // The player whose clicks these are, 0 or 1; press and the checks pick that side's screen by
    // it.
    int side;
    // Pressed in order on that side's screen; a move is the piece click followed by the target
    // click.
    std::vector<Click> clicks;
    // Every line the clicks send, joined in click order. It is empty when the clicks are refused
    // or only select something.
    Lines sent;
};

// Picks up the piece and clicks the target; the lines are what the pair sends together, e.g. "M 1
// 10 0" for piece 1 into region 10.
Step move(int side, int piece, const Click& to, Lines sent) { return {side, {Click::piece(piece), to}, sent}; }
Step click(int side, const Click& c, Lines sent) { return {side, {c}, sent}; }
// A card click that is expected to send "C" and the card number; card(0, 5) sends "C 5".
Step card(int side, int k) { return {side, {Click::card(k)}, {"C " + std::to_string(k)}}; }
// A click on nothing that is expected to send "c". Most fights below end with one of these from
// each side.
Step ack(int side) { return {side, {Click::nothing()}, {"c"}}; }

// One scripted game: a position built alike on both instances, the side that moves first, the
// steps, and what both screens must show at the end.
struct Scenario {
    const char* name;
    // Fills in the position; run passes it to position together with side_to_move.
    void (*build)(GameState&);
    int side_to_move;
    std::vector<Step> steps;
    std::vector<int> fallen;  // pieces of the position removed by the end
    int phase;                // phase at the end
    // The side to move once all steps are delivered. A refused move leaves it at side_to_move.
    int current_side;
    // Further expectations, looked at on both screens.
    void (*check)(const GameState&) = nullptr;
};

// Makes gtest print a scenario by its name rather than by its bytes in failure messages.
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

// Turns a scenario name into a gtest parameter name, which may hold only letters, digits and
// underscores: "but not from 10 to 11" becomes "but_not_from_10_to_11".
std::string test_name(const char* name) {
    std::string n = name;
    // The cast keeps std::isalnum away from negative char values, which it does not accept.
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

class Scenarios : public LockstepTest, public ::testing::WithParamInterface<Scenario> {
protected:
    // Builds the position, plays each step and delivers everything after it, then checks both
    // screens.
    void run(const Scenario& s) {
        position(s.build, s.side_to_move);
        // Only pieces on side 0's board right after the build are checked for falling. A piece
        // that comes on later, such as piece 16 from card 21, is left to the scenario's check.
        std::vector<int> on_board;
        for (int p = 0; p < PIECE_COUNT; ++p)
            if (game(0).pieces[p].place != -1) on_board.push_back(p);
        for (size_t i = 0; i < s.steps.size(); ++i) {
            const Step& step = s.steps[i];
            Lines sent;
            for (const Click& c : step.clicks) {
                // Each click may send lines at once. They are gathered so the whole step is
                // compared with one expected list.
                const Lines lines = press(step.side, c);
                sent.insert(sent.end(), lines.begin(), lines.end());
            }
            EXPECT_EQ(sent, step.sent) << "step " << i << " of side " << step.side;
            // Lines reach the other instance only here, so the next step's clicks meet a screen
            // that already knows of this one.
            two.deliver_all();
        }
        for (int side = 0; side < 2; ++side) {
            const GameState& g = game(side);
            for (int p : on_board) {
                // A piece must be off the board exactly when it is listed in fallen. A piece lost
                // that should stand fails, and so does one standing that should have fallen.
                const bool fell = std::find(s.fallen.begin(), s.fallen.end(), p) != s.fallen.end();
                EXPECT_EQ(g.pieces[p].place == -1, fell) << "piece " << p << " on side " << side << "'s screen";
            }
            EXPECT_EQ(g.phase, s.phase);
            EXPECT_EQ(g.current_side, s.current_side);
            EXPECT_EQ(occupancy_problems(g), "");
            // Runs on each screen, so a check also shows that the two screens agree.
            if (s.check) s.check(g);
        }
    }
};

TEST_P(Scenarios, PlayInLockstep) { run(GetParam()); }

// Used as the name generator of each instantiation below, so tests read e.g.
// Moves/Scenarios.PlayInLockstep/side_0_steps_down.
auto scenario_name = [](const ::testing::TestParamInfo<Scenario>& info) { return test_name(info.param.name); };

// ---- moves and the special reach of pieces 4, 5, 6 and 17 ----

const Scenario MOVES[] = {
    {"side 0 steps down", [](GameState& g) { put_pieces(g, 13, {1}); put_pieces(g, 0, {9}); }, 0,
     {move(0, 1, Click::region(10, 1), {"M 1 10 1"})}, {}, PHASE_TURN, 1},
    {"side 0 never steps up", [](GameState& g) { put_pieces(g, 13, {1}); put_pieces(g, 0, {9}); }, 0,
     {move(0, 1, Click::region(15, 0), {})}, {}, PHASE_TURN, 0},
    {"side 1 steps sideways from 11 to 10", [](GameState& g) { put_pieces(g, 11, {9}); put_pieces(g, 15, {1}); }, 1,
     {move(1, 9, Click::region(10, 0), {"M 9 10 0"})}, {}, PHASE_TURN, 0},
    {"but not from 10 to 11", [](GameState& g) { put_pieces(g, 10, {9}); put_pieces(g, 15, {1}); }, 1,
     {move(1, 9, Click::region(11, 0), {})}, {}, PHASE_TURN, 1},
    {"piece 4 attacks beside it", [](GameState& g) { put_pieces(g, 12, {4}); put_pieces(g, 11, {17}); put_pieces(g, 0, {9}); }, 0,
     {move(0, 4, Click::piece(17), {"M 4 11 10"})}, {}, PHASE_CHOOSE_CARDS, 0},
    {"piece 4 does not step beside into an empty region", [](GameState& g) { put_pieces(g, 12, {4}); put_pieces(g, 0, {9}); }, 0,
     {move(0, 4, Click::region(11, 0), {})}, {}, PHASE_TURN, 0},
    {"piece 5 attacks a lone enemy anywhere",
     [](GameState& g) { put_pieces(g, 15, {5}); put_pieces(g, 3, {17}); put_pieces(g, 0, {9}); }, 0,
     {move(0, 5, Click::region(3, 0), {"M 5 3 0"})}, {}, PHASE_CHOOSE_CARDS, 0},
    {"but not two enemies", [](GameState& g) { put_pieces(g, 15, {5}); put_pieces(g, 3, {17, 16}); put_pieces(g, 0, {9}); }, 0,
     {move(0, 5, Click::piece(16), {})}, {}, PHASE_TURN, 0},
    {"piece 6 runs down a free chain to an enemy",
     [](GameState& g) { put_pieces(g, 15, {6}); put_pieces(g, 6, {17}); put_pieces(g, 0, {9}); }, 0,
     {move(0, 6, Click::piece(17), {"M 6 6 10"})}, {}, PHASE_CHOOSE_CARDS, 0},
    {"piece 6 stops at a region held by side 1",
     [](GameState& g) { put_pieces(g, 15, {6}); put_pieces(g, 10, {16}); put_pieces(g, 6, {17}); put_pieces(g, 0, {9}); }, 0,
     {move(0, 6, Click::piece(17), {})}, {}, PHASE_TURN, 0},
    {"piece 17 attacks beside it", [](GameState& g) { put_pieces(g, 11, {17}); put_pieces(g, 10, {1}); put_pieces(g, 0, {9}); }, 1,
     {move(1, 17, Click::piece(1), {"M 17 10 10"})}, {}, PHASE_CHOOSE_CARDS, 1},
    {"piece 17 attacks one step back", [](GameState& g) { put_pieces(g, 7, {17}); put_pieces(g, 3, {1}); put_pieces(g, 0, {9}); }, 1,
     {move(1, 17, Click::region(3, 0), {"M 17 3 0"})}, {}, PHASE_CHOOSE_CARDS, 1},
    {"a move onto one of several enemies chooses it",
     [](GameState& g) { put_pieces(g, 13, {1}); put_pieces(g, 10, {17, 11}); put_pieces(g, 0, {9}); }, 0,
     {move(0, 1, Click::piece(11), {"M 1 10 10", "A 1 11"})}, {}, PHASE_CHOOSE_CARDS, 0,
     [](const GameState& g) { EXPECT_EQ(g.defender, 11); }},
    {"a move into several enemies waits for the choice",
     [](GameState& g) { put_pieces(g, 13, {1}); put_pieces(g, 10, {17, 11}); put_pieces(g, 0, {9}); }, 0,
     {move(0, 1, Click::region(10, 0), {"M 1 10 0"}), click(0, Click::piece(17), {"A 1 17"})}, {},
     PHASE_CHOOSE_CARDS, 0, [](const GameState& g) { EXPECT_EQ(g.defender, 17); }},
};

// A refused move expects no lines and the same side still to move, as in "side 0 never steps up".
// An attack that starts a fight leaves the mover's side current in PHASE_CHOOSE_CARDS.
INSTANTIATE_TEST_SUITE_P(Moves, Scenarios, ::testing::ValuesIn(MOVES), scenario_name);

// ---- fights: every card effect ----

// Side 0's piece 1 (region 13) attacks side 1's piece 17 (region 10), both
// of strength 4; piece 9 and piece 3 wait at home.
void plain_fight(GameState& g) {
    put_pieces(g, 13, {1});
    put_pieces(g, 10, {17});
    put_pieces(g, 0, {9});
    put_pieces(g, 15, {3});
    // Both fighters get strength 4 and pieces 9 and 3 get 2 and 7. The outcomes below therefore
    // differ only by the cards played.
    set_strength(g, {{1, 4}, {17, 4}, {9, 2}, {3, 7}});
}
// The first step shared by the card scenarios: piece 1 goes into region 10, where piece 17 waits,
// and the fight starts.
const Step ATTACK = move(0, 1, Click::region(10, 0), {"M 1 10 0"});

// Each scenario plays ATTACK and one card per side. Where card 6 or card 17 takes effect, the
// click that moves the piece away ends the fight in place of the two acks.
const Scenario CARD_EFFECTS[] = {
    {"the higher total wins", plain_fight, 0, {ATTACK, card(0, 5), card(1, 11), ack(0), ack(1)}, {17}, PHASE_TURN, 1},
    {"a tie takes both", plain_fight, 0, {ATTACK, card(0, 0), card(1, 11), ack(1), ack(0)}, {1, 17}, PHASE_TURN, 1},
    {"card 6 steps aside", plain_fight, 0,
     {ATTACK, card(0, 6), card(1, 11), click(0, Click::region(11, 0), {"E 1 11 0"})}, {}, PHASE_TURN, 1,
     [](const GameState& g) {
         // Piece 1 stepped aside into region 11 rather than falling.
         EXPECT_EQ(g.pieces[1].place, 11);
         // Both played cards are spent: 1 + 1.
         EXPECT_EQ(g.cards[6].used + g.cards[11].used, 2);
     }},
    {"card 7 cancels card 16", plain_fight, 0, {ATTACK, card(0, 7), card(1, 16), ack(0), ack(1)}, {17}, PHASE_TURN, 1},
    {"card 16 takes both", plain_fight, 0, {ATTACK, card(0, 5), card(1, 16), ack(0), ack(1)}, {1, 17}, PHASE_TURN, 1},
    {"card 17 retreats", plain_fight, 0,
     {ATTACK, card(0, 0), card(1, 17), click(1, Click::region(6, 0), {"E 17 6 0"})}, {}, PHASE_TURN, 1,
     [](const GameState& g) { EXPECT_EQ(g.pieces[17].place, 6); }},
    {"card 7 cancels card 17", plain_fight, 0, {ATTACK, card(0, 7), card(1, 17), ack(0), ack(1)}, {17}, PHASE_TURN, 1},
    {"card 18 takes side 0's bonus", plain_fight, 0, {ATTACK, card(0, 5), card(1, 18), ack(0), ack(1)}, {1}, PHASE_TURN, 1},
    {"card 8 is put aside and side 0 chooses a spent card",
     [](GameState& g) {
         plain_fight(g);
         // Card 4 is spent beforehand, so side 0 has a spent card to choose. Its click on unspent
         // card 5 sends nothing, and card 5 stays unspent.
         g.cards[4].used = 1;
     },
     0,
     {ATTACK, card(0, 8), card(1, 11), click(0, Click::card(5), {}), card(0, 4), ack(0), ack(1)}, {17}, PHASE_TURN, 1,
     [](const GameState& g) {
         EXPECT_EQ(g.cards[8].used, 1) << "the card put aside is spent with the fight";
         EXPECT_EQ(g.cards[5].used, 0);
     }},
    {"card 19 is put aside and side 1 chooses a spent card",
     [](GameState& g) {
         plain_fight(g);
         // Card 14 is the spent card that side 1 picks back with "C 14". Its earlier click on card
         // 12 sends nothing.
         g.cards[14].used = 1;
     },
     0,
     {ATTACK, card(0, 5), card(1, 19), click(1, Click::card(12), {}), card(1, 14), ack(0), ack(1)}, {17}, PHASE_TURN, 1,
     [](const GameState& g) { EXPECT_EQ(g.cards[19].used, 1); }},
};

// In every card scenario the fight closes side 0's turn, so side 1 is to move at the end.
INSTANTIATE_TEST_SUITE_P(CardEffects, Scenarios, ::testing::ValuesIn(CARD_EFFECTS), scenario_name);

// ---- fights: pieces with rules of their own ----

const Scenario FIGHTING_PIECES[] = {
    {"piece 16 chooses after side 0",
     [](GameState& g) {
         plain_fight(g);
         // Piece 17 leaves both the region's occupants and the board before piece 16 takes its
         // place; run's occupancy check looks at both.
         remove_occupant(g.regions[10], 17);
         g.pieces[17].place = -1;
         put_pieces(g, 10, {16});
         // Piece 16 matches piece 1's strength of 4. Side 1's click on card 12 before side 0 has
         // chosen sends nothing; its "C 12" comes only after side 0's card.
         set_strength(g, {{16, 4}});
     },
     0, {ATTACK, click(1, Click::card(12), {}), card(0, 5), card(1, 12), ack(0), ack(1)}, {16}, PHASE_TURN, 1},
    {"piece 3 ignores cards and piece 16 need not wait for it",
     [](GameState& g) {
         put_pieces(g, 13, {3});
         put_pieces(g, 10, {16});
         put_pieces(g, 0, {9});
         put_pieces(g, 15, {1});
         // Piece 3 and piece 16 both have strength 5. Side 1 plays card 11 before side 0 plays
         // card 5, and piece 3 still falls.
         set_strength(g, {{3, 5}, {16, 5}});
     },
     0, {move(0, 3, Click::region(10, 0), {"M 3 10 0"}), card(1, 11), card(0, 5), ack(0), ack(1)}, {3}, PHASE_TURN, 1},
    {"piece 12 beats piece 4 at once",
     [](GameState& g) { put_pieces(g, 13, {4}); put_pieces(g, 10, {12}); put_pieces(g, 0, {9}); put_pieces(g, 15, {3}); }, 0,
     {move(0, 4, Click::region(10, 0), {"M 4 10 0"}), ack(0), ack(1)}, {4}, PHASE_TURN, 1},
    {"piece 13 beats piece 5 at once",
     [](GameState& g) { put_pieces(g, 13, {5}); put_pieces(g, 10, {13}); put_pieces(g, 0, {9}); put_pieces(g, 15, {3}); }, 0,
     {move(0, 5, Click::region(10, 0), {"M 5 10 0"}), ack(0), ack(1)}, {5}, PHASE_TURN, 1},
    {"piece 14 beats piece 7 before it strikes",
     [](GameState& g) { put_pieces(g, 13, {7}); put_pieces(g, 10, {14}); put_pieces(g, 0, {9}); put_pieces(g, 15, {3}); }, 0,
     {move(0, 7, Click::region(10, 0), {"M 7 10 0"}), ack(0), ack(1)}, {7}, PHASE_TURN, 1},
    {"piece 15 takes itself and its opponent",
     [](GameState& g) { put_pieces(g, 13, {1}); put_pieces(g, 10, {15}); put_pieces(g, 0, {9}); put_pieces(g, 15, {3}); }, 0,
     {move(0, 1, Click::region(10, 0), {"M 1 10 0"}), ack(0), ack(1)}, {1, 15}, PHASE_TURN, 1},
    {"piece 8 escapes every match-up",
     [](GameState& g) {
         put_pieces(g, 13, {8});
         put_pieces(g, 10, {15});
         put_pieces(g, 0, {9});
         put_pieces(g, 15, {3});
         // Piece 8 at 5 meets piece 15 at 1. Piece 15 falls alone, unlike in "piece 15 takes
         // itself and its opponent".
         set_strength(g, {{8, 5}, {15, 1}});
     },
     0, {move(0, 8, Click::region(10, 0), {"M 8 10 0"}), card(0, 5), card(1, 11), ack(0), ack(1)}, {15}, PHASE_TURN, 1},
    {"piece 7 strikes first",
     [](GameState& g) { put_pieces(g, 13, {7}); put_pieces(g, 10, {17}); put_pieces(g, 0, {9}); put_pieces(g, 15, {3}); }, 0,
     {move(0, 7, Click::region(10, 0), {"M 7 10 0"}), ack(0), ack(1)}, {17}, PHASE_TURN, 1},
    {"piece 7 strikes first once a turn and then fights on with cards",
     [](GameState& g) {
         put_pieces(g, 13, {7});
         put_pieces(g, 10, {17, 11});
         put_pieces(g, 0, {9});
         put_pieces(g, 15, {3});
         // Piece 7 at 5 meets piece 11 at 4 once its first strike has removed piece 17. The second
         // pair of acks ends the card fight, in which piece 11 falls and piece 7 keeps region 10.
         set_strength(g, {{7, 5}, {11, 4}});
     },
     0,
     {move(0, 7, Click::piece(17), {"M 7 10 10", "A 7 17"}), ack(0), ack(1), card(0, 5), card(1, 11), ack(1), ack(0)},
     {17, 11}, PHASE_TURN, 1, [](const GameState& g) { EXPECT_EQ(g.pieces[7].place, 10); }},
};

INSTANTIATE_TEST_SUITE_P(FightingPieces, Scenarios, ::testing::ValuesIn(FIGHTING_PIECES), scenario_name);

// ---- the defender's options, fighting without cards ----

// Side 0's piece 1 (region 7) attacks piece 9 in region 3, which can step
// aside into region 4.
void key_piece_attacked(GameState& g) {
    put_pieces(g, 7, {1});
    put_pieces(g, 3, {9});
    put_pieces(g, 15, {3});
    // Piece 1 at 1 meets piece 9 at 5. Piece 3 in region 15 is side 0's only other piece here.
    set_strength(g, {{1, 1}, {9, 5}});
}
// The click on piece 9 sends piece 9's region, 3, with 10 in the last place, as every move onto a
// clicked piece does in these tables.
const Step ATTACK_9 = move(0, 1, Click::piece(9), {"M 1 3 10"});

const Scenario DEFENDER_OPTIONS[] = {
    {"piece 9 steps aside", key_piece_attacked, 0, {ATTACK_9, click(1, Click::region(4, 1), {"E 9 4 1"})}, {},
     PHASE_TURN, 1,
     [](const GameState& g) {
         EXPECT_EQ(g.pieces[9].place, 4);
         EXPECT_EQ(g.pieces[1].place, 3);
     }},
    {"side 1 goes on to the cards", key_piece_attacked, 0,
     {ATTACK_9, click(0, Click::card(0), {}), click(1, Click::piece(1), {"C -1"}), card(0, 0), card(1, 11), ack(0),
      ack(1)},
     {1}, PHASE_TURN, 1},
    {"side 1 chooses its card at once", key_piece_attacked, 0,
     {ATTACK_9, card(1, 12), card(0, 0), ack(0), ack(1)}, {1}, PHASE_TURN, 1},
    {"piece 10 stands in for piece 9",
     [](GameState& g) {
         put_pieces(g, 7, {1});
         put_pieces(g, 4, {10, 9});
         put_pieces(g, 3, {2});
         put_pieces(g, 5, {5});
         // Piece 9 shares region 4 with the attacked piece 10. Side 1's click on piece 9 sends
         // "H", and at the end piece 10 still holds region 4 while piece 1 falls.
         set_strength(g, {{1, 6}, {10, 4}});
     },
     0,
     {move(0, 1, Click::piece(10), {"M 1 4 10", "A 1 10"}), click(1, Click::piece(9), {"H"}), card(0, 0), card(1, 11),
      ack(0), ack(1)},
     {1}, PHASE_TURN, 1, [](const GameState& g) { EXPECT_EQ(g.pieces[10].place, 4); }},
    {"piece 11 retreats from its own attack",
     [](GameState& g) { put_pieces(g, 3, {11}); put_pieces(g, 7, {1}); put_pieces(g, 0, {9}); }, 1,
     {move(1, 11, Click::region(7, 0), {"M 11 7 0"}), click(1, Click::region(3, 0), {"E 11 3 0"})}, {}, PHASE_TURN, 0,
     [](const GameState& g) { EXPECT_EQ(g.pieces[11].place, 3); }},
    {"piece 0 fights without cards and side 1 waits for it",
     [](GameState& g) {
         put_pieces(g, 13, {0});
         put_pieces(g, 10, {17});
         put_pieces(g, 0, {9});
         // Piece 0 at 6 beats piece 17 at 4. Side 1's click on card 15 sends nothing, side 0's
         // click on its piece 0 sends "C -1", and card 15 stays unspent.
         set_strength(g, {{0, 6}, {17, 4}});
     },
     0,
     {move(0, 0, Click::region(10, 0), {"M 0 10 0"}), click(1, Click::card(15), {}), click(0, Click::piece(0), {"C -1"}),
      ack(0), ack(1)},
     {17}, PHASE_TURN, 1, [](const GameState& g) { EXPECT_EQ(g.cards[15].used, 0); }},
};

INSTANTIATE_TEST_SUITE_P(DefenderOptions, Scenarios, ::testing::ValuesIn(DEFENDER_OPTIONS), scenario_name);

// ---- the guard, piece 2 going home ----

// Side 1's piece 12 in region 4 jumps to region 11, where side 0's piece 6
// stands, past the guard (piece 1 in region 7).
void jump_past_the_guard(GameState& g) {
    put_pieces(g, 4, {12});
    put_pieces(g, 11, {6});
    put_pieces(g, 7, {1});
    put_pieces(g, 0, {9});
    // Piece 12 at 3 meets piece 6 at 5 in the fight that follows when the jump gets through.
    set_strength(g, {{12, 3}, {6, 5}});
}
// Side 1's jump, the first step of each guard scenario.
const Step JUMP = move(1, 12, Click::region(11, 0), {"M 12 11 0"});

// Piece 2 (region 14) beats piece 17 in region 11.
void piece_2_wins(GameState& g) {
    put_pieces(g, 14, {2});
    put_pieces(g, 11, {17});
    put_pieces(g, 0, {9});
    put_pieces(g, 15, {3});
    // Piece 2 at 6 meets piece 17 at 3.
    set_strength(g, {{2, 6}, {17, 3}});
}
// The fight itself; the home scenarios append more acks to it with then.
const std::vector<Step> PIECE_2_FIGHT = {move(0, 2, Click::region(11, 0), {"M 2 11 0"}), card(0, 0), card(1, 11),
                                         ack(0), ack(1)};
// Takes steps by value, so the shared PIECE_2_FIGHT stays unchanged.
std::vector<Step> then(std::vector<Step> steps, std::initializer_list<Step> more) {
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

const Scenario GUARD_AND_HOME[] = {
    {"the guard stops the jump", jump_past_the_guard, 1, {JUMP, click(0, Click::piece(1), {"K"}), ack(1), ack(0)},
     {12}, PHASE_TURN, 0},
    {"a click on region 11 lets it through", jump_past_the_guard, 1,
     {JUMP, click(0, Click::region(13, 0), {}), click(0, Click::region(11, 1), {"k"}), card(0, 0), card(1, 11), ack(0),
      ack(1)},
     {12}, PHASE_TURN, 0, [](const GameState& g) { EXPECT_EQ(g.intercept_piece, -1) << "the jumper has fallen"; }},
    {"a click on the jumper lets it through", jump_past_the_guard, 1,
     {JUMP, click(0, Click::piece(12), {"k"}), card(0, 0), card(1, 11), ack(0), ack(1)}, {12}, PHASE_TURN, 0},
    {"with the guard away any click lets it through",
     [](GameState& g) {
         // The guard, piece 1, moves to region 15 and piece 4 takes region 7. Then a click on
         // nothing already sends "k".
         jump_past_the_guard(g);
         remove_occupant(g.regions[7], 1);
         g.pieces[1].place = -1;
         put_pieces(g, 7, {4});
         put_pieces(g, 15, {1});
     },
     1, {JUMP, click(0, Click::nothing(), {"k"}), card(0, 0), card(1, 11), ack(0), ack(1)}, {12}, PHASE_TURN, 0},
    {"a jump into an empty region is stopped at the start of side 0's turn",
     [](GameState& g) {
         // Region 11 is empty, so the jump starts no fight. Side 0's first click on piece 1 sends
         // nothing, the second sends "K", and piece 12 falls.
         put_pieces(g, 4, {12});
         put_pieces(g, 7, {1});
         put_pieces(g, 0, {9});
     },
     1,
     {JUMP, click(0, Click::piece(1), {}), click(0, Click::piece(1), {"K"}), ack(0), ack(1)}, {12}, PHASE_TURN, 0,
     [](const GameState& g) { EXPECT_EQ(g.intercept_piece, -1); }},
    {"piece 2 goes home", piece_2_wins, 0, PIECE_2_FIGHT, {17}, PHASE_TURN, 1,
     [](const GameState& g) { EXPECT_EQ(g.pieces[2].place, 13); }},
    {"piece 2 is lost on its way home to a region held by side 1",
     [](GameState& g) {
         piece_2_wins(g);
         // Side 1's piece 16 in region 13 costs piece 2 its way home; one more ack from each side
         // follows the fight.
         put_pieces(g, 13, {16});
     },
     0, then(PIECE_2_FIGHT, {ack(0), ack(1)}), {17, 2}, PHASE_TURN, 1},
    {"piece 2 is lost on its way to a full home",
     [](GameState& g) {
         piece_2_wins(g);
         // Two side 0 pieces already stand in region 13. The extra acks come from side 1 first,
         // then side 0.
         put_pieces(g, 13, {4, 5});
     },
     0, then(PIECE_2_FIGHT, {ack(1), ack(0)}), {17, 2}, PHASE_TURN, 1},
};

INSTANTIATE_TEST_SUITE_P(GuardAndHome, Scenarios, ::testing::ValuesIn(GUARD_AND_HOME), scenario_name);

// ---- special cards ----

const Scenario SPECIAL_CARDS[] = {
    {"the scout looks and the turn goes on",
     [](GameState& g) { put_pieces(g, 3, {17}); put_pieces(g, 0, {9}); put_pieces(g, 13, {1}); }, 0,
     {click(0, Click::card(9), {"S 9"}), click(0, Click::region(3, 0), {"s 3"}),
      move(0, 1, Click::region(10, 0), {"M 1 10 0"})},
     {}, PHASE_TURN, 1, [](const GameState& g) { EXPECT_EQ(g.cards[9].used, 1); }},
    {"the recall brings a piece home as the move of the turn",
     [](GameState& g) { put_pieces(g, 10, {1}); put_pieces(g, 15, {3}); put_pieces(g, 0, {9}); }, 0,
     {click(0, Click::card(10), {"S 10"}), click(0, Click::piece(1), {"M 1 15 0"})}, {}, PHASE_TURN, 1,
     [](const GameState& g) {
         EXPECT_EQ(g.pieces[1].place, 15);
         EXPECT_EQ(g.cards[10].used, 1);
     }},
    {"the second move",
     [](GameState& g) { put_pieces(g, 3, {17}); put_pieces(g, 4, {16}); put_pieces(g, 0, {9}); put_pieces(g, 15, {1}); }, 1,
     {click(1, Click::card(20), {"S 20"}), move(1, 17, Click::region(6, 0), {"M 17 6 0"}),
      move(1, 16, Click::region(8, 0), {"M 16 8 0"})},
     {}, PHASE_TURN, 0, [](const GameState& g) { EXPECT_EQ(g.cards[20].used, 1); }},
    {"a second move that leads to a fight keeps the card",
     [](GameState& g) {
         put_pieces(g, 3, {17});
         put_pieces(g, 7, {1});
         put_pieces(g, 0, {9});
         put_pieces(g, 15, {3});
         // Piece 17 at 6 beats piece 1 at 2. Because the second move ended in a fight, card 20
         // stays unspent.
         set_strength(g, {{17, 6}, {1, 2}});
     },
     1,
     {click(1, Click::card(20), {"S 20"}), move(1, 17, Click::region(7, 0), {"M 17 7 0"}), card(0, 0), card(1, 11),
      ack(0), ack(1)},
     {1}, PHASE_TURN, 0, [](const GameState& g) { EXPECT_EQ(g.cards[20].used, 0); }},
    {"piece 16 returns",
     [](GameState& g) { put_pieces(g, 0, {9}); put_pieces(g, 15, {1}); }, 1, {click(1, Click::card(21), {"S 21"})}, {},
     PHASE_TURN, 0,
     [](const GameState& g) {
         // Card 21 alone brings piece 16 into region 11 and ends side 1's turn.
         EXPECT_EQ(g.pieces[16].place, 11);
         EXPECT_EQ(g.cards[21].used, 1);
     }},
    {"no return on top of a second move",
     [](GameState& g) { put_pieces(g, 0, {9}); put_pieces(g, 3, {17}); put_pieces(g, 15, {1}); }, 1,
     {click(1, Click::card(20), {"S 20"}), click(1, Click::card(21), {}), move(1, 17, Click::region(7, 0), {"M 17 7 0"})},
     {}, PHASE_TURN, 1, [](const GameState& g) { EXPECT_EQ(g.pieces[16].place, -1); }},
};

// A special card click sends "S" and the card number. A refused one, such as card 21 on top of
// card 20, sends nothing, and piece 16 stays off the board.
INSTANTIATE_TEST_SUITE_P(SpecialCards, Scenarios, ::testing::ValuesIn(SPECIAL_CARDS), scenario_name);

// ---- choosing sides ----

enum class TokenOrder { ServerFirst, ClientFirst, Crossed };

// Nine token pairs in three orders, 27 runs in all, each under its own trace label.
TEST_F(LockstepGames, EveryTokenPairInEveryOrder) {
    for (int server_token = 0; server_token < 3; ++server_token) {
        for (int client_token = 0; client_token < 3; ++client_token) {
            for (TokenOrder order : {TokenOrder::ServerFirst, TokenOrder::ClientFirst, TokenOrder::Crossed}) {
                SCOPED_TRACE("server " + std::to_string(server_token) + ", client " + std::to_string(client_token) +
                             ", order " + std::to_string(static_cast<int>(order)));
                // Restarts the pair for every combination.
                two.start();
                Instance& server = two.server();
                Instance& client = two.client();
                // ClientFirst delivers the client's click before the server clicks, and
                // ServerFirst does the reverse. Crossed makes both clicks before any delivery, so
                // each instance hears of the other's token only afterwards.
                if (order == TokenOrder::ClientFirst) {
                    two.click_button(client, client_token);
                    two.deliver_all();
                    two.click_button(server, server_token);
                } else {
                    two.click_button(server, server_token);
                    if (order == TokenOrder::ServerFirst) two.deliver_all();
                    two.click_button(client, client_token);
                }
                two.deliver_all();

                // Only three of the nine pairs settle the sides: 0 with 1, 1 with 0, and 2 with 2.
                const bool settled = (server_token == 0 && client_token == 1) ||
                                     (server_token == 1 && client_token == 0) ||
                                     (server_token == 2 && client_token == 2);
                // The other six pairs put both instances back at the choice with no token kept.
                if (!settled) {
                    // Both choose again.
                    for (Instance* inst : {&server, &client}) {
                        EXPECT_EQ(inst->game.phase, PHASE_FIRST_PLAYER);
                        EXPECT_EQ(inst->game.side_choice[0], -1);
                        EXPECT_EQ(inst->game.side_choice[1], -1);
                    }
                    continue;
                }
                EXPECT_EQ(server.game.phase, PHASE_DEPLOYMENT);
                EXPECT_EQ(client.game.phase, PHASE_DEPLOYMENT);
                // Whatever the order, the two instances take opposite sides.
                EXPECT_EQ(client.local_side, 1 - server.local_side);
                // "G" comes last; a "P" that leads to it goes out before it.
                const std::vector<std::string>& t = two.transcript();
                EXPECT_EQ(t.back().substr(0, 4), "S G ");
                if (order == TokenOrder::ClientFirst) {
                    // Only when the client chose first does the server's "P" go out just before
                    // the "G".
                    EXPECT_EQ(t[t.size() - 2], "S P " + std::to_string(server_token));
                }
                if (server_token != 2) {
                    // Token 0 puts the server on side 1 and token 1 puts it on side 0. When both
                    // chose token 2 the server's side is not checked.
                    EXPECT_EQ(server.local_side, server_token == 0 ? 1 : 0);
                }
            }
        }
    }
}

// ---- deployment ----

TEST_F(LockstepGames, DeploymentWithSwapsAMoveInTheZoneAndAutomaticCompletion) {
    two.start();
    two.choose_tokens(0, 1);  // the client plays side 0
    // act(side, piece, click) picks up the piece, places it and returns the lines sent; region 10,
    // slot 0 gives "W 0 10 0".
    EXPECT_EQ(act(0, 0, Click::region(10, 0)), Lines{"W 0 10 0"});
    EXPECT_EQ(act(0, 1, Click::region(11, 1)), Lines{"W 1 11 1"});
    // Dropping piece 0 on piece 1 sends -100 in the last place and swaps them: piece 0 now stands
    // in region 11, where piece 1 was, on the other screen too.
    EXPECT_EQ(act(0, 0, Click::piece(1)), Lines{"W 0 1 -100"});
    EXPECT_EQ(game(1).pieces[0].place, 11);
    EXPECT_EQ(act(0, 3, Click::region(14, 0)), Lines{"W 3 14 0"});
    // Moving piece 3 from region 14 to region 13 sends another "W" line but leaves to_deploy as it
    // was.
    EXPECT_EQ(act(0, 3, Click::region(13, 0)), Lines{"W 3 13 0"});
    EXPECT_EQ(game(1).to_deploy[0], 6) << "a move inside the zone deploys nothing";
    // Pieces 2, 4 and 5 go to regions 12, 14 and 15.
    for (int piece : {2, 4}) act(0, piece, Click::region(piece == 2 ? 12 : 14, 0));
    act(0, 5, Click::region(15, 0));
    EXPECT_EQ(act(0, 6, Click::region(15, 1)), Lines{"W 6 15 1"});
    // Two at home and two to go: pieces 7 and 8 went home by themselves,
    // in the same drawn order on both screens (compared on delivery).
    for (int side = 0; side < 2; ++side) {
        EXPECT_EQ(game(side).to_deploy[0], 0);
        EXPECT_EQ(game(side).regions[15].count, 4);
        EXPECT_EQ(game(side).pieces[7].place, 15);
        EXPECT_EQ(game(side).pieces[8].place, 15);
    }
    // With nothing left to deploy, side 0's ready button shows on its own screen.
    EXPECT_EQ(on(0).scene().buttons[BUTTON_READY_SIDE0].visible, 1);
    EXPECT_EQ(on(1).scene().buttons[BUTTON_READY_SIDE0].visible, 0) << "shown on the owner's screen only";
    EXPECT_EQ(act(0, Click::button(BUTTON_READY_SIDE0)), Lines{"R 3"});
    EXPECT_EQ(on(1).scene().buttons[BUTTON_READY_SIDE0].visible, 1) << "shown to the peer once pressed";
    // One side being ready is not enough: the peer stays in deployment until side 1 is ready too.
    EXPECT_EQ(game(1).phase, PHASE_DEPLOYMENT);
    two.deploy_and_ready(1);
    for (int side = 0; side < 2; ++side) {
        EXPECT_EQ(game(side).phase, PHASE_TURN);
        // Side 0 moves first once both sides are ready.
        EXPECT_EQ(game(side).current_side, 0);
    }
}

// ---- undo ----

TEST_F(LockstepGames, AnUndoRequestedAndAcceptedTakesBackTheMove) {
    // No side is given, and side 0 is the one that moves here.
    position([](GameState& g) {
        put_pieces(g, 13, {1});
        put_pieces(g, 0, {9});
        put_pieces(g, 15, {3});
    });
    EXPECT_EQ(act(1, Click::line("undo")), Lines{}) << "side 1 has no turn to take back yet";
    EXPECT_EQ(act(0, 1, Click::region(10, 0)), Lines{"M 1 10 0"});
    // Side 0 asks to take back its own move, and the request shows as the accept button on side
    // 1's screen.
    EXPECT_EQ(act(0, Click::line("undo")), Lines{"u"});
    EXPECT_EQ(on(1).scene().buttons[BUTTON_UNDO_ACCEPT].visible, 1);
    EXPECT_EQ(act(1, Click::button(BUTTON_UNDO_ACCEPT)), Lines{"U"});
    for (int side = 0; side < 2; ++side) {
        // On both screens piece 1 is back in region 13, side 0 is to move again, and snapshot 1
        // can no longer be restored.
        EXPECT_EQ(game(side).pieces[1].place, 13);
        EXPECT_EQ(game(side).current_side, 0);
        EXPECT_EQ(on(side).snapshots[1].undo_valid, 0);
    }
    // The request no longer stands on the screen that asked.
    EXPECT_FALSE(on(0).undo_request_pending);
    EXPECT_EQ(act(0, 1, Click::region(11, 0)), Lines{"M 1 11 0"}) << "side 0 moves again";
}

TEST_F(LockstepGames, AnUndoInAFightGoesBackToBeforeTheCards) {
    position(plain_fight);
    act(0, 1, Click::region(10, 0));
    act(0, Click::card(5));
    act(1, Click::card(11));
    // Both cards are played, so the fight has reached its result.
    ASSERT_EQ(game(0).phase, PHASE_RESULT);
    // In PHASE_RESULT side 1 may ask for the undo, and side 0 accepts it.
    EXPECT_EQ(act(1, Click::line("undo")), Lines{"u"});
    EXPECT_EQ(act(0, Click::button(BUTTON_UNDO_ACCEPT)), Lines{"U"});
    for (int side = 0; side < 2; ++side) {
        // Back at the card choice: piece 17 stands again and neither side's card choice is kept.
        EXPECT_EQ(game(side).phase, PHASE_CHOOSE_CARDS);
        EXPECT_EQ(game(side).pieces[17].place, 10);
        EXPECT_EQ(game(side).side_choice[0], -1);
        EXPECT_EQ(game(side).side_choice[1], -1);
    }
    // Side 1 may now play a card other than the 11 it played before.
    EXPECT_EQ(act(1, Click::card(12)), Lines{"C 12"});
}

// Card 21 is spent before its turn ends, so the snapshot that the end of
// the turn takes holds it spent: an undo of side 0's next move keeps it so.
TEST_F(LockstepGames, TheReturnCardStaysSpentAfterAnUndoOfTheNextMove) {
    position([](GameState& g) {
        put_pieces(g, 0, {9});
        put_pieces(g, 13, {1});
    }, 1);
    // Card 21 sends "S 21" and ends side 1's turn, so side 0 moves next.
    EXPECT_EQ(act(1, Click::card(21)), Lines{"S 21"});
    EXPECT_EQ(act(0, 1, Click::region(10, 0)), Lines{"M 1 10 0"});
    EXPECT_EQ(act(0, Click::line("undo")), Lines{"u"});
    EXPECT_EQ(act(1, Click::button(BUTTON_UNDO_ACCEPT)), Lines{"U"});
    for (int side = 0; side < 2; ++side) {
        EXPECT_EQ(game(side).pieces[1].place, 13);
        // Piece 16, brought in by card 21, stays in region 11 after the undo.
        EXPECT_EQ(game(side).pieces[16].place, 11);
        EXPECT_EQ(game(side).cards[21].used, 1);
    }
}

// ---- the end of a game ----

struct EndCase {
    const char* name;
    void (*build)(GameState&);
    int side_to_move;
    std::vector<Step> steps;  // up to the result of the game
    // The side whose single win must be tallied on its own screen.
    int winner;
};

// Each case reaches PHASE_RESULT in a different way: four pieces in a home, the last piece
// removed, piece 9 at home or removed, and a concession.
const EndCase ENDS[] = {
    {"side 0 holds side 1's home with four",
     [](GameState& g) { put_pieces(g, 0, {0, 1, 2}); put_pieces(g, 1, {4}); put_pieces(g, 5, {9}); }, 0,
     {move(0, 4, Click::region(0, 0), {"M 4 0 0"})}, 0},
    {"side 1 removes side 0's last piece",
     [](GameState& g) {
         put_pieces(g, 7, {17});
         put_pieces(g, 10, {1});
         put_pieces(g, 0, {9});
         set_strength(g, {{17, 6}, {1, 2}});
     },
     1, {move(1, 17, Click::region(10, 0), {"M 17 10 0"}), card(0, 0), card(1, 11), ack(0), ack(1)}, 1},
    {"piece 9 reaches side 0's home",
     [](GameState& g) { put_pieces(g, 13, {9}); put_pieces(g, 10, {1}); }, 1,
     {move(1, 9, Click::region(15, 0), {"M 9 15 0"})}, 1},
    {"side 0 removes piece 9",
     [](GameState& g) {
         put_pieces(g, 7, {1});
         put_pieces(g, 3, {9});
         put_pieces(g, 4, {5});
         set_strength(g, {{1, 6}, {9, 2}});
     },
     0, {ATTACK_9, card(0, 0), card(1, 11), ack(0), ack(1)}, 0},
    {"side 1 concedes",
     [](GameState& g) { put_pieces(g, 13, {1}); put_pieces(g, 0, {9}); }, 0,
     {move(0, 1, Click::region(10, 0), {"M 1 10 0"}), click(1, Click::line("concede"), {"V"})}, 0},
};

// Runs all cases in turn on the same fixture, each from its own position.
TEST_F(LockstepGames, EachWayToWinCountsOnceAndTheNextChoiceFollows) {
    for (const EndCase& c : ENDS) {
        SCOPED_TRACE(c.name);
        position(c.build, c.side_to_move);
        for (const Step& step : c.steps) {
            Lines sent;
            for (const Click& click : step.clicks) {
                const Lines lines = press(step.side, click);
                sent.insert(sent.end(), lines.begin(), lines.end());
            }
            EXPECT_EQ(sent, step.sent);
            two.deliver_all();
        }
        // Sides are 0 and 1, so 1 - winner is the other side.
        const int loser = 1 - c.winner;
        ASSERT_EQ(game(0).phase, PHASE_RESULT);
        ASSERT_EQ(game(0).after_ack, AFTER_ACK_NEW_CHOICE);
        // Each screen's tallies are read with that screen's own server flag.
        const bool winner_serves = on(c.winner).is_server;
        EXPECT_EQ(tally_wins(game(c.winner), winner_serves, c.winner), 1);
        EXPECT_EQ(tally_losses(game(loser), on(loser).is_server, loser), 1);
        // On the winner's screen, read with the winner's flag, the loser's wins and the losses of
        // side 0 and side 1 must add up to zero.
        EXPECT_EQ(tally_wins(game(c.winner), winner_serves, loser) + tally_losses(game(c.winner), winner_serves, 0) +
                      tally_losses(game(c.winner), winner_serves, 1),
                  0);
        EXPECT_EQ(act(loser, Click::line("concede")), Lines{}) << "a decided game cannot be conceded";
        EXPECT_EQ(act(c.winner, Click::nothing()), Lines{"c"});
        EXPECT_EQ(act(c.winner, Click::nothing()), Lines{}) << "one acknowledgement per player";
        // The loser acknowledges with a click on piece 9, which also sends "c".
        EXPECT_EQ(act(loser, Click::piece(9)), Lines{"c"});
        for (int side = 0; side < 2; ++side) EXPECT_EQ(game(side).phase, PHASE_FIRST_PLAYER);
        // The next game on the same connection.
        two.choose_tokens(1, 0);
        EXPECT_EQ(two.server().local_side, 0);
        EXPECT_EQ(two.server().game.phase, PHASE_DEPLOYMENT);
        EXPECT_EQ(two.client().game.phase, PHASE_DEPLOYMENT);
    }
}

// ---- random play ----

// Random legal play in which now and then both players click at the same
// moment, before either hears of the other: whatever they do, the two
// games agree after every delivery (the harness compares them) and the
// game ends with the next first-player choice.
TEST(RandomPlay, CrossedClicksNeverPartTheScreens) {
    // Two seeds, each playing one whole game between fresh instances; the true argument to
    // RandomPlayer turns the crossed clicks on.
    for (uint32_t seed : {3u, 11u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TwoInstances two;
        two.start();
        RandomPlayer player(two, seed, true);
        InputLog inputs;
        // play_game must return true for the game.
        EXPECT_TRUE(player.play_game(inputs, 600));
        EXPECT_EQ(two.server().game.phase, PHASE_FIRST_PLAYER);
        EXPECT_EQ(two.client().game.phase, PHASE_FIRST_PLAYER);
    }
}

}  // namespace
