// What the rules report about a fight and the end of a game, and the log
// lines both instances write from it: the same event on both screens, the
// rule that decided, who fell, stepped aside or pulled back, and the cards
// only when they were played out.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "app/event_log.h"
#include "app/instance.h"
#include "data/game_data.h"
#include "rules/board.h"
#include "rules/combat.h"
#include "rules/turns.h"
#include "scene/scene_state.h"
#include "tests/support/combat_positions.h"
#include "tests/support/lockstep_fixture.h"

namespace {

// The first region where piece may pull back, or step aside, now.
int region_where(const GameState& g, int piece, bool (*allowed)(const GameState&, int, int)) {
    for (int r = 0; r < REGION_COUNT; ++r)
        if (allowed(g, piece, r)) return r;
    return -1;
}

// Side 0's fighter moves from region 7 into region 4, held by side 1's
// fighter alone; piece 9 waits at home and piece 4 at side 0's home.
class FightReport : public TwinPosition {
protected:
    void start(int side0_fighter, int side1_fighter) {
        set_default_extra_texts(game_texts.extra_texts);
        both([](GameState& g) { g.first_fight = 0; });
        for (int side = 0; side < 2; ++side) {
            Scene& s = on(side).scene();
            for (int i = 0; i < PIECE_COUNT; ++i) std::snprintf(s.pieces[i].name, sizeof s.pieces[i].name, "P%d", i);
            for (int i = 0; i < CARD_COUNT; ++i) std::snprintf(s.cards[i].name, sizeof s.cards[i].name, "K%d", i);
        }
        put(7, {side0_fighter});
        put(4, {side1_fighter});
        put(0, {9});
        put(15, {4});
        for (int side = 0; side < 2; ++side) on(side).events.count = 0;
        act(0, [=](GameState& g) { move_piece(g, side0_fighter, 4, 10); });
    }
    // The one event side's instance reported (a failure when not exactly one).
    GameEvent only_event(int side) {
        const GameEvents& e = on(side).events;
        EXPECT_EQ(1, e.count) << "events reported on side " << side << "'s screen";
        return e.count > 0 ? e.items[0] : GameEvent{};
    }
    // The log line side's instance writes for what it was told.
    std::string told(int side) {
        Instance& inst = on(side);
        ActiveInstance active(inst);
        const int before = inst.log.newest;
        tell_game_events(inst);
        EXPECT_EQ(0, inst.events.count);
        std::string all;
        for (int i = (before + 1) % LOG_LINES; i != (inst.log.newest + 1) % LOG_LINES; i = (i + 1) % LOG_LINES)
            all += inst.log.lines[i];
        return all;
    }
};

struct FightCase {
    const char* name;
    int f0, s0, c0, v0;  // side 0 attacks: fighter, strength, card (-1 none), card value
    int f1, s1, c1, v1;  // side 1 defends
    int escape;          // side whose card lets its fighter move away, -1 none
    int rule;            // reported
    int end;
    int counted0, counted1;  // card values as they counted
};

void PrintTo(const FightCase& c, std::ostream* os) { *os << c.name; }

const FightCase FIGHT_CASES[] = {
    {"cards and strength", 1, 4, 0, 3, 13, 5, 11, 1, -1, FIGHT_RULE_NONE, FIGHT_DEFENDER_FALLS, 3, 1},
    {"a tie takes both", 1, 4, 0, 2, 13, 5, 11, 1, -1, FIGHT_RULE_NONE, FIGHT_BOTH_FALL, 2, 1},
    {"card 16 burns both", 1, 9, 0, 0, 13, 1, 16, 0, -1, FIGHT_RULE_REED_BLAZE, FIGHT_BOTH_FALL, 0, 0},
    {"card 7 undoes card 16", 1, 5, 7, 1, 13, 5, 16, 0, -1, FIGHT_RULE_CLEAR_LIGHT, FIGHT_DEFENDER_FALLS, 1, 0},
    {"piece 3 deaf to its card", 3, 5, 0, 1, 13, 5, 11, 0, -1, FIGHT_RULE_UNMOVED, FIGHT_BOTH_FALL, 0, 0},
    {"card 18 takes side 0's bonus", 1, 5, 0, 3, 13, 5, 18, 1, -1, FIGHT_RULE_SALT, FIGHT_ATTACKER_FALLS, 0, 1},
    {"card 6 steps aside", 1, 4, 6, 0, 13, 5, 11, 0, 0, FIGHT_RULE_SIDESTEP, FIGHT_ATTACKER_STEPS_ASIDE, 0, 0},
    {"card 17 pulls back", 1, 5, 0, 0, 13, 4, 17, 0, 1, FIGHT_RULE_EBB, FIGHT_DEFENDER_RETREATS, 0, 0},
    {"a sworn foe before the cards", 5, 9, -1, 0, 13, 1, -1, 0, -1, FIGHT_RULE_SWORN_FOE, FIGHT_ATTACKER_FALLS, 0, 0},
    {"piece 15 takes both before the cards", 1, 9, -1, 0, 15, 1, -1, 0, -1, FIGHT_RULE_FIRERAFT,
     FIGHT_BOTH_FALL, 0, 0},
};

class FightReports : public FightReport, public ::testing::WithParamInterface<FightCase> {};

TEST_P(FightReports, NameTheRuleAndTheOutcomeAlikeOnBothScreens) {
    const FightCase& c = GetParam();
    strength({{c.f0, c.s0}, {c.f1, c.s1}});
    if (c.c0 >= 0) card_value({{c.c0, c.v0}, {c.c1, c.v1}});
    start(c.f0, c.f1);
    if (c.c0 >= 0) {
        act(0, [&](GameState& g) { choose_card(g, 0, c.c0); });
        act(1, [&](GameState& g) { choose_card(g, 1, c.c1); });
    }
    if (c.escape >= 0) {
        ASSERT_EQ(PHASE_CARD_MOVE, game(0).phase);
        const int piece = c.escape == 0 ? c.f0 : c.f1;
        const int to = region_where(game(0), piece, c.escape == 0 ? can_step_sideways_to : can_retreat_to);
        ASSERT_GE(to, 0);
        EXPECT_EQ(0, on(0).events.count) << "nothing is told before the fighter moved";
        act(c.escape, [&](GameState& g) { ability_move(g, piece, to, 0); });
    }
    const bool cards = c.c0 >= 0;
    for (int side = 0; side < 2; ++side) {
        const GameEvent e = only_event(side);
        EXPECT_EQ(EVENT_FIGHT, e.kind);
        EXPECT_EQ(c.rule, e.fight.rule) << "side " << side;
        EXPECT_EQ(c.end, e.fight.end) << "side " << side;
        EXPECT_EQ(c.f0, e.fight.attacker.piece);
        EXPECT_EQ(c.f1, e.fight.defender.piece);
        EXPECT_EQ(c.s0, e.fight.attacker.strength);
        EXPECT_EQ(c.s1, e.fight.defender.strength);
        EXPECT_EQ(cards ? c.c0 : -1, e.fight.attacker.card);
        EXPECT_EQ(cards ? c.c1 : -1, e.fight.defender.card);
        EXPECT_EQ(c.counted0, e.fight.attacker.card_value);
        EXPECT_EQ(c.counted1, e.fight.defender.card_value);
    }
    const std::string line = told(0);
    EXPECT_EQ(line, told(1)) << "both screens tell the same fight";
    // The built-in wording with the fixture's names.
    const std::string attack = "P" + std::to_string(c.f0) + " (" + std::to_string(c.s0) + ") attacks P" +
                               std::to_string(c.f1) + " (" + std::to_string(c.s1) + ").";
    EXPECT_EQ(0u, line.find(attack)) << line;
    const std::string played = "Cards: K" + std::to_string(c.c0) + " +" + std::to_string(c.counted0) +
                               " against K" + std::to_string(c.c1) + " +" + std::to_string(c.counted1) + ".";
    EXPECT_EQ(cards, line.find(played) != std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Fights, FightReports, ::testing::ValuesIn(FIGHT_CASES), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST_F(FightReport, WithoutCardsStrengthAloneAndTheCardSideOneChoseIsNotNamed) {
    strength({{0, 6}, {13, 5}});
    card_value({{11, 3}});
    start(0, 13);
    act(1, [](GameState& g) { choose_card(g, 1, 11); });
    act(0, [](GameState& g) { fight_without_cards(g); });
    for (int side = 0; side < 2; ++side) {
        const GameEvent e = only_event(side);
        EXPECT_EQ(FIGHT_RULE_STRENGTH_ALONE, e.fight.rule);
        EXPECT_EQ(FIGHT_DEFENDER_FALLS, e.fight.end);
        EXPECT_EQ(-1, e.fight.defender.card) << "the card went back to the hand unplayed";
    }
    EXPECT_EQ(told(0), told(1));
}

TEST_F(FightReport, AChoiceStillOpenIsNoFight) {
    strength({{1, 4}, {13, 5}});
    start(1, 13);
    act(0, [](GameState& g) { choose_card(g, 0, 0); });
    EXPECT_EQ(0, on(0).events.count);
    EXPECT_EQ(0, on(1).events.count);
    EXPECT_EQ("", told(1));
}

struct EndCase {
    const char* name;
    std::function<void(FightReport&)> play;
    int winner, how, region, conceded_by;
};

// The end of a game: who won, how, and for each player whether they won.
class GameEndReport : public FightReport {
protected:
    void expect_end(int winner, int how, int region, int conceded_by) {
        for (int side = 0; side < 2; ++side) {
            const GameEvent e = only_event(side);
            EXPECT_EQ(EVENT_GAME_OVER, e.kind);
            EXPECT_EQ(winner, e.game_over.winner);
            EXPECT_EQ(how, e.game_over.how);
            EXPECT_EQ(region, e.game_over.region);
            EXPECT_EQ(conceded_by, e.game_over.conceded_by);
            const std::string line = told(side);
            const GameEndWords words = game_end_words(on(side).scene(), e.game_over, side, "");
            EXPECT_EQ(side == winner, words.local_won);
            EXPECT_EQ(side == conceded_by, words.local_conceded);
            EXPECT_FALSE(line.empty());
        }
    }
};

TEST_F(GameEndReport, KeyPieceHome) {
    put(7, {1});
    put(13, {9});
    both([](GameState& g) { g.current_side = 1; });
    for (int side = 0; side < 2; ++side) on(side).events.count = 0;
    act(1, [](GameState& g) { move_piece(g, 9, 15, 0); });
    expect_end(1, END_KEY_PIECE_HOME, 15, -1);
}

TEST_F(GameEndReport, KeyPieceTakenInAFightToldAfterTheFight) {
    strength({{1, 9}, {9, 1}, {12, 1}});
    put(7, {1});
    put(4, {9, 12});  // piece 9 has no way out beside a piece of its own... crowded or not, it falls
    put(15, {4});
    for (int side = 0; side < 2; ++side) on(side).events.count = 0;
    act(0, [](GameState& g) { move_piece(g, 1, 4, 10); });
    if (game(0).phase == PHASE_CHOOSE_TARGET) act(0, [](GameState& g) { choose_target(g, 1, 9); });
    if (game(0).phase == PHASE_DEFENDER_OPTION) act(1, [](GameState& g) { choose_card(g, 1, -1); });
    ASSERT_EQ(PHASE_CHOOSE_CARDS, game(0).phase);
    act(0, [](GameState& g) { choose_card(g, 0, 0); });
    act(1, [](GameState& g) { choose_card(g, 1, 11); });
    for (int side = 0; side < 2; ++side) {
        ASSERT_EQ(EVENT_FIGHT, only_event(side).kind);
        told(side);
    }
    act(0, [](GameState& g) { acknowledge(g, 0); });
    act(1, [](GameState& g) { acknowledge(g, 1); });
    expect_end(0, END_KEY_PIECE_TAKEN, -1, -1);
}

TEST_F(GameEndReport, Concession) {
    put(7, {1});
    put(0, {9});
    for (int side = 0; side < 2; ++side) on(side).events.count = 0;
    // Side 1 concedes: its screen runs concede for the peer, the peer's for itself.
    {
        ActiveInstance active(on(1));
        concede(game(1), 0);
    }
    {
        ActiveInstance active(on(0));
        concede(game(0), 0);
    }
    expect_end(0, END_CONCEDED, -1, 1);
}

}  // namespace

// Played by clicks through the real message lines: the screen that acted
// and the screen that applied its message each write the fight's line.
using FightLineByClicks = LockstepTest;

TEST_F(FightLineByClicks, BothScreensWriteTheLineOfAFightDecidedByAClick) {
    position(guard_and_jumper, 1);
    if (!game_texts.extra_texts[TEXT_RULE_FIRST][0]) set_default_extra_texts(game_texts.extra_texts);
    EXPECT_EQ(act(1, 12, Click::region(11, 0)), Lines{"M 12 11 0"});
    const int newest[2] = {on(0).log.newest, on(1).log.newest};
    EXPECT_EQ(act(0, Click::piece(1)), Lines{});
    EXPECT_EQ(act(0, Click::piece(1)), Lines{"K"});  // the guard strikes the jumper
    std::string lines[2];
    for (int side = 0; side < 2; ++side) {
        const MessageLog& log = on(side).log;
        EXPECT_NE(newest[side], log.newest) << "side " << side << " wrote no line";
        for (int i = (newest[side] + 1) % LOG_LINES; i != (log.newest + 1) % LOG_LINES; i = (i + 1) % LOG_LINES)
            lines[side] += log.lines[i];
        EXPECT_EQ(0, on(side).events.count);
    }
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_NE(std::string::npos, lines[0].find(game_texts.extra_texts[TEXT_RULE_FIRST + FIGHT_RULE_LONG_LEAP]))
        << lines[0];
    EXPECT_NE(std::string::npos, lines[0].find(on(0).scene().pieces[12].name)) << lines[0];
}
