// The fight outcome that the rules apply and the computer player judges
// with: the match-ups against the first strike, and the cards, called
// without a game record (the rules' own path is in combat_test.cpp).
#include <gtest/gtest.h>

#include "data/extra_texts.h"
#include "rules/fight_outcome.h"

namespace {

struct BeforeCase {
    const char* name;
    int f0, f1;
    bool first_strike;
    bool falls0, falls1;
    int rule;
};

const BeforeCase BEFORE_CASES[] = {
    {"a sworn foe strikes before the first strike", 7, 14, true, true, false, FIGHT_RULE_SWORN_FOE},
    {"the first strike", 7, 13, true, false, true, FIGHT_RULE_FIRST_STRIKE},
    {"the fireraft before the first strike", 7, 15, true, true, true, FIGHT_RULE_FIRERAFT},
    {"the unmatched piece meets its sworn foe's match-up", 8, 12, false, false, false, FIGHT_RULE_NONE},
    {"the unmatched piece against the fireraft", 8, 15, false, false, false, FIGHT_RULE_NONE},
    {"a foe sworn to another piece", 5, 12, false, false, false, FIGHT_RULE_NONE},
};

TEST(FightOutcome, BeforeTheCards) {
    for (const BeforeCase& c : BEFORE_CASES) {
        SCOPED_TRACE(c.name);
        const FightOutcome o = fight_before_cards({{c.f0, c.f1}, c.first_strike});
        EXPECT_EQ(c.falls0, o.falls[0]);
        EXPECT_EQ(c.falls1, o.falls[1]);
        EXPECT_EQ(c.rule, o.rule);
        EXPECT_EQ(c.falls0 || c.falls1, fight_decided(o));
    }
}

// Pieces 1 and 13 (no special rule between them), strengths 5 and 5.
struct CardCase {
    const char* name;
    int c0, v0, c1, v1;
    bool substituted;  // side 1's fighter is piece 10 standing in
    bool escape0, escape1;
    bool falls0, falls1, steps_aside, retreats;
    int total0, total1;
    int added0, added1;  // what each card added
};

const CardCase CARD_CASES[] = {
    {"a tie takes both", 0, 2, 11, 2, false, true, true, true, true, false, false, 7, 7, 2, 2},
    {"the bodyguard's bonus counts", 0, 2, 11, 0, true, true, true, true, false, false, false, 7, 8, 2, 0},
    {"a card of no value adds nothing", 0, -3, -1, 0, false, true, true, true, true, false, false, 5, 5, 0, 0},
    {"step aside and retreat at once", 6, 0, 17, 0, false, true, true, false, false, true, true, 5, 5, 0, 0},
    {"no way to step aside: the strengths decide", 6, 1, 11, 0, false, false, true, false, true, false, false, 6, 5, 1, 0},
    {"the card 18 takes the other card's value", 0, 4, 18, 0, false, true, true, true, true, false, false, 5, 5, 0, 0},
};

TEST(FightOutcome, WithCards) {
    for (const CardCase& c : CARD_CASES) {
        SCOPED_TRACE(c.name);
        const int f1 = c.substituted ? 10 : 13;
        const FightOutcome o =
            fight_with_cards({{1, f1}, {5, 5}, c.substituted, {c.c0, c.c1}, {c.v0, c.v1}, c.escape0, c.escape1});
        EXPECT_EQ(c.falls0, o.falls[0]);
        EXPECT_EQ(c.falls1, o.falls[1]);
        EXPECT_EQ(c.steps_aside, o.steps_aside);
        EXPECT_EQ(c.retreats, o.retreats);
        EXPECT_EQ(c.total0, o.total[0]);
        EXPECT_EQ(c.total1, o.total[1]);
        EXPECT_EQ(c.added0, o.added[0]);
        EXPECT_EQ(c.added1, o.added[1]);
    }
}

// A card put aside to choose again: side 0's unless its fighter ignores
// cards, side 1's unless side 0 cancels it (which that fighter cannot).
TEST(FightOutcome, CardsChosenAgain) {
    struct Case {
        int side, c0, c1, f0;
        bool again;
    };
    const Case cases[] = {
        {0, 8, 11, 1, true}, {0, 8, 11, 3, false}, {0, 0, 19, 1, false},
        {1, 0, 19, 1, true}, {1, 7, 19, 1, false}, {1, 7, 19, 3, true}, {1, 8, 11, 1, false},
    };
    for (const Case& c : cases) {
        const int cards[2] = {c.c0, c.c1};
        EXPECT_EQ(c.again, card_chosen_again(c.side, cards, c.f0))
            << "side " << c.side << " cards " << c.c0 << "/" << c.c1 << " fighter " << c.f0;
    }
}

}  // namespace
