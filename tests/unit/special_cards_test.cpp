// Special cards: when each may be played and what it does. Every action
// runs on both instances, which must agree after it.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "rules/board.h"
#include "rules/combat.h"
#include "rules/special_cards.h"
#include "scene/scene_state.h"
#include "tests/support/combat_positions.h"

namespace {

using SpecialCards = TwinPosition;

// One position and one card, with the answer can_play_special_card is expected to give for them.
struct LegalityCase {
    const char* name;
    int card;
    std::vector<std::vector<int>> regions;  // region, then its pieces
    // Copied into region_card_pending on both instances before the card is checked.
    bool second_move_pending;
    bool allowed;
};

// Lets gtest print a failing case by its name rather than by its bytes.
void PrintTo(const LegalityCase& c, std::ostream* os) { *os << c.name; }

// Pieces from 9 up are side 1's, region 15 is side 0's home and region 0 is side 1's, as the case
// names show; a home with four pieces counts as full for card 10.
const LegalityCase LEGALITY[] = {
    {"scout with side 1 only at home", 9, {{0, 9, 10}, {15, 1}}, false, false},
    {"scout with a side-1 piece out", 9, {{0, 9}, {3, 10}, {15, 1}}, false, true},
    {"recall to a full home", 10, {{15, 1, 2, 3, 4}, {0, 9}}, false, false},
    {"recall to a home held by side 1", 10, {{15, 12}, {13, 1}, {0, 9}}, false, false},
    {"recall with room at home", 10, {{15, 1}, {0, 9}}, false, true},
    {"second move", 20, {{15, 1}, {0, 9}}, false, true},
    {"return with piece 16 on the board", 21, {{3, 16}, {15, 1}, {0, 9}}, false, false},
    {"return into region 11 held by side 0", 21, {{11, 1}, {0, 9}}, false, false},
    {"return into a full region 11", 21, {{11, 12, 13}, {15, 1}, {0, 9}}, false, false},
    {"return into region 11 with room", 21, {{11, 12}, {15, 1}, {0, 9}}, false, true},
    {"return on top of a second move", 21, {{15, 1}, {0, 9}}, true, false},
    {"a fight card", 3, {{15, 1}, {0, 9}}, false, true},
};

// Each LegalityCase builds its own position on a fresh pair of instances.
class Legality : public TwinPosition, public ::testing::WithParamInterface<LegalityCase> {};

TEST_P(Legality, FollowsTheBoard) {
    const LegalityCase& c = GetParam();
    // The first entry of each inner vector is the region; the rest are its pieces, put there one
    // at a time.
    for (const std::vector<int>& r : c.regions)
        for (size_t i = 1; i < r.size(); ++i) put(r[0], {r[i]});
    // Set through both() so that the two instances hold the same state before the check.
    both([&](GameState& g) { g.region_card_pending = c.second_move_pending; });
    // Only instance 0's game is asked, since both were given the same position.
    EXPECT_EQ(c.allowed, can_play_special_card(game(0), c.card));
}

// gtest allows only letters, digits and underscores in parameter names, so every other character
// becomes '_', e.g. "scout with a side-1 piece out" becomes "scout_with_a_side_1_piece_out".
INSTANTIATE_TEST_SUITE_P(Cards, Legality, ::testing::ValuesIn(LEGALITY), [](const auto& info) {
    std::string n = info.param.name;
    // The cast keeps isalnum from receiving a negative char value, which it is not defined for.
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// Card 9 first enters PHASE_SCOUT; choosing region 3 with apply_region_card turns its side-1
// pieces face up for side 0 and returns to side 0's own turn.
TEST_F(SpecialCards, ScoutShowsTheRegionAndTheTurnGoesOn) {
    put(15, {1});
    put(0, {9});
    put(3, {10, 11});
    for (int p : {10, 11}) on(0).scene().pieces[p].target.flip = 180;  // side 0 sees them face down
    act(0, [](GameState& g) { play_special_card(g, 9); });
    EXPECT_EQ(PHASE_SCOUT, game(0).phase);
    act(0, [](GameState& g) { apply_region_card(g, 3); });
    const GameState& g = game(1);
    EXPECT_EQ(PHASE_TURN, g.phase);
    EXPECT_EQ(0, g.current_side);
    EXPECT_TRUE(g.cards[9].used);
    for (int p : {10, 11}) EXPECT_EQ(0, on(0).scene().pieces[p].target.flip) << "the scout sees piece " << p;
}

// Card 10: the chosen piece goes to region 15 and the turn ends, also
// when it already stands there.
class Recall : public TwinPosition, public ::testing::WithParamInterface<int> {};

// Region 12 lies away from home, and region 15 is the home itself. In both cases the count ends at
// 2, so with from = 15 the move must not enter piece 1 a second time.
TEST_P(Recall, IsTheMoveOfTheTurn) {
    const int from = GetParam();
    put(from, {1});
    put(15, {2});
    put(0, {9});
    act(0, [](GameState& g) { play_special_card(g, 10); });
    EXPECT_EQ(PHASE_RECALL, game(0).phase);
    act(0, [](GameState& g) { move_piece(g, 1, 15, 0); });
    const GameState& g = game(0);
    EXPECT_EQ(15, g.pieces[1].place);
    EXPECT_EQ(2, g.regions[15].count);
    EXPECT_TRUE(g.cards[10].used);
    EXPECT_EQ(PHASE_TURN, g.phase);
    // The recall is the whole move of the turn, so side 1 moves next.
    EXPECT_EQ(1, g.current_side);
}

INSTANTIATE_TEST_SUITE_P(FromRegion, Recall, ::testing::Values(12, 15));

// With piece 12 in region 4, side 1 plays card 20. The card only sets region_card_pending and
// leaves the phase at PHASE_TURN, which SetUp asserts before any test body runs.
class SecondMove : public TwinPosition {
protected:
    void SetUp() override {
        put(4, {12});
        put(15, {2});
        put(0, {9});
        both([](GameState& g) { g.current_side = 1; });
        act(1, [](GameState& g) { play_special_card(g, 20); });
        ASSERT_TRUE(game(0).region_card_pending);
        ASSERT_EQ(PHASE_TURN, game(0).phase);
    }
};

// A quiet move into the empty region 7 spends card 20 and clears the flag but keeps side 1 on
// turn.
TEST_F(SecondMove, AfterAQuietMoveTheSameSideMovesAgain) {
    act(1, [](GameState& g) { move_piece(g, 12, 7, 0); });
    const GameState& g = game(0);
    EXPECT_EQ(1, g.current_side);
    EXPECT_EQ(PHASE_TURN, g.phase);
    EXPECT_FALSE(g.region_card_pending);
    EXPECT_TRUE(g.cards[20].used);
    // Side 1's snapshot is taken again after the first move, so it records piece 12 in region 7.
    EXPECT_EQ(7, on(1).snapshots[1].pieces[12].place) << "an undo returns to before the second move";

    // This second move ends the turn in the normal way.
    act(1, [](GameState& g) { move_piece(g, 12, 10, 0); });
    EXPECT_EQ(0, game(0).current_side);
}

// Region 7 holds side 0's piece 1, so the move starts a fight. The pending flag is cleared, but
// card 20 stays unused, and the turn then goes to side 0.
TEST_F(SecondMove, IsKeptWhenTheMoveLeadsToAFight) {
    put(7, {1});
    strength({{1, 3}, {12, 5}});
    act(1, [](GameState& g) { move_piece(g, 12, 7, 0); });
    ASSERT_EQ(PHASE_CHOOSE_CARDS, game(0).phase);
    EXPECT_FALSE(game(0).region_card_pending);
    // Each side picks its card and then acknowledges the result on its own instance.
    act(0, [](GameState& g) { choose_card(g, 0, 0); });
    act(1, [](GameState& g) { choose_card(g, 1, 11); });
    act(0, [](GameState& g) { acknowledge(g, 0); });
    act(1, [](GameState& g) { acknowledge(g, 1); });
    const GameState& g = game(0);
    // With piece 1 at strength 3, piece 12 at 5 and these cards, piece 1 leaves the board.
    EXPECT_EQ(-1, g.pieces[1].place);
    EXPECT_FALSE(g.cards[20].used);
    EXPECT_EQ(0, g.current_side) << "the turn ends after the fight";
    EXPECT_EQ(PHASE_TURN, g.phase);
}

// Card 21 asks for no further choice. It puts piece 16 at the front of region 11's occupants,
// ahead of piece 12, and ends side 1's turn at once.
TEST_F(SpecialCards, ReturnBringsPieceSixteenIntoRegionElevenAndEndsTheTurn) {
    put(11, {12});
    put(15, {1});
    put(0, {9});
    both([](GameState& g) { g.current_side = 1; });
    act(1, [](GameState& g) { play_special_card(g, 21); });
    const GameState& g = game(0);
    EXPECT_EQ(11, g.pieces[16].place);
    EXPECT_EQ(2, g.regions[11].count);
    EXPECT_EQ(16, g.regions[11].occupants[0]);
    EXPECT_EQ(0, g.current_side);
    EXPECT_TRUE(g.cards[21].used);
    // snapshots[0] is side 0's undo point, taken as the turn passed, and it already records card
    // 21 as spent.
    for (int side = 0; side < 2; ++side)
        EXPECT_TRUE(on(side).snapshots[0].cards[21].used) << "an undo must not give the card back";
}

}  // namespace
