// The texts that follow the 24 status texts in drav.dat: the status of a
// finished game, the pieces of wording of the fight line, the names of the
// special rules that can decide a fight, and the pieces of wording of the
// game-end line. Each has a built-in wording that stands when the file
// ends before it, so a file without them loads unchanged.
//
// Shared core, no window.
#pragma once

constexpr int EXTRA_TEXT_SIZE = 256;  // 255 characters and the terminator

// The special rules that can decide a fight, in the order of their names
// in the file.
enum FightRule : int {
    FIGHT_RULE_NONE = -1,        // strength and cards decided
    FIGHT_RULE_FIRST_STRIKE,     // the first foe to face Quickblade Maro in a turn falls
    FIGHT_RULE_SWORN_FOE,        // a fixed match-up: one fighter beats the other at once
    FIGHT_RULE_FIRERAFT,         // the Fireraft and its foe both fall
    FIGHT_RULE_REED_BLAZE,       // the card that makes both fighters fall
    FIGHT_RULE_CLEAR_LIGHT,      // the card that cancels the other side's trick
    FIGHT_RULE_SALT,             // the card that takes the other card's strength away
    FIGHT_RULE_UNMOVED,          // a fighter whose card adds nothing
    FIGHT_RULE_STRENGTH_ALONE,   // a fight without cards
    FIGHT_RULE_BODYGUARD,        // the bodyguard standing in with +3
    FIGHT_RULE_SIDESTEP,         // the card that lets a fighter step aside
    FIGHT_RULE_EBB,              // the card that lets a fighter pull back
    FIGHT_RULE_PATHSEER_SLIP,    // the key piece slipping aside before the fight
    FIGHT_RULE_PULL_BACK,        // the attacker pulling back before the fight
    FIGHT_RULE_LONG_LEAP,        // the guard striking down a leaper
    FIGHT_RULE_COUNT
};

// Slots in file order. The comment gives the conversions a format slot
// must hold ('s' a text, 'd' a number); slots without are plain texts.
enum ExtraText : int {
    TEXT_STATUS_GAME_OVER,       // the game is over, this player may go on
    TEXT_STATUS_GAME_OVER_WAIT,  // the game is over, waiting for the opponent
    TEXT_FIGHT_ATTACK,           // sdsd: attacker, strength, defender, strength
    TEXT_FIGHT_CARD,             // sd: card, value
    TEXT_FIGHT_NO_CARD,          // in place of a card when a side played none
    TEXT_FIGHT_CARDS,            // ss: the attacker's card, the defender's card
    TEXT_FIGHT_RULE,             // s: the name of the deciding rule
    TEXT_FIGHT_FALLS,            // s: the fighter who fell
    TEXT_FIGHT_BOTH_FALL,        // ss: the attacker, the defender
    TEXT_FIGHT_STEPS_ASIDE,      // s: the fighter who stepped aside
    TEXT_FIGHT_RETREATS,         // s: the fighter who pulled back
    TEXT_RULE_FIRST,             // FIGHT_RULE_COUNT rule names, FightRule order
    TEXT_RULE_LAST = TEXT_RULE_FIRST + FIGHT_RULE_COUNT - 1,
    TEXT_SIDE_0,                 // side 0 as the game-end line names it
    TEXT_SIDE_1,
    TEXT_GAME_OVER,              // ssss: winning side, how, this player's result, score
    TEXT_END_KEY_TAKEN,          // s: the key piece
    TEXT_END_KEY_HOME,           // ss: the key piece, the region it reached
    TEXT_END_HOME_HELD,          // s: the region held
    TEXT_END_NO_PIECES,          // s: the side left without pieces
    TEXT_END_YOU_CONCEDED,
    TEXT_END_OPPONENT_CONCEDED,
    TEXT_END_YOU_WON,
    TEXT_END_YOU_LOST,
    TEXT_CONCEDE_AFTER_RESULT,   // a concession refused until the peer goes on too
    TEXT_DIVERGENCE,             // s: the two games differ; the report's file
    TEXT_LINK_LOST,              // ss: the opponent's name, twice
    TEXT_LINK_BACK,              // s: the opponent's name
    TEXT_UNDO_DECLINED,          // the opponent played on instead of allowing the undo
    TEXT_STATUS_UNDO_WAIT,       // held by an own undo request until the opponent answers
    TEXT_RECORD_TAKEN,           // the client took the server's game after a difference
    EXTRA_TEXTS
};

struct ExtraTextInfo {
    const char* name;         // for messages and tests
    const char* wording;      // the built-in wording
    const char* conversions;  // what a format must hold; nullptr for a plain text
};

// The slot's name, built-in wording and conversions; nullptr outside the
// slots.
const ExtraTextInfo* extra_text_info(int slot);

// The name slot of a rule, -1 for FIGHT_RULE_NONE or an unknown rule.
int rule_name_slot(int rule);

// Sets every extra text to its built-in wording.
void set_default_extra_texts(char texts[EXTRA_TEXTS][EXTRA_TEXT_SIZE]);
