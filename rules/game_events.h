// What the rules report as having happened, so that each screen can tell
// its player: how a fight ended and how a game was won. The rule action
// that decides writes one event of plain integers into the instance's
// list; the shell reads and empties it after each action (the log lines
// of text/event_log.h). Nothing here decides the game, and nothing is
// sent: each instance reports from its own run of the same actions.
//
// Shared core, no window.
#pragma once

#include "data/extra_texts.h"

// How a fight ended for its two fighters.
enum FightEnd : int {
    FIGHT_ATTACKER_FALLS,
    FIGHT_DEFENDER_FALLS,
    FIGHT_BOTH_FALL,
    FIGHT_ATTACKER_STEPS_ASIDE,
    FIGHT_DEFENDER_STEPS_ASIDE,
    FIGHT_ATTACKER_RETREATS,
    FIGHT_DEFENDER_RETREATS,
};

// How a game was won.
enum GameEndHow : int {
    END_KEY_PIECE_TAKEN,  // the key piece fell
    END_KEY_PIECE_HOME,   // the key piece reached the winner's goal
    END_HOME_HELD,        // the winner holds the other side's home region
    END_NO_PIECES_LEFT,   // the loser has no piece on the board
    END_CONCEDED,
};

enum GameEventKind : int {
    EVENT_FIGHT,
    EVENT_GAME_OVER,
};

// One fighter as the fight counted it.
struct FightSide {
    int piece;
    int strength;    // the piece's value, a bodyguard's bonus included
    int card;        // the fight card it played, -1 for none
    int card_value;  // what that card added (0 when its strength was taken away)
};

struct FightEvent {
    FightSide attacker;
    FightSide defender;
    int rule;  // FightRule: the special rule that decided, FIGHT_RULE_NONE when none did
    int end;   // FightEnd
};

struct GameOverEvent {
    int winner;       // side 0 or 1
    int how;          // GameEndHow
    int region;       // the region held or reached, -1 when none is named
    int conceded_by;  // the side that conceded, -1 when nobody did
};

struct GameEvent {
    int kind;  // GameEventKind
    FightEvent fight;
    GameOverEvent game_over;
};

// Events not yet told; more than this between two readings are dropped
// (rule actions run without a shell, as in tests, never read them).
constexpr int MAX_PENDING_EVENTS = 8;

struct GameEvents {
    GameEvent items[MAX_PENDING_EVENTS];
    int count = 0;
    // Points where both games must agree once both have handled the same
    // lines: a new game set up (after the first-player choice) and every
    // turn begun. Counted, never reset; the session check compares the
    // records there (net/session_check.h).
    int sync_points = 0;
};

// Appends to the active instance's list.
void report_fight(const FightEvent& fight);
void report_game_over(const GameOverEvent& game_over);
void report_sync_point();
