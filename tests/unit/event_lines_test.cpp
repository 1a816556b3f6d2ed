// The fight line and the game-end line, composed from plain inputs with
// the built-in wording and with wording from a data file, good and bad.
#include "text/event_lines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Starts from a zeroed GameTexts and fills only the extra texts with their defaults; both line
// composers take their wording from these slots.
GameTexts built_in_texts() {
    GameTexts t{};
    set_default_extra_texts(t.extra_texts);
    return t;
}

// Copying through "%s" puts the wording into the slot literally, cut to the slot's size, so its %
// signs reach the composer unchanged.
void set(GameTexts& t, int slot, const char* text) {
    std::snprintf(t.extra_texts[slot], sizeof t.extra_texts[slot], "%s", text);
}

// The composed buffer is returned as a std::string, which stops at the composer's terminator.
std::string fight_line(const GameTexts& t, const FightWords& f) {
    char out[EVENT_LINE_SIZE];
    compose_fight_line(t, f, out, sizeof out);
    return out;
}

std::string end_line(const GameTexts& t, const GameEndWords& e) {
    char out[EVENT_LINE_SIZE];
    compose_game_end_line(t, e, out, sizeof out);
    return out;
}

// Each fighter is a name, a strength, a card name and a card bonus; with no card, the cards clause
// says "no card" for that side, and when neither side has a card the clause is left out, as in the
// Maro and Tobb case.
const FightFighter PELL{"Sidelong Pell", 5, "Shield Wall", 2};
const FightFighter DUNN{"Crabwise Dunn", 6, "Oar Strike", 1};
const FightFighter MARO{"Quickblade Maro", 5, nullptr, 0};
const FightFighter TOBB{"Oarshield Tobb", 8, nullptr, 0};

// A line is the attack clause, an optional cards clause, an optional rule clause ending in ':' and
// the outcome; FIGHT_RULE_COUNT is one past the last rule, so it gets no rule clause.
TEST(FightLine, EveryClauseWithTheBuiltInWording) {
    const GameTexts t = built_in_texts();
    struct Case {
        FightWords fight;
        const char* line;
    } cases[] = {
        {{PELL, DUNN, FIGHT_RULE_NONE, FIGHT_DEFENDER_FALLS},
         "Sidelong Pell (5) attacks Crabwise Dunn (6). Cards: Shield Wall +2 against Oar Strike +1. "
         "Crabwise Dunn falls."},
        {{MARO, TOBB, FIGHT_RULE_FIRST_STRIKE, FIGHT_DEFENDER_FALLS},
         "Quickblade Maro (5) attacks Oarshield Tobb (8). First strike: Oarshield Tobb falls."},
        {{MARO, DUNN, FIGHT_RULE_NONE, FIGHT_ATTACKER_FALLS},
         "Quickblade Maro (5) attacks Crabwise Dunn (6). Cards: no card against Oar Strike +1. "
         "Quickblade Maro falls."},
        {{PELL, {"Ulla", 3, "Reed Blaze", 0}, FIGHT_RULE_REED_BLAZE, FIGHT_BOTH_FALL},
         "Sidelong Pell (5) attacks Ulla (3). Cards: Shield Wall +2 against Reed Blaze +0. "
         "Reed Blaze burns both: Sidelong Pell and Ulla fall."},
        {{MARO, {"Wen the Pathseer", 2, nullptr, 0}, FIGHT_RULE_PATHSEER_SLIP, FIGHT_DEFENDER_STEPS_ASIDE},
         "Quickblade Maro (5) attacks Wen the Pathseer (2). The Pathseer's slip: Wen the Pathseer "
         "steps aside."},
        {{PELL, DUNN, FIGHT_RULE_SIDESTEP, FIGHT_ATTACKER_STEPS_ASIDE},
         "Sidelong Pell (5) attacks Crabwise Dunn (6). Cards: Shield Wall +2 against Oar Strike +1. "
         "Sidestep: Sidelong Pell steps aside."},
        {{{"Eelskin Nessa", 4, nullptr, 0}, PELL, FIGHT_RULE_PULL_BACK, FIGHT_ATTACKER_RETREATS},
         "Eelskin Nessa (4) attacks Sidelong Pell (5). Cards: no card against Shield Wall +2. "
         "Slippery retreat: Eelskin Nessa pulls back."},
        {{DUNN, PELL, FIGHT_RULE_EBB, FIGHT_DEFENDER_RETREATS},
         "Crabwise Dunn (6) attacks Sidelong Pell (5). Cards: Oar Strike +1 against Shield Wall +2. "
         "Pulled back by the ebb: Sidelong Pell pulls back."},
        {{PELL, DUNN, FIGHT_RULE_COUNT, FIGHT_DEFENDER_FALLS},  // not a rule: no rule clause
         "Sidelong Pell (5) attacks Crabwise Dunn (6). Cards: Shield Wall +2 against Oar Strike +1. "
         "Crabwise Dunn falls."},
    };
    for (const Case& c : cases) EXPECT_EQ(fight_line(t, c.fight), c.line);
}

