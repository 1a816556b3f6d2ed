// The computer player's choices in small positions: it takes a win when
// there is one, strikes when the strike is free, keeps its key piece out
// of a fight it can leave, picks the card that wins, and attacks where its
// estimate of the fight is good.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/random.h"
#include "bot/bot_picks.h"
#include "bot/bot_policy.h"
#include "rules/board.h"
#include "rules/combat.h"
#include "scene/arrange.h"
#include "tests/support/positions.h"

namespace {

// Strengths as the shipped pieces have them.
constexpr int STRENGTH[PIECE_COUNT] = {6, 4, 5, 7, 5, 5, 4, 5, 5, 2, 5, 4, 3, 2, 3, 1, 5, 6};

class BotPolicy : public BoardPosition {
protected:
    BotPolicy() {
        empty_board();
        random_seed(own, 3);
        reset_policy_memory(policy);
    }
    void empty_board() {
        clear_position(g);
        for (int i = 0; i < PIECE_COUNT; ++i) {
            g.pieces[i].value = STRENGTH[i];
            s.roster[i].target.brightness = 1;
        }
        for (int k = 0; k < CARD_COUNT; ++k) g.cards[k].value = 1 + k % 4;
    }
    void hide(std::initializer_list<int> pieces) {
        for (int p : pieces) set_seen_by_opponent(g, p, false);
    }
    // What the player picks now.
    PickView decide() {
        observe_game(memory, inst, own);
        const std::vector<Pick> picks = list_picks(inst, memory, *scratch);
        EXPECT_FALSE(picks.empty());
        if (picks.empty()) return PickView{PICK_ACKNOWLEDGE, -1, -1, -1, -1, -1};
        std::vector<PickView> views;
        for (const Pick& p : picks) views.push_back(p.view);
        return views[choose_sensible_pick(build_bot_view(inst, memory), views, policy, own)];
    }
    BotView view() {
        observe_game(memory, inst, own);
        return build_bot_view(inst, memory);
    }

