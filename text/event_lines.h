// The log lines that say what just happened: one line per fight and one
// at the end of a game, composed from plain inputs with the wording of
// the data file (each format checked, its built-in wording standing in for
// one that does not fit its arguments).
//
// Shared core, no window: the callers gather names and numbers from the
// game record; nothing here reads it.
#pragma once

#include <cstddef>

#include "data/game_data.h"
#include "rules/game_events.h"

// Room for either line with the longest names the data file can hold
// (the log continues a long system line on further lines).
constexpr int EVENT_LINE_SIZE = 1024;

struct FightFighter {
    const char* name;
    int strength;      // as it counted in the fight (a bodyguard's +3 included)
    const char* card;  // the fight card it played, nullptr for none
    int card_value;    // that card's strength as it counted
};

struct FightWords {
    FightFighter attacker;
    FightFighter defender;
    int rule;  // FightRule: the special rule that decided, FIGHT_RULE_NONE when none did
    FightEnd end;
};

// "<attack>[ <cards>][ <rule>] <outcome>": the cards clause only when a
// card was played, the rule clause only for a known rule.
void compose_fight_line(const GameTexts& texts, const FightWords& fight, char* out, std::size_t size);

struct GameEndWords {
    int winner;                // side 0 or 1
    GameEndHow how;
    const char* key_piece;     // the key piece's name (key piece taken or home)
    const char* region;        // the region held or reached
    bool local_won;            // this player won
    bool local_conceded;       // with END_CONCEDED: this player conceded
    const char* score;         // the running score line
};

void compose_game_end_line(const GameTexts& texts, const GameEndWords& end, char* out,
                           std::size_t size);