// A wording from the file is used only when its conversions match that clause's arguments in
// number and type; otherwise only that clause keeps its built-in wording: a missing strength,
// swapped types, %n, one %s too many or two names for the one-name outcome all fall back.
TEST(FightLine, WordingFromTheFileWhenItFitsItsArguments) {
    struct Case {
        int slot;
        const char* wording;
        const char* line;
    } cases[] = {
        {TEXT_FIGHT_ATTACK, "%s [%d] charges %s [%d]!",
         "Sidelong Pell [5] charges Crabwise Dunn [6]! Cards: Shield Wall +2 against Oar Strike +1. "
         "Sworn foe: Sidelong Pell falls."},
        {TEXT_FIGHT_ATTACK, "%s attacks %s.",  // a strength missing: the built-in wording
         "Sidelong Pell (5) attacks Crabwise Dunn (6). Cards: Shield Wall +2 against Oar Strike +1. "
         "Sworn foe: Sidelong Pell falls."},
        {TEXT_FIGHT_ATTACK, "%d attacks %d (%s, %s).",  // the types swapped
         "Sidelong Pell (5) attacks Crabwise Dunn (6). Cards: Shield Wall +2 against Oar Strike +1. "
         "Sworn foe: Sidelong Pell falls."},
        {TEXT_FIGHT_CARD, "%s worth %d",
         "Sidelong Pell (5) attacks Crabwise Dunn (6). Cards: Shield Wall worth 2 against Oar Strike "
         "worth 1. Sworn foe: Sidelong Pell falls."},
        {TEXT_FIGHT_CARD, "%s %n",
         "Sidelong Pell (5) attacks Crabwise Dunn (6). Cards: Shield Wall +2 against Oar Strike +1. "
         "Sworn foe: Sidelong Pell falls."},
        {TEXT_FIGHT_CARDS, "%s / %s %s",
         "Sidelong Pell (5) attacks Crabwise Dunn (6). Cards: Shield Wall +2 against Oar Strike +1. "
         "Sworn foe: Sidelong Pell falls."},
        {TEXT_FIGHT_RULE, "(%s)",
         "Sidelong Pell (5) attacks Crabwise Dunn (6). Cards: Shield Wall +2 against Oar Strike +1. "
         "(Sworn foe) Sidelong Pell falls."},
        {TEXT_RULE_FIRST + FIGHT_RULE_SWORN_FOE, "Old grudge, 100%",  // a name is no format
         "Sidelong Pell (5) attacks Crabwise Dunn (6). Cards: Shield Wall +2 against Oar Strike +1. "
         "Old grudge, 100%: Sidelong Pell falls."},
        {TEXT_FIGHT_FALLS, "%s is out of the game.",
         "Sidelong Pell (5) attacks Crabwise Dunn (6). Cards: Shield Wall +2 against Oar Strike +1. "
         "Sworn foe: Sidelong Pell is out of the game."},
        {TEXT_FIGHT_FALLS, "%s and %s fall.",
         "Sidelong Pell (5) attacks Crabwise Dunn (6). Cards: Shield Wall +2 against Oar Strike +1. "
         "Sworn foe: Sidelong Pell falls."},
    };
    for (const Case& c : cases) {
        // Each case starts from fresh built-in texts, so only one slot differs from the defaults.
        GameTexts t = built_in_texts();
        set(t, c.slot, c.wording);
        // Every case composes the same fight: Pell attacks Dunn under the sworn-foe rule, and the
        // attacker falls.
        EXPECT_EQ(fight_line(t, {PELL, DUNN, FIGHT_RULE_SWORN_FOE, FIGHT_ATTACKER_FALLS}), c.line)
            << c.wording;
    }
}