    RandomState own{1};
    BotMemory memory{};
    PolicyMemory policy{};
    std::unique_ptr<Instance> scratch = std::make_unique<Instance>();
};

TEST_F(BotPolicy, TheKeyPieceGoesHomeWhenItCan) {
    play_as(1);
    g.current_side = 1;
    put_pieces(g, 13, {9});
    put_pieces(g, 15, {2, 3});
    put_pieces(g, 11, {15});  // the fireraft could strike a guard instead
    put_pieces(g, 14, {8});
    put_pieces(g, 0, {10});
    const PickView p = decide();
    EXPECT_EQ(PICK_MOVE, p.kind);
    EXPECT_EQ(9, p.piece);
    EXPECT_EQ(15, p.region);
}

TEST_F(BotPolicy, FourInTheEnemyHomeWin) {
    put_pieces(g, 0, {0, 2, 3});
    put_pieces(g, 1, {5});
    put_pieces(g, 2, {12});  // a weak enemy to beat instead
    put_pieces(g, 10, {9, 10});
    put_pieces(g, 13, {8});
    const PickView p = decide();
    EXPECT_EQ(PICK_MOVE, p.kind);
    EXPECT_EQ(5, p.piece);
    EXPECT_EQ(0, p.region);
}

TEST_F(BotPolicy, TheGuardStrikesTheJumper) {
    put_pieces(g, 7, {1});
    put_pieces(g, 11, {5});
    put_pieces(g, 4, {12});
    put_pieces(g, 0, {9});
    hide({12, 9});
    g.current_side = 1;
    move_piece(g, 12, 11, 10);
    ASSERT_EQ(PHASE_INTERCEPTION, g.phase);
    EXPECT_EQ(PICK_INTERCEPT, decide().kind);
}

TEST_F(BotPolicy, TheKeyPieceStepsAsideRatherThanFight) {
    play_as(1);
    put_pieces(g, 7, {0});
    put_pieces(g, 4, {9, 12});
    put_pieces(g, 0, {10});
    put_pieces(g, 15, {8});
    move_piece(g, 0, 4, 10);
    choose_target(g, 0, 9);
    ASSERT_EQ(PHASE_DEFENDER_OPTION, g.phase);
    const PickView p = decide();
    EXPECT_EQ(PICK_STEP, p.kind);
    EXPECT_EQ(9, p.piece);
}

// Side 1's key piece stands next to a seen piece 3 (7) that threatens it,
// with no free region to fall back to. Attacking it would lose the game;
// relief from the danger is no reason to.
TEST_F(BotPolicy, TheKeyPieceDoesNotAttackWhatBeatsIt) {
    play_as(1);
    g.current_side = 1;
    put_pieces(g, 6, {9});
    put_pieces(g, 7, {13});
    put_pieces(g, 0, {17, 10});
    put_pieces(g, 10, {3});
    put_pieces(g, 13, {8});
    const PickView p = decide();
    EXPECT_FALSE(p.kind == PICK_MOVE && p.piece == 9) << "the key piece moves to region " << p.region;
}

// Piece 16 chooses after seeing side 0's card: 16 (5) against piece 2 (5).
// Side 1's plain cards are worth 1 (11, 13, 15), 2 (12) and 4 (14); 16
// (both fall), 17 (retreat), 18 (no bonus for side 0) and 19 (choose again)
// add nothing here. Against +0 the cheapest win is a +1 card; against +3
// only the +4 card wins.
TEST_F(BotPolicy, TheCardThatWinsAgainstTheCardShown) {
    const struct {
        int shown_value;
        std::vector<int> winning;
    } cases[] = {{0, {11, 13, 15}}, {3, {14}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "side 0's card +" << c.shown_value);
        empty_board();
        play_as(1);
        for (int k = 11; k < 20; ++k) g.cards[k].value = k == 14 ? 4 : (k == 12 ? 2 : (k >= 16 ? 0 : 1));
        put_pieces(g, 10, {2});
        put_pieces(g, 7, {16});
        put_pieces(g, 0, {9});
        put_pieces(g, 15, {8});
        move_piece(g, 2, 7, 10);
        ASSERT_EQ(PHASE_CHOOSE_CARDS, g.phase);
        g.cards[1].value = c.shown_value;
        choose_card(g, 0, 1);  // shown face up to piece 16's side
        ASSERT_EQ(-1, g.side_choice[1]);
        const PickView p = decide();
        EXPECT_EQ(PICK_CARD, p.kind);
        EXPECT_NE(c.winning.end(), std::find(c.winning.begin(), c.winning.end(), p.card)) << "card " << p.card;
    }
}

struct FightCase {
    const char* name;
    int own, enemy;       // pieces; side 0 plays here
    bool enemy_shown;     // the enemy has been seen
    bool good;            // the estimate favours the attack
};

const FightCase FIGHT_CASES[] = {
    {"strong against a seen weak piece", 3, 13, true, true},
    {"weak against a seen strong piece", 1, 17, true, false},
    {"anything but 8 against the fireraft", 3, 15, true, false},
    {"8 against the fireraft", 8, 15, true, true},
    {"the piece beaten by a match-up", 4, 12, true, false},
    {"strong against an unseen piece that may be the key", 3, 13, false, true},
};

TEST_F(BotPolicy, FightEstimates) {
    put_pieces(g, 13, {8});
    put_pieces(g, 15, {2});
    put_pieces(g, 0, {9, 10});
    hide({9, 10});
    for (const FightCase& c : FIGHT_CASES) {
        SCOPED_TRACE(c.name);
        put_pieces(g, 12, {c.own});
        put_pieces(g, 8, {c.enemy});
        set_seen_by_opponent(g, c.enemy, c.enemy_shown);
        memory = BotMemory{};
        const BotView v = view();
        const int enemy_view = memory.view_of[c.enemy];
        EXPECT_EQ(c.enemy_shown ? c.enemy : -1, v.pieces[enemy_view].identity);
        const double estimate = estimate_fight(v, c.own, enemy_view, true);
        if (c.good) EXPECT_GT(estimate, 0.0);
        else EXPECT_LT(estimate, 0.0);
        remove_occupant(g.regions[12], c.own);
        remove_occupant(g.regions[8], c.enemy);
        g.pieces[c.own].place = g.pieces[c.enemy].place = -1;
    }
}

// An unseen enemy may be the key piece unless the key piece has been seen
// elsewhere: the same attack is worth much more while it may be.
TEST_F(BotPolicy, AnUnseenEnemyMayBeTheKey) {
    put_pieces(g, 12, {3});
    put_pieces(g, 8, {13});
    put_pieces(g, 0, {9, 10});
    put_pieces(g, 13, {8});
    hide({9, 10, 13});
    const BotView key_unseen = view();
    const double key_possible = estimate_fight(key_unseen, 3, memory.view_of[13], true);
    set_seen_by_opponent(g, 9, true);  // seen at home
    const BotView key_seen = view();
    const double key_elsewhere = estimate_fight(key_seen, 3, memory.view_of[13], true);
    EXPECT_GT(key_possible, key_elsewhere + 5.0);
}

TEST(BotTokens, CompleteThePeersChoice) {
    const int cases[][3] = {
        // peer's token, preferred, chosen
        {-1, BUTTON_TOKEN_CHANCE, BUTTON_TOKEN_CHANCE},
        {-1, BUTTON_TOKEN_FIRST, BUTTON_TOKEN_FIRST},
        {BUTTON_TOKEN_SECOND, BUTTON_TOKEN_CHANCE, BUTTON_TOKEN_FIRST},
        {BUTTON_TOKEN_FIRST, BUTTON_TOKEN_FIRST, BUTTON_TOKEN_SECOND},
        {BUTTON_TOKEN_CHANCE, BUTTON_TOKEN_FIRST, BUTTON_TOKEN_CHANCE},
    };
    for (const auto& c : cases) EXPECT_EQ(c[2], token_for(c[0], c[1])) << "peer " << c[0] << ", preferred " << c[1];
}

}  // namespace
