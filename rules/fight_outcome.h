// The outcome of a fight, as a pure function of who fights and with what.
// The rules apply it to the game record; the computer player judges the
// fights it may start or face with the very same function, so its
// judgement cannot drift from the rules.
//
// Shared deterministic core: integers and flags only, no game record, no
// scene.
#pragma once

// What decides a fight before any card: the fighters and whether side 0's
// fighter strikes first.
struct FightBeforeCards {
    int fighter[2];     // side 0's and side 1's piece
    bool first_strike;  // side 0's PIECE_FIRST_STRIKE attacks in the first fight of its turn
};

// What decides a fight played out with cards.
struct FightWithCards {
    int fighter[2];     // side 0's and side 1's piece
    int strength[2];    // the pieces' own strengths
    bool substituted;   // side 1's fighter is PIECE_SUBSTITUTE standing in (SUBSTITUTE_BONUS)
    int card[2];        // the fight card each side played, -1 for none
    int card_value[2];  // what each card adds when it counts (values below 0 add nothing)
    bool can_step_aside;  // side 0's fighter has a free region beside it
    bool can_retreat;     // side 1's fighter has a region to retreat to
};

struct FightOutcome {
    bool falls[2];     // side 0's, side 1's fighter leaves the board
    bool steps_aside;  // side 0's fighter steps aside: nobody falls
    bool retreats;     // side 1's fighter retreats: nobody falls
    int total[2];      // the strengths compared (stand-in bonus and cards counted), with cards only
    int added[2];      // what each side's card added to its total, with cards only
    int rule;          // the FightRule that decided, FIGHT_RULE_NONE when none did
};

// The fixed match-ups and the first strike. Nobody falls when the cards
// are to decide.
FightOutcome fight_before_cards(const FightBeforeCards& f);

// The fight played out with the cards chosen (after a card put aside to
// choose again has been chosen again). Both may step aside and retreat at
// once; otherwise the strengths decide, a tie taking both, unless a card
// made both fall.
FightOutcome fight_with_cards(const FightWithCards& f);

// True when a side's card, just chosen, is put aside so that the side
// chooses again among its spent fight cards (when it has one, and once per
// fight): CARD_AGAIN_SIDE0 unless side 0's fighter ignores cards,
// CARD_AGAIN_SIDE1 unless side 0 cancels it.
bool card_chosen_again(int side, const int card[2], int fighter0);

// True when some fighter falls, steps aside or retreats.
bool fight_decided(const FightOutcome& o);