TEST(FightLine, CutToTheBufferAndTerminated) {
    const GameTexts t = built_in_texts();
    char out[16];
    // Filling the buffer with 'x' means the expected string can only match if the composer writes
    // its own terminator inside the 16 bytes.
    std::memset(out, 'x', sizeof out);
    compose_fight_line(t, {PELL, DUNN, FIGHT_RULE_NONE, FIGHT_BOTH_FALL}, out, sizeof out);
    // Sixteen bytes hold 15 characters and the terminator, so the line is cut inside the first
    // fighter's strength.
    EXPECT_EQ(std::string(out), "Sidelong Pell (");
    // The longest names a data file can hold still end inside the line.
    const std::string long_name(199, 'n');
    // Both names and both cards are 199 characters long, far more than one line holds, so the
    // result must fill EVENT_LINE_SIZE - 1 characters exactly.
    const FightFighter big{long_name.c_str(), 12, long_name.c_str(), 9};
    char line[EVENT_LINE_SIZE];
    compose_fight_line(t, {big, big, FIGHT_RULE_CLEAR_LIGHT, FIGHT_BOTH_FALL}, line, sizeof line);
    EXPECT_EQ(std::strlen(line), static_cast<size_t>(EVENT_LINE_SIZE - 1));
}

// The fields are the winning side (0 the Wardens, 1 the Tidefolk), how the game ended, the key
// piece, the place, whether you won, whether you conceded and the score text; a concession reads
// "you conceded" or "your opponent conceded" from the conceded flag, and the score ends the line
// after a space.
TEST(GameEndLine, WhoWonAndHowWithTheRunningScore) {
    const GameTexts t = built_in_texts();
    const char* score = "Score: 3 won, 1 lost.";
    struct Case {
        GameEndWords end;
        const char* line;
    } cases[] = {
        {{0, END_KEY_PIECE_TAKEN, "Wen the Pathseer", nullptr, true, false, score},
         "Game over: the Wardens win, Wen the Pathseer has fallen. You won. Score: 3 won, 1 lost."},
        {{1, END_KEY_PIECE_HOME, "Wen the Pathseer", "Halvarn Keep", false, false, score},
         "Game over: the Tidefolk win, Wen the Pathseer reached Halvarn Keep. You lost. Score: 3 won, "
         "1 lost."},
        {{0, END_HOME_HELD, nullptr, "Driftmoor Landing", false, false, score},
         "Game over: the Wardens win, four of theirs hold Driftmoor Landing. You lost. Score: 3 won, "
         "1 lost."},
        {{1, END_NO_PIECES_LEFT, nullptr, nullptr, true, false, score},
         "Game over: the Tidefolk win, the Wardens have no piece left on the board. You won. Score: 3 "
         "won, 1 lost."},
        {{1, END_CONCEDED, nullptr, nullptr, false, true, score},
         "Game over: the Tidefolk win, you conceded. You lost. Score: 3 won, 1 lost."},
        {{0, END_CONCEDED, nullptr, nullptr, true, false, score},
         "Game over: the Wardens win, your opponent conceded. You won. Score: 3 won, 1 lost."},
    };
    for (const Case& c : cases) EXPECT_EQ(end_line(t, c.end), c.line);
}

// In every case the Wardens win by holding Driftmoor Landing, you won, and the score text is
// "3-1"; only the changed slot's part of the line may differ.
TEST(GameEndLine, WordingFromTheFileWhenItFitsItsArguments) {
    const GameEndWords held{0, END_HOME_HELD, nullptr, "Driftmoor Landing", true, false, "3-1"};
    struct Case {
        int slot;
        const char* wording;
        const char* line;
    } cases[] = {
        {TEXT_GAME_OVER, "%s: %s! %s (%s)",
         "the Wardens: four of theirs hold Driftmoor Landing! You won. (3-1)"},
        {TEXT_GAME_OVER, "Game over: %s win, %s. %s",  // the score left out
         "Game over: the Wardens win, four of theirs hold Driftmoor Landing. You won. 3-1"},
        {TEXT_END_HOME_HELD, "%s is theirs",
         "Game over: the Wardens win, Driftmoor Landing is theirs. You won. 3-1"},
        {TEXT_END_HOME_HELD, "%d of theirs hold %s",
         "Game over: the Wardens win, four of theirs hold Driftmoor Landing. You won. 3-1"},
        {TEXT_SIDE_0, "the Lamp Guard",
         "Game over: the Lamp Guard win, four of theirs hold Driftmoor Landing. You won. 3-1"},
        {TEXT_END_YOU_WON, "Well played: 100% yours.",
         "Game over: the Wardens win, four of theirs hold Driftmoor Landing. Well played: 100% yours. 3-1"},
    };
    for (const Case& c : cases) {
        GameTexts t = built_in_texts();
        set(t, c.slot, c.wording);
        EXPECT_EQ(end_line(t, held), c.line) << c.wording;
    }
}

}  // namespace
