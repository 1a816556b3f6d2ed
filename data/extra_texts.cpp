/*
 * Holds the built-in wordings of the extra texts and three lookups on them. extra_text_info and
 * rule_name_slot check their argument's range before indexing. set_default_extra_texts copies
 * every wording into the caller's table.
 */
#include "data/extra_texts.h"

#include <cstring>

namespace {

// Entries follow the ExtraText order, since a slot indexes this table directly; the third field
// lists each printf conversion in order, such as sdsd for %s (%d) attacks %s (%d).
const ExtraTextInfo INFO[EXTRA_TEXTS] = {
    {"status_game_over", "The game is over: read the log, then click to go on to the next game.",
     nullptr},
    {"status_game_over_wait", "The game is over. Waiting for your opponent to go on.", nullptr},
    {"fight_attack", "%s (%d) attacks %s (%d).", "sdsd"},
    {"fight_card", "%s +%d", "sd"},
    {"fight_no_card", "no card", nullptr},
    {"fight_cards", "Cards: %s against %s.", "ss"},
    {"fight_rule", "%s:", "s"},
    {"fight_falls", "%s falls.", "s"},
    {"fight_both_fall", "%s and %s fall.", "ss"},
    {"fight_steps_aside", "%s steps aside.", "s"},
    {"fight_retreats", "%s pulls back.", "s"},
    {"rule_first_strike", "First strike", nullptr},
    {"rule_sworn_foe", "Sworn foe", nullptr},
    {"rule_fireraft", "Fire on the water", nullptr},
    {"rule_reed_blaze", "Reed Blaze burns both", nullptr},
    {"rule_clear_light", "Clear Light undoes the trick", nullptr},
    {"rule_salt", "Blinded by salt", nullptr},
    {"rule_unmoved", "Deaf to cards", nullptr},
    {"rule_strength_alone", "Strength alone", nullptr},
    {"rule_bodyguard", "Bodyguard's +3", nullptr},
    {"rule_sidestep", "Sidestep", nullptr},
    {"rule_ebb", "Pulled back by the ebb", nullptr},
    {"rule_pathseer_slip", "The Pathseer's slip", nullptr},
    {"rule_pull_back", "Slippery retreat", nullptr},
    {"rule_long_leap", "Guard of the Long Leap", nullptr},
    {"side_0", "the Wardens", nullptr},
    {"side_1", "the Tidefolk", nullptr},
    {"game_over", "Game over: %s win, %s. %s %s", "ssss"},
    {"end_key_taken", "%s has fallen", "s"},
    {"end_key_home", "%s reached %s", "ss"},
    {"end_home_held", "four of theirs hold %s", "s"},
    {"end_no_pieces", "%s have no piece left on the board", "s"},
    {"end_you_conceded", "you conceded", nullptr},
    {"end_opponent_conceded", "your opponent conceded", nullptr},
    {"end_you_won", "You won.", nullptr},
    {"end_you_lost", "You lost.", nullptr},
    {"concede_after_result", "Not now: you can concede once your opponent has also clicked to go on.", nullptr},
    {"divergence", "Your game and your opponent's no longer agree. What happened is written to %s.", "s"},
    {"link_lost", "The connection to %s is lost. Waiting for %s to come back (Escape quits).", "ss"},
    {"link_back", "%s is back: the game goes on.", "s"},
    {"undo_declined", "Your opponent played on: the undo was not allowed.", nullptr},
    {"status_undo_wait", "You asked to take back the last move. Waiting for your opponent to allow it or play on.",
     nullptr},
    {"record_taken", "Your game now follows your opponent's again, from here on.", nullptr},
};

}  // namespace

const ExtraTextInfo* extra_text_info(int slot) {
    // Out-of-range slots give nullptr rather than reading past the table.
    if (slot < 0 || slot >= EXTRA_TEXTS) return nullptr;
    return &INFO[slot];
}

int rule_name_slot(int rule) {
    // FIGHT_RULE_NONE and FIGHT_RULE_COUNT both fall outside the range and give -1.
    if (rule < 0 || rule >= FIGHT_RULE_COUNT) return -1;
    // Rule names sit in FightRule order from TEXT_RULE_FIRST: FIGHT_RULE_SALT, which is 5, gives
    // slot 11 + 5 = 16, the rule_salt entry.
    return TEXT_RULE_FIRST + rule;
}

void set_default_extra_texts(char texts[EXTRA_TEXTS][EXTRA_TEXT_SIZE]) {
    for (int slot = 0; slot < EXTRA_TEXTS; ++slot) {
        // strncpy stops at 255 characters and writes no terminator when the wording is that long,
        // so the next line sets one.
        std::strncpy(texts[slot], INFO[slot].wording, EXTRA_TEXT_SIZE - 1);
        texts[slot][EXTRA_TEXT_SIZE - 1] = '\0';
    }
}
