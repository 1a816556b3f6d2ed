// Fights: the defender's options, the fixed match-ups and first strike,
// every card effect, the acknowledgements and what follows a result. Every
// action runs on both instances, which must agree after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "rules/board.h"
#include "rules/combat.h"
#include "scene/scene_state.h"
#include "tests/support/combat_positions.h"

namespace {

using Combat = TwinPosition;

// Side 0's piece moves from region 7 into region 4, held by one side-1
// piece; piece 9 waits at home and piece 4 at side 0's home, so nobody
// wins the game by the fight alone.
class PlainFight : public TwinPosition {
protected:
    // Places the two fighters and the two waiting pieces, then side 0 moves into region 4. An
    // ASSERT inside a helper returns only from the helper, so after a failure here the calling
    // test still runs on.
    void start(int side0_fighter, int side1_fighter) {
        put(7, {side0_fighter});
        put(4, {side1_fighter});
        put(0, {9});
        put(15, {4});
        act(0, [=](GameState& g) { move_piece(g, side0_fighter, 4, 10); });
        ASSERT_EQ(PHASE_CHOOSE_CARDS, game(0).phase);
    }
    // Off the board means place -1. Only side 0's instance is read here, which relies on both
    // instances agreeing after every action.
    bool off(int piece) { return game(0).pieces[piece].place == -1; }
    // Side 0 acknowledges first, then side 1. The interception tests show that a result stays open
    // on side 1's instance until side 1 has acknowledged too.
    void acknowledge_both() {
        act(0, [](GameState& g) { acknowledge(g, 0); });
        act(1, [](GameState& g) { acknowledge(g, 1); });
    }
};

// One card fight, from setup to outcome. Strengths and card values are set through the fixture,
// and may_move and kept hold a side index or -1.
struct CardCase {
    const char* name;
    int f0, s0, c0, v0;      // side 0: fighter, strength, card, card value
    int f1, s1, c1, v1;      // side 1
    std::vector<int> spent;  // cards spent before the fight
    // The phase expected on side 0's instance after both sides have chosen.
    int phase;
    bool f0_falls, f1_falls;
    int may_move;            // side allowed a card-granted move, -1 none
    int kept;                // side whose card was put aside, -1 none
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const CardCase& c, std::ostream* os) { *os << c.name; }

// Each row adds strength and card value. For example, "higher total wins" gives 4 + 3 = 7 against
// 5 + 1 = 6, so only piece 13 falls, while "equal strengths take both" gives 4 + 2 = 6 against 5 +
// 1 = 6, so both fall.
const CardCase CARD_CASES[] = {
    {"equal strengths take both", 1, 4, 0, 2, 13, 5, 11, 1, {}, PHASE_RESULT, true, true, -1, -1},
    {"higher total wins", 1, 4, 0, 3, 13, 5, 11, 1, {}, PHASE_RESULT, false, true, -1, -1},
    {"card 16 takes both", 1, 9, 0, 0, 13, 1, 16, 0, {}, PHASE_RESULT, true, true, -1, -1},
    {"card 7 cancels 16, values decide", 1, 5, 7, 1, 13, 5, 16, 0, {}, PHASE_RESULT, false, true, -1, -1},
    {"card 7 with piece 3 leaves 16", 3, 5, 7, 1, 13, 5, 16, 0, {}, PHASE_RESULT, true, true, -1, -1},
    {"piece 3's card adds nothing", 3, 5, 0, 1, 13, 5, 11, 0, {}, PHASE_RESULT, true, true, -1, -1},
    {"card 18 drops only side 0's bonus", 1, 5, 0, 3, 13, 5, 18, 1, {}, PHASE_RESULT, true, false, -1, -1},
    {"card 19 without a spent card counts", 1, 5, 0, 0, 13, 4, 19, 2, {}, PHASE_RESULT, true, false, -1, -1},
    {"card 19 put aside", 1, 5, 0, 0, 13, 4, 19, 2, {12}, PHASE_CHOOSE_CARDS, false, false, -1, 1},
    {"card 7 cancels 19", 1, 5, 7, 0, 13, 4, 19, 2, {12}, PHASE_RESULT, true, false, -1, -1},
    {"card 8 put aside", 1, 5, 8, 0, 13, 4, 11, 0, {2}, PHASE_CHOOSE_CARDS, false, false, -1, 0},
    {"card 8 without a spent card counts", 1, 4, 8, 2, 13, 5, 11, 0, {}, PHASE_RESULT, false, true, -1, -1},
    {"card 8 with piece 3 does nothing", 3, 5, 8, 2, 13, 5, 11, 0, {2}, PHASE_RESULT, true, true, -1, -1},
    {"card 17 retreats", 1, 5, 0, 0, 13, 4, 17, 0, {}, PHASE_CARD_MOVE, false, false, 1, -1},
    {"card 7 cancels 17", 1, 5, 7, 0, 13, 4, 17, 0, {}, PHASE_RESULT, false, true, -1, -1},
    {"card 6 steps aside", 1, 4, 6, 0, 13, 5, 11, 0, {}, PHASE_CARD_MOVE, false, false, 0, -1},
    {"card 6 with piece 3 does nothing", 3, 5, 6, 0, 13, 4, 11, 0, {}, PHASE_RESULT, false, true, -1, -1},
    {"step aside comes before card 16", 1, 5, 6, 0, 13, 4, 16, 0, {}, PHASE_CARD_MOVE, false, false, 0, -1},
};

class CardEffects : public PlainFight, public ::testing::WithParamInterface<CardCase> {};

TEST_P(CardEffects, DecideTheFight) {
    const CardCase& c = GetParam();
    strength({{c.f0, c.s0}, {c.f1, c.s1}});
    card_value({{c.c0, c.v0}, {c.c1, c.v1}});
    // Spent cards are marked before the move, so they already count as spent when the fight opens.
    for (int card : c.spent) spend({card});
    start(c.f0, c.f1);
    // Side 0 always chooses first in these rows. PieceSixteen checks the other order.
    act(0, [&](GameState& g) { choose_card(g, 0, c.c0); });
    act(1, [&](GameState& g) { choose_card(g, 1, c.c1); });

    const GameState& g = game(0);
    EXPECT_EQ(c.phase, g.phase);
    EXPECT_EQ(c.f0_falls, off(c.f0));
    EXPECT_EQ(c.f1_falls, off(c.f1));
    for (int s = 0; s < 2; ++s) {
        // retreat_allowed must be 1 for exactly the may_move side and for no other side.
        EXPECT_EQ(c.may_move == s, g.retreat_allowed[s] == 1) << "side " << s;
        // A put-aside card leaves kept_card set for that side only, and that side's choice is
        // cleared so it has to choose again.
        EXPECT_EQ(c.kept == s, g.kept_card[s] != -1) << "side " << s;
        if (c.kept == s) {
            EXPECT_EQ(-1, g.side_choice[s]);
        }
    }
    // card_returned is 1 exactly when some card was put aside.
    EXPECT_EQ(c.kept != -1, g.card_returned == 1);
}

// gtest parameter names may hold only letters, digits and underscores, so every other character
// becomes '_': "card 7 cancels 16, values decide" becomes "card_7_cancels_16__values_decide". The
// cast to unsigned char keeps isalnum defined for negative chars.
INSTANTIATE_TEST_SUITE_P(Cards, CardEffects, ::testing::ValuesIn(CARD_CASES),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(PlainFight, CardsPutAsideAreSpentWithTheCardChosenAgain) {
    strength({{1, 5}, {13, 3}});
    spend({2, 12});
    start(1, 13);
    // Spent cards 2 and 12 make card 8 and card 19 both go aside, so the phase stays at the card
    // choice with both choices cleared.
    act(0, [](GameState& g) { choose_card(g, 0, 8); });
    act(1, [](GameState& g) { choose_card(g, 1, 19); });
    ASSERT_EQ(PHASE_CHOOSE_CARDS, game(0).phase);
    EXPECT_EQ(-1, game(0).side_choice[0]);
    EXPECT_EQ(-1, game(0).side_choice[1]);

    // Side 1 now picks spent card 12 and side 0 picks spent card 2, which reaches the result.
    act(1, [](GameState& g) { choose_card(g, 1, 12); });
    act(0, [](GameState& g) { choose_card(g, 0, 2); });
    ASSERT_EQ(PHASE_RESULT, game(0).phase);
    EXPECT_TRUE(off(13));
    acknowledge_both();

    const GameState& g = game(1);
    // After the acknowledgements all four cards in play (the two put aside and the two chosen
    // again) are used, unchosen card 0 is not, kept_card is cleared and the turn passes to side 1.
    for (int card : {2, 8, 12, 19}) EXPECT_TRUE(g.cards[card].used) << card;
    EXPECT_FALSE(g.cards[0].used);
    EXPECT_EQ(-1, g.kept_card[0]);
    EXPECT_EQ(-1, g.kept_card[1]);
    EXPECT_EQ(PHASE_TURN, g.phase);
    EXPECT_EQ(1, g.current_side);
}

TEST_F(PlainFight, TheLastFightCardsSpentBringAllBack) {
    strength({{1, 5}, {13, 3}});
    // Spends cards 1–8 and 12–19, leaving only cards 0 and 11 unspent among 0–8 and 11–19.
    for (int k = 1; k < 9; ++k) spend({k, 11 + k});
    start(1, 13);
    act(0, [](GameState& g) { choose_card(g, 0, 0); });
    act(1, [](GameState& g) { choose_card(g, 1, 11); });
    acknowledge_both();
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < 9; ++k) EXPECT_FALSE(game(0).cards[side * 11 + k].used) << side * 11 + k;
}

// Piece 16 chooses after side 0: a card side 1 chose first is cancelled
// by side 0's choice, except against pieces 3 and 8.
struct LastChoiceCase {
    // Side 0's fighter, and whether side 1's earlier card choice gets thrown away.
    int f0;
    bool cancelled;
};

void PrintTo(const LastChoiceCase& c, std::ostream* os) { *os << "against piece " << c.f0; }

class PieceSixteen : public PlainFight, public ::testing::WithParamInterface<LastChoiceCase> {};

TEST_P(PieceSixteen, ChoosesLast) {
    const LastChoiceCase c = GetParam();
    strength({{c.f0, 5}, {16, 4}});
    start(c.f0, 16);
    // Side 1, fighting with piece 16, chooses before side 0 does.
    act(1, [](GameState& g) { choose_card(g, 1, 11); });
    act(0, [](GameState& g) { choose_card(g, 0, 0); });
    if (!c.cancelled) {
        EXPECT_EQ(PHASE_RESULT, game(0).phase);
        return;
    }
    // A cancelled choice leaves the card choice open with side 1's choice cleared and side 0's
    // card 0 kept.
    EXPECT_EQ(PHASE_CHOOSE_CARDS, game(0).phase);
    EXPECT_EQ(-1, game(0).side_choice[1]);
    EXPECT_EQ(0, game(0).side_choice[0]);
    // Side 0's instance must no longer show the face-down back of the cancelled card.
    EXPECT_FALSE(on(0).scene().card_back_shown) << "side 1's cancelled card must not stay shown face down";

    act(1, [](GameState& g) { choose_card(g, 1, 12); });
    EXPECT_EQ(PHASE_RESULT, game(0).phase);
    acknowledge_both();
    // The cancelled card 11 stays unspent, and only the card chosen again, 12, is spent.
    EXPECT_FALSE(game(0).cards[11].used);
    EXPECT_TRUE(game(0).cards[12].used);
}

// Against piece 1 the first choice is cancelled. Against pieces 3 and 8 it stands and the result
// follows at once.
INSTANTIATE_TEST_SUITE_P(Fighters, PieceSixteen,
                         ::testing::Values(LastChoiceCase{1, true}, LastChoiceCase{3, false},
                                           LastChoiceCase{8, false}));

// Strength alone decides: 6 against 5. Card 11's value 3 would have made side 1's total 8 if it
// had counted.
TEST_F(PlainFight, PieceZeroFightsWithoutCardsAndSideOnesCardGoesBack) {
    strength({{0, 6}, {13, 5}});
    card_value({{11, 3}});
    start(0, 13);
    act(1, [](GameState& g) { choose_card(g, 1, 11); });
    act(0, [](GameState& g) { fight_without_cards(g); });
    EXPECT_EQ(PHASE_RESULT, game(0).phase);
    EXPECT_TRUE(off(13)) << "strengths alone decide: 6 against 5";
    EXPECT_FALSE(off(0));
    acknowledge_both();
    // Not one of cards 0–21 is spent, including side 1's card 11, and the turn passes to side 1.
    for (int card = 0; card < 22; ++card) EXPECT_FALSE(game(0).cards[card].used) << card;
    EXPECT_EQ(1, game(0).current_side);
}

// Card 6 gives side 0 a move instead of a result.
TEST_F(PlainFight, CardGrantedMovesEndTheFightWithoutLosses) {
    strength({{1, 4}, {13, 5}});
    start(1, 13);
    act(0, [](GameState& g) { choose_card(g, 0, 6); });
    act(1, [](GameState& g) { choose_card(g, 1, 11); });
    ASSERT_EQ(PHASE_CARD_MOVE, game(0).phase);
    // Piece 1 steps to region 3 and piece 13 stays in region 4. Nobody falls, both chosen cards
    // are spent and the turn passes to side 1.
    act(0, [](GameState& g) { ability_move(g, 1, 3, 0); });
    const GameState& g = game(0);
    EXPECT_EQ(3, g.pieces[1].place);
    EXPECT_EQ(4, g.pieces[13].place);
    EXPECT_TRUE(g.cards[6].used);
    EXPECT_TRUE(g.cards[11].used);
    EXPECT_EQ(PHASE_TURN, g.phase);
    EXPECT_EQ(1, g.current_side);
}

TEST_F(Combat, TheAttackerFightsTheNextEnemyWithoutANewMove) {
    put(7, {1});
    // Two enemies in region 4 force a target choice before any card is chosen.
    put(4, {12, 13});
    put(0, {9});
    strength({{1, 6}, {12, 2}, {13, 3}});
    act(0, [](GameState& g) { move_piece(g, 1, 4, 10); });
    ASSERT_EQ(PHASE_CHOOSE_TARGET, game(0).phase);
    act(0, [](GameState& g) { choose_target(g, 1, 12); });
    act(0, [](GameState& g) { choose_card(g, 0, 0); });
    act(1, [](GameState& g) { choose_card(g, 1, 11); });
    act(0, [](GameState& g) { acknowledge(g, 0); });
    act(1, [](GameState& g) { acknowledge(g, 1); });
    // After piece 12 falls and both sides acknowledge, the fight with piece 13 opens at the card
    // choice. No move_piece call is needed, side 0 stays current and the attacker stays piece 1.
    const GameState& g = game(1);
    EXPECT_EQ(PHASE_CHOOSE_CARDS, g.phase);
    EXPECT_EQ(0, g.current_side);
    EXPECT_EQ(1, g.attacker);
    EXPECT_EQ(13, g.defender);
    EXPECT_EQ(-1, g.pieces[12].place);
}

// The defender decides before any card whenever it has a real choice: a
// way out of the fight that ends otherwise than going on. Where every way
// ends alike, the fight goes on at once (piece 7's first strike included;
// piece 9 beside piece 10 against it is a choice, see FirstStrike).
struct OptionCase {
    const char* name;
    // Each inner vector starts with its region, followed by that region's pieces. For example {4,
    // 9, 10} puts pieces 9 and 10 into region 4.
    std::vector<std::vector<int>> regions;  // region, then its pieces
    int current_side;
    int attacker, to, target;               // target -1: one enemy, no choice
    int phase;
    // -1 means no piece falls before the cards.
    int fallen = -1;                        // struck before any card
};

void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

// The first two rows differ only by pieces 5 and 6 in regions 3 and 5 instead of piece 4 in region
// 15, and that alone turns the defender option into a straight card choice.
const OptionCase OPTION_CASES[] = {
    {"piece 9 with a free side step", {{7, 1}, {4, 9}, {15, 4}}, 0, 1, 4, -1, PHASE_DEFENDER_OPTION},
    {"piece 9 boxed in", {{7, 1}, {4, 9}, {3, 5}, {5, 6}}, 0, 1, 4, -1, PHASE_CHOOSE_CARDS},
    {"piece 8 leaves piece 9 no option", {{7, 8}, {4, 9}, {15, 4}}, 0, 8, 4, -1, PHASE_CHOOSE_CARDS},
    {"piece 9 with piece 10 beside it", {{7, 1}, {4, 9, 10}, {3, 5}, {5, 6}}, 0, 1, 4, 9,
     PHASE_DEFENDER_OPTION},
    {"piece 10 with piece 9 beside it", {{7, 1}, {4, 10, 9}, {3, 5}, {5, 6}}, 0, 1, 4, 10,
     PHASE_DEFENDER_OPTION},
    {"piece 10 alone", {{7, 1}, {4, 10}, {0, 9}}, 0, 1, 4, -1, PHASE_CHOOSE_CARDS},
    {"piece 10 beside piece 9, piece 7 striking first", {{7, 7}, {4, 10, 9}, {3, 5}, {5, 6}}, 0, 7, 4, 10,
     PHASE_RESULT, 10},
    {"piece 9 boxed in among others, piece 7 striking first", {{7, 7}, {4, 9, 12}, {3, 5}, {5, 6}, {0, 10}}, 0, 7,
     4, 9, PHASE_RESULT, 9},
    {"piece 11 with a retreat", {{12, 11}, {11, 1}, {0, 9}}, 1, 11, 11, -1, PHASE_DEFENDER_OPTION},
    {"piece 11 against piece 8", {{12, 11}, {11, 8}, {0, 9}}, 1, 11, 11, -1, PHASE_CHOOSE_CARDS},
    {"piece 11 without a retreat", {{12, 11}, {11, 1}, {7, 5}, {8, 6}, {0, 9}}, 1, 11, 11, -1,
     PHASE_CHOOSE_CARDS},
    {"piece 11 against piece 0 without a retreat", {{12, 11}, {11, 0}, {7, 5}, {8, 6}, {0, 9}}, 1, 11, 11, -1,
     PHASE_CHOOSE_CARDS},
};

class DefenderOptions : public TwinPosition, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(DefenderOptions, AreTakenBeforeTheCards) {
    const OptionCase& c = GetParam();
    // The side and the first-fight flag are set on both instances before any piece is placed.
    both([&](GameState& g) {
        g.current_side = c.current_side;
        g.first_fight = 1;  // as after an end of turn
    });
    for (const std::vector<int>& r : c.regions)
        for (size_t i = 1; i < r.size(); ++i) put(r[0], {r[i]});
    act(c.current_side, [&](GameState& g) { move_piece(g, c.attacker, c.to, 10); });
    if (c.target >= 0) act(c.current_side, [&](GameState& g) { choose_target(g, c.attacker, c.target); });
    EXPECT_EQ(c.phase, game(0).phase);
    // Every placed piece is checked: only c.fallen may be off the board.
    for (const std::vector<int>& r : c.regions)
        for (size_t i = 1; i < r.size(); ++i)
            EXPECT_EQ(r[i] == c.fallen, game(0).pieces[r[i]].place == -1) << "piece " << r[i];
    // Only positions that stop at the defender option go on to test going on.
    if (c.phase != PHASE_DEFENDER_OPTION) return;

