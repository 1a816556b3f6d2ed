/*
 * Builds one-line texts for a fight and for the end of a game from data-file formats in
 * texts.extra_texts. Each clause goes through format_checked with the slot's built-in wording as
 * fallback. compose_fight_line joins the attack, optional cards, optional rule and outcome clauses
 * with blanks through append, cut to size. compose_game_end_line first builds the "how" clause,
 * then fills the game-over format with the winner, how, result and score.
 */
#include "text/event_lines.h"

#include <cstring>

#include "text/checked_format.h"

namespace {

// A fight rule added without its own name slot makes this fail to compile.
static_assert(TEXT_RULE_LAST - TEXT_RULE_FIRST + 1 == FIGHT_RULE_COUNT, "one name per rule");

const char* wording(const GameTexts& texts, int slot) { return texts.extra_texts[slot]; }
const char* built_in(int slot) { return extra_text_info(slot)->wording; }

// One clause: the slot's format filled with args (its built-in wording when
// the file's does not fit them).
template <typename... Args>
void clause(char (&out)[EVENT_LINE_SIZE], const GameTexts& texts, int slot, Args... args) {
    // When neither format fits the arguments, out is left empty and append later drops it.
    format_checked(out, sizeof out, wording(texts, slot), built_in(slot), args...);
}

// A plain text as it stands (it is no format: a '%' in it is shown).
void copy_plain(char (&out)[EVENT_LINE_SIZE], const char* text) {
    // strncpy leaves no terminator when text fills the buffer, hence the next line.
    std::strncpy(out, text, sizeof out - 1);
    out[sizeof out - 1] = '\0';
}

// Appends text after a blank (none before the first clause); cut to size,
// never overrun.
void append(char* out, std::size_t size, const char* text) {
    if (!text[0]) return;
    std::size_t used = std::strlen(out);
    // A blank goes in only after earlier text and only while there is room for it and the
    // terminator. With size 10 and 9 used, no blank is added and room becomes 0.
    if (used > 0 && used + 1 < size) {
        out[used++] = ' ';
        out[used] = '\0';
    }
    // Example: size 8 with out "abc" gives used 4 after the blank and room 3, so "hello" is cut to
    // "hel", giving "abc hel".
    const std::size_t room = size - 1 - used;
    std::size_t n = std::strlen(text);
    if (n > room) n = room;
    std::memcpy(out + used, text, n);
    out[used + n] = '\0';
}

void fight_card(char (&out)[EVENT_LINE_SIZE], const GameTexts& texts, const FightFighter& f) {
    // Expects a string then an int. The no-card wording is copied, not formatted.
    if (f.card) clause(out, texts, TEXT_FIGHT_CARD, f.card, f.card_value);
    else copy_plain(out, wording(texts, TEXT_FIGHT_NO_CARD));
}

void fight_outcome(char (&out)[EVENT_LINE_SIZE], const GameTexts& texts, const FightWords& f) {
    const char* attacker = f.attacker.name;
    const char* defender = f.defender.name;
    // The falls, steps-aside and retreats wordings each serve both sides, filled with whichever
    // fighter's name the end names. An unknown end leaves the part empty, so nothing is appended.
    switch (f.end) {
    case FIGHT_ATTACKER_FALLS: clause(out, texts, TEXT_FIGHT_FALLS, attacker); break;
    case FIGHT_DEFENDER_FALLS: clause(out, texts, TEXT_FIGHT_FALLS, defender); break;
    case FIGHT_BOTH_FALL: clause(out, texts, TEXT_FIGHT_BOTH_FALL, attacker, defender); break;
    case FIGHT_ATTACKER_STEPS_ASIDE: clause(out, texts, TEXT_FIGHT_STEPS_ASIDE, attacker); break;
    case FIGHT_DEFENDER_STEPS_ASIDE: clause(out, texts, TEXT_FIGHT_STEPS_ASIDE, defender); break;
    case FIGHT_ATTACKER_RETREATS: clause(out, texts, TEXT_FIGHT_RETREATS, attacker); break;
    case FIGHT_DEFENDER_RETREATS: clause(out, texts, TEXT_FIGHT_RETREATS, defender); break;
    default: out[0] = '\0'; break;
    }
}

}  // namespace

void compose_fight_line(const GameTexts& texts, const FightWords& f, char* out, std::size_t size) {
    if (size == 0) return;
    out[0] = '\0';
    char part[EVENT_LINE_SIZE];
    clause(part, texts, TEXT_FIGHT_ATTACK, f.attacker.name, f.attacker.strength, f.defender.name,
           f.defender.strength);
    append(out, size, part);
    // Only when at least one fighter played a card; the other fighter then gets the no-card
    // wording.
    if (f.attacker.card || f.defender.card) {
        char attacker_card[EVENT_LINE_SIZE], defender_card[EVENT_LINE_SIZE];
        fight_card(attacker_card, texts, f.attacker);
        fight_card(defender_card, texts, f.defender);
        // The casts make Args deduce const char* and not char*, which letter<> would reject at
        // compile time.
        clause(part, texts, TEXT_FIGHT_CARDS, static_cast<const char*>(attacker_card),
               static_cast<const char*>(defender_card));
        append(out, size, part);
    }
    // A negative slot means the rule has no name, and the rule clause is left out.
    const int rule_slot = rule_name_slot(f.rule);
    if (rule_slot >= 0) {
        clause(part, texts, TEXT_FIGHT_RULE, wording(texts, rule_slot));
        append(out, size, part);
    }
    fight_outcome(part, texts, f);
    append(out, size, part);
}

void compose_game_end_line(const GameTexts& texts, const GameEndWords& e, char* out,
                           std::size_t size) {
    if (size == 0) return;
    out[0] = '\0';
    // Winner 0 takes TEXT_SIDE_0, with TEXT_SIDE_1 as loser; winner 1 takes TEXT_SIDE_0+1 and
    // TEXT_SIDE_1-1. Any other value leaves both names empty.
    const bool known_winner = e.winner == 0 || e.winner == 1;
    const char* winner = known_winner ? wording(texts, TEXT_SIDE_0 + e.winner) : "";
    const char* loser = known_winner ? wording(texts, TEXT_SIDE_1 - e.winner) : "";
    char how[EVENT_LINE_SIZE];
    switch (e.how) {
    case END_KEY_PIECE_TAKEN: clause(how, texts, TEXT_END_KEY_TAKEN, e.key_piece); break;
    case END_KEY_PIECE_HOME: clause(how, texts, TEXT_END_KEY_HOME, e.key_piece, e.region); break;
    case END_HOME_HELD: clause(how, texts, TEXT_END_HOME_HELD, e.region); break;
    case END_NO_PIECES_LEFT: clause(how, texts, TEXT_END_NO_PIECES, loser); break;
    case END_CONCEDED:
        copy_plain(how, wording(texts, e.local_conceded ? TEXT_END_YOU_CONCEDED
                                                        : TEXT_END_OPPONENT_CONCEDED));
        break;
    default: how[0] = '\0'; break;
    }
    const char* result = wording(texts, e.local_won ? TEXT_END_YOU_WON : TEXT_END_YOU_LOST);
    // The game-over format must take three strings then an int: winner, how, result and score.
    format_checked(out, size, wording(texts, TEXT_GAME_OVER), built_in(TEXT_GAME_OVER), winner,
                   static_cast<const char*>(how), result, e.score);
}