    // Going on without an option leads to the cards, nothing chosen yet.
    act(1, [](GameState& g) { choose_card(g, 1, -1); });
    EXPECT_EQ(PHASE_CHOOSE_CARDS, game(0).phase);
    EXPECT_EQ(-1, game(0).side_choice[0]);
    EXPECT_EQ(-1, game(0).side_choice[1]);
}

INSTANTIATE_TEST_SUITE_P(Positions, DefenderOptions, ::testing::ValuesIn(OPTION_CASES),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(Combat, ACardPutAsideInAnEarlierFightDoesNotRestrictTheNext) {
    put(7, {1});
    put(4, {9});
    put(15, {4});
    // Simulates a card put aside in an earlier fight, on both instances.
    both([](GameState& g) { g.card_returned = 1; });
    act(0, [](GameState& g) { move_piece(g, 1, 4, 10); });
    ASSERT_EQ(PHASE_DEFENDER_OPTION, game(0).phase);
    // Side 1 may pick an unspent card while it decides.
    EXPECT_EQ(0, game(0).card_returned);
    act(1, [](GameState& g) { choose_card(g, 1, -1); });
    EXPECT_EQ(0, game(0).card_returned);
}

// Among the spent cards, a spent card 8 or 19 counts with its value: put
// aside again it would, as the only spent card, never let the fight end.
TEST_F(PlainFight, ASpentCardChosenAgainIsNotPutAsideAgain) {
    // Card 8 is put aside, because spent card 2 exists, and side 0 chooses spent card 2.
    strength({{1, 5}, {13, 3}});
    spend({19, 2});
    start(1, 13);
    act(0, [](GameState& g) { choose_card(g, 0, 8); });
    act(1, [](GameState& g) { choose_card(g, 1, 11); });
    ASSERT_EQ(PHASE_CHOOSE_CARDS, game(0).phase);
    ASSERT_EQ(1, game(0).card_returned);
    act(0, [](GameState& g) { choose_card(g, 0, 2); });
    ASSERT_EQ(PHASE_RESULT, game(0).phase);

    // Forces both instances back to the card choice with side 0 holding card 2 and card_returned
    // set, so they still agree.
    both([](GameState& g) {
        g.phase = PHASE_CHOOSE_CARDS;
        g.side_choice[0] = 2;
        g.side_choice[1] = -1;
        g.card_returned = 1;
    });
    // Spent card 19, chosen while another card is set aside, counts with its value. The result is
    // reached and side 1 keeps no card.
    act(1, [](GameState& g) { choose_card(g, 1, 19); });
    EXPECT_EQ(PHASE_RESULT, game(0).phase);
    EXPECT_EQ(-1, game(0).kept_card[1]);
}

// A peer may still send a side step after side 0 has chosen (the choice
// of cards had begun): side 0's card then goes back unspent.
TEST_F(Combat, AStepAsideAfterSideZeroChoseSendsItsCardBack) {
    put(7, {1});
    put(4, {9});
    put(15, {4});
    act(0, [](GameState& g) { move_piece(g, 1, 4, 10); });
    // Side 1 goes on from its option, and side 0 has already chosen card 0 when side 1's side step
    // arrives.
    act(1, [](GameState& g) { choose_card(g, 1, -1); });
    act(0, [](GameState& g) { choose_card(g, 0, 0); });
    act(1, [](GameState& g) { ability_move(g, 9, 3, 0); });
    const GameState& g = game(0);
    // Piece 9 lands in region 3, card 0 stays unspent, the turn passes to side 1, and side 1's
    // instance shows no card back.
    EXPECT_EQ(3, g.pieces[9].place);
    EXPECT_FALSE(g.cards[0].used);
    EXPECT_EQ(PHASE_TURN, g.phase);
    EXPECT_EQ(1, g.current_side);
    EXPECT_FALSE(on(1).scene().card_back_shown);
}

// Piece 7 attacking in the first fight of a turn strikes first; side 1
// still takes its options before that, and whichever way it leaves its
// decision, the strike is not skipped.
enum class Route { GoOn, Card, Substitute, StepAside };

// One way for side 1 to leave its decision against piece 7 in region 4.
struct RouteCase {
    const char* name;
    int target;        // 9 or 10
    bool first_fight;
    Route route;
    // The pieces among 7, 9 and 10 expected off the board afterwards.
    std::vector<int> fallen;
    int phase;
};

void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

// In a first fight the strike falls on piece 9 unless piece 10 is substituted or piece 9 steps
// aside, and then piece 10 falls. In a later fight nothing falls and the cards follow.
const RouteCase ROUTE_CASES[] = {
    {"going on", 9, true, Route::GoOn, {9}, PHASE_RESULT},
    {"with a card", 9, true, Route::Card, {9}, PHASE_RESULT},
    {"substituting 10 for 9", 9, true, Route::Substitute, {10}, PHASE_RESULT},
    {"stepping aside", 9, true, Route::StepAside, {10}, PHASE_RESULT},
    {"a card in a later fight", 9, false, Route::Card, {}, PHASE_CHOOSE_CARDS},
    {"stepping aside in a later fight", 9, false, Route::StepAside, {}, PHASE_CHOOSE_CARDS},
};

class FirstStrike : public TwinPosition, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(FirstStrike, IsNotSkippedLeavingTheDefendersDecision) {
    const RouteCase& c = GetParam();
    put(7, {7});
    put(4, {9, 10});
    put(15, {4});
    // The bool is stored in the int field, so true becomes 1.
    both([&](GameState& g) { g.first_fight = c.first_fight; });
    act(0, [](GameState& g) { move_piece(g, 7, 4, 10); });
    act(0, [&](GameState& g) { choose_target(g, 7, c.target); });
    ASSERT_EQ(PHASE_DEFENDER_OPTION, game(0).phase);
    switch (c.route) {
    case Route::GoOn: act(1, [](GameState& g) { choose_card(g, 1, -1); }); break;
    case Route::Card: act(1, [](GameState& g) { choose_card(g, 1, 11); }); break;
    case Route::Substitute: act(1, [](GameState& g) { substitute_defender(g); }); break;
    case Route::StepAside: act(1, [](GameState& g) { ability_move(g, 9, 3, 0); }); break;
    }
    const GameState& g = game(0);
    EXPECT_EQ(c.phase, g.phase);
    // All three pieces are checked, so a strike on the wrong piece fails too.
    for (int p : {7, 9, 10}) {
        const bool fell = std::find(c.fallen.begin(), c.fallen.end(), p) != c.fallen.end();
        EXPECT_EQ(fell, g.pieces[p].place == -1) << "piece " << p;
    }
    // A card chosen when the fight goes on counts.
    if (c.route == Route::Card && c.phase == PHASE_CHOOSE_CARDS) {
        EXPECT_EQ(11, g.side_choice[1]);
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, FirstStrike, ::testing::ValuesIn(ROUTE_CASES),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

struct MatchUpCase {
    int attacker, defender;
    bool first_fight;
    // When the list is empty, the card choice must open. Otherwise the result comes before any
    // card.
    std::vector<int> fallen;  // empty: the cards decide
};

void PrintTo(const MatchUpCase& c, std::ostream* os) {
    *os << c.attacker << " attacks " << c.defender << (c.first_fight ? ", first fight" : "");
}

// Pieces 1 and 15 take each other whoever attacks. Piece 7 removes piece 13 only in a first fight
// and only as the attacker (13 attacking 7 goes to cards).
const MatchUpCase MATCH_UPS[] = {
    {4, 12, true, {4}},      {12, 4, true, {4}},      {5, 13, true, {5}},   {7, 14, true, {7}},
    {8, 15, true, {}},       {1, 15, true, {1, 15}},  {15, 1, true, {1, 15}}, {7, 13, true, {13}},
    {7, 13, false, {}},      {13, 7, true, {}},       {4, 13, true, {}},
};

class MatchUps : public TwinPosition, public ::testing::WithParamInterface<MatchUpCase> {};

TEST_P(MatchUps, DecideBeforeTheCards) {
    const MatchUpCase& c = GetParam();
    // Side 0's attacker goes from region 7 into 4 and side 1's goes the other way, with the
    // defender already in the target region.
    const int side = piece_side(c.attacker);
    // The attacker moves between regions 7 (side 0's) and 4 (side 1's).
    put(side == 0 ? 7 : 4, {c.attacker});
    put(side == 0 ? 4 : 7, {c.defender});
    put(0, {9});
    put(15, {2});
    both([&](GameState& g) {
        g.current_side = side;
        g.first_fight = c.first_fight;
    });
    act(side, [&](GameState& g) { move_piece(g, c.attacker, side == 0 ? 4 : 7, 10); });
    const GameState& g = game(0);
    // The expected phase follows from the list: empty means PHASE_CHOOSE_CARDS, anything else
    // means PHASE_RESULT.
    EXPECT_EQ(c.fallen.empty() ? PHASE_CHOOSE_CARDS : PHASE_RESULT, g.phase);
    for (int p : {c.attacker, c.defender}) {
        const bool fell = std::find(c.fallen.begin(), c.fallen.end(), p) != c.fallen.end();
        EXPECT_EQ(fell, g.pieces[p].place == -1) << "piece " << p;
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, MatchUps, ::testing::ValuesIn(MATCH_UPS));

// Piece 10 takes piece 9's place, or fights beside it; either way it
// fights with 3 more: strength 2 and 3 and its card's 1 or 0 against
// piece 1's 5 or 6 and card 0 wins, ties (both fall) and loses.
struct SubstituteCase {
    int target;
    // The first three occupants of region 4 after the substitution.
    std::vector<int> occupants_after;
};

struct SubstituteFight {
    const char* name;
    int attacker_strength;  // piece 1's, with a card of value 0
    int card_value;         // piece 10's card
    // Pieces that must be off the board after the cards. Piece 9 appears in no row.
    std::vector<int> fallen;
};

void PrintTo(const SubstituteCase& c, std::ostream* os) { *os << "piece " << c.target << " defends"; }
void PrintTo(const SubstituteFight& f, std::ostream* os) { *os << f.name; }

const SubstituteFight SUBSTITUTE_FIGHTS[] = {
    {"2 + 3 + 1 beats 5", 5, 1, {1}},
    {"2 + 3 + 0 ties with 5", 5, 0, {1, 10}},
    {"2 + 3 + 0 loses to 6", 6, 0, {10}},
};

class Substitution : public TwinPosition,
                     public ::testing::WithParamInterface<std::tuple<SubstituteCase, SubstituteFight>> {};

TEST_P(Substitution, PieceTenFightsWithThreeMore) {
    const auto& [c, fight] = GetParam();
    put(7, {1});
    // The target goes in first, so region 4 holds {9, 10} or {10, 9}.
    put(4, {c.target, c.target == 9 ? 10 : 9});
    put(3, {5});
    put(5, {6});
    strength({{1, fight.attacker_strength}, {10, 2}});
    // Side 0's card 0 is worth 0 and side 1's card 11 takes the row's value.
    card_value({{0, 0}, {11, fight.card_value}});
    act(0, [](GameState& g) { move_piece(g, 1, 4, 10); });
    act(0, [&](GameState& g) { choose_target(g, 1, c.target); });
    ASSERT_EQ(PHASE_DEFENDER_OPTION, game(0).phase);
    act(1, [](GameState& g) { substitute_defender(g); });
    const GameState& g = game(0);
    ASSERT_EQ(PHASE_CHOOSE_CARDS, g.phase);
    // After the substitution piece 10 is the defender, side 1's fighter and piece 1's opponent,
    // whichever piece was targeted.
    EXPECT_EQ(10, g.defender);
    EXPECT_EQ(10, g.fighter_side1);
    EXPECT_EQ(10, g.pieces[1].opponent);
    // Both targets end with {10, 9, 1} in region 4: piece 10 first and the attacker third.
    EXPECT_EQ(c.occupants_after, std::vector<int>(g.regions[4].occupants, g.regions[4].occupants + 3));

    act(0, [](GameState& g) { choose_card(g, 0, 0); });
    act(1, [](GameState& g) { choose_card(g, 1, 11); });
    for (int p : {1, 9, 10}) {
        const bool fell = std::find(fight.fallen.begin(), fight.fallen.end(), p) != fight.fallen.end();
        EXPECT_EQ(fell, game(0).pieces[p].place == -1) << "piece " << p;
    }
}

// Combine crosses 2 targets with 3 fights for 6 tests, named for example
// target_9_2___3___1_beats_5.
INSTANTIATE_TEST_SUITE_P(Defenders, Substitution,
                         ::testing::Combine(::testing::Values(SubstituteCase{9, {10, 9, 1}},
                                                              SubstituteCase{10, {10, 9, 1}}),
                                            ::testing::ValuesIn(SUBSTITUTE_FIGHTS)),
                         [](const auto& info) {
                             std::string n = "target_" + std::to_string(std::get<0>(info.param).target) + "_" +
                                             std::get<1>(info.param).name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// Piece 1 guards region 7 against the jump from 4 to 11.
class Interception : public TwinPosition {
protected:
    // Side 1 moves piece 13 from region 4 to region 11, where piece 3 (strength 6) stands. With
    // piece 1 in region 7 the move stops at the interception with piece 13 as the jumper.
    void SetUp() override {
        put(7, {1});
        put(11, {3});
        put(4, {13});
        put(0, {9});
        strength({{3, 6}, {13, 4}});
        both([](GameState& g) { g.current_side = 1; });
        act(1, [](GameState& g) { move_piece(g, 13, 11, 0); });
        ASSERT_EQ(PHASE_INTERCEPTION, game(0).phase);
        ASSERT_EQ(13, game(0).intercept_piece);
    }
};

TEST_F(Interception, AcceptedRemovesTheJumperAndHandsTheTurnToSideZero) {
    // The intercepting piece is the one selected on side 0's instance.
    on(0).selected_piece = 1;
    act(0, [](GameState& g) { intercept_jump(g); });
    EXPECT_EQ(PHASE_RESULT, game(0).phase);
    EXPECT_EQ(-1, game(0).pieces[13].place);
    act(0, [](GameState& g) { acknowledge(g, 0); });
    // Side 1's instance is still showing the result after side 0 has acknowledged.
    EXPECT_EQ(PHASE_RESULT, game(1).phase);
    act(1, [](GameState& g) { acknowledge(g, 1); });
    for (int side = 0; side < 2; ++side) {
        const GameState& g = game(side);
        // Both instances must be back in a turn for side 0, with the jumper and the selection
        // cleared.
        EXPECT_EQ(PHASE_TURN, g.phase) << "on side " << side << "'s instance";
        EXPECT_EQ(0, g.current_side);
        EXPECT_EQ(-1, g.intercept_piece);
        EXPECT_EQ(-1, on(side).selected_piece);
    }
}

TEST_F(Interception, DeclinedLeadsToTheFightAndAFallenJumperIsForgotten) {
    // Declining opens the ordinary fight between piece 3 and the jumper at the card choice.
    act(0, [](GameState& g) { decline_intercept(g); });
    ASSERT_EQ(PHASE_CHOOSE_CARDS, game(0).phase);
    act(0, [](GameState& g) { choose_card(g, 0, 0); });
    act(1, [](GameState& g) { choose_card(g, 1, 11); });
    act(0, [](GameState& g) { acknowledge(g, 0); });
    act(1, [](GameState& g) { acknowledge(g, 1); });
    const GameState& g = game(0);
    EXPECT_EQ(-1, g.pieces[13].place);
    EXPECT_EQ(PHASE_TURN, g.phase);
    EXPECT_EQ(0, g.current_side);
    EXPECT_EQ(-1, g.intercept_piece) << "a fallen jumper can no longer be stopped";
}

// Piece 2 goes home to region 13 after a won fight; when the way is
// blocked it is lost, and both players look at that before the turn ends.
struct HomeCase {
    const char* name;
    // Pieces placed in region 13 before the fight.
    std::vector<int> in_13;
    bool reaches_home;
};

void PrintTo(const HomeCase& c, std::ostream* os) { *os << c.name; }

const HomeCase HOME_CASES[] = {
    {"free", {}, true},
    {"own piece there", {4}, true},
    {"held by side 1", {12}, false},
    {"full", {4, 5}, false},
};

class PieceTwoHome : public PlainFight, public ::testing::WithParamInterface<HomeCase> {};

TEST_P(PieceTwoHome, AfterAWonFight) {
    const HomeCase& c = GetParam();
    // Piece 2 (strength 6) attacks from region 10 into region 7, where piece 13 (strength 3)
    // stands.
    put(10, {2});
    put(7, {13});
    put(0, {9});
    put(15, {6});
    // Each listed piece is added to region 13, so "full" puts two pieces there.
    for (int p : c.in_13) put(13, {p});
    strength({{2, 6}, {13, 3}});
    act(0, [](GameState& g) { move_piece(g, 2, 7, 10); });
    act(0, [](GameState& g) { choose_card(g, 0, 0); });
    act(1, [](GameState& g) { choose_card(g, 1, 11); });
    ASSERT_TRUE(off(13));
    acknowledge_both();

    if (c.reaches_home) {
        EXPECT_EQ(13, game(0).pieces[2].place);
        // The region count grows by exactly one, counting piece 2.
        EXPECT_EQ(static_cast<int>(c.in_13.size()) + 1, game(0).regions[13].count);
        EXPECT_EQ(PHASE_TURN, game(0).phase);
        EXPECT_EQ(1, game(0).current_side);
        return;
    }
    EXPECT_TRUE(off(2));
    // A blocked way takes piece 2 off the board and reopens the result phase.
    EXPECT_EQ(PHASE_RESULT, game(0).phase);
    EXPECT_EQ(0, game(0).side_done[0]) << "both acknowledge the loss once more";
    EXPECT_EQ(0, game(0).side_done[1]);
    // The turn passes to side 1 only after both new acknowledgements.
    act(0, [](GameState& g) { acknowledge(g, 0); });
    EXPECT_EQ(PHASE_RESULT, game(1).phase);
    act(1, [](GameState& g) { acknowledge(g, 1); });
    EXPECT_EQ(PHASE_TURN, game(0).phase);
    EXPECT_EQ(1, game(0).current_side);
}

INSTANTIATE_TEST_SUITE_P(Region13, PieceTwoHome, ::testing::ValuesIn(HOME_CASES),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(Combat, TheFirstCardChosenTakesBothSnapshots) {
    put(7, {1});
    put(4, {13});
    put(0, {9});
    act(0, [](GameState& g) { move_piece(g, 1, 4, 10); });
    // Side 1 chooses first. The snapshots on both instances, for both sides, must show the card
    // choice as it stood before any choice.
    act(1, [](GameState& g) { choose_card(g, 1, 11); });
    act(0, [](GameState& g) { choose_card(g, 0, 0); });
    for (int side = 0; side < 2; ++side) {
        for (int s = 0; s < 2; ++s) {
            const GameState& snap = on(side).snapshots[s];
            EXPECT_EQ(PHASE_CHOOSE_CARDS, snap.phase);
            EXPECT_EQ(-1, snap.side_choice[0]) << "snapshot " << s;
            EXPECT_EQ(-1, snap.side_choice[1]) << "snapshot " << s;
        }
    }
}

TEST_F(Combat, PairTogetherNeedsBothOnTheBoardInOneRegion) {
    struct Case {
        int place9, place10;
        bool together;
    };
    for (const Case& c : {Case{4, 4, true}, Case{4, 5, false}, Case{-1, -1, false}, Case{4, -1, false}}) {
        both([&](GameState& g) {
            // Takes pieces 9 and 10 off and empties every region's count on both instances before
            // each case, so earlier cases leave nothing behind.
            for (int p : {9, 10}) g.pieces[p].place = -1;
            for (Region& r : g.regions) r.count = 0;
        });
        // A place of -1 keeps that piece off the board.
        if (c.place9 >= 0) put(c.place9, {9});
        if (c.place10 >= 0) put(c.place10, {10});
        EXPECT_EQ(c.together, pair_together(game(0))) << c.place9 << " " << c.place10;
    }
}

}  // namespace
