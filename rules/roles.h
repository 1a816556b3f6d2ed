// The roles of pieces, cards and regions that a rule treats apart, named
// once. Every rule action, peer check and judgement of the computer player
// that singles one out takes its name from here.
//
// Shared deterministic core: the values are indices into the game record
// and the numbers the message lines carry, so they never change.
#pragma once

// Pieces of side 0 (0-8).
constexpr int PIECE_NO_CARDS = 0;        // may fight without cards
constexpr int PIECE_GUARD = 1;           // stops the long jump from the guard region
constexpr int PIECE_GOES_HOME = 2;       // goes home to its own region after a win
constexpr int PIECE_IGNORES_CARDS = 3;   // no card counts for it
constexpr int PIECE_SIDEWAYS_STRIKE = 4; // attacks a side-1 region beside it
constexpr int PIECE_LONE_STRIKE = 5;     // attacks a side-1 region held by one piece, anywhere
constexpr int PIECE_LONG_RUN = 6;        // runs down through free regions to strike
constexpr int PIECE_FIRST_STRIKE = 7;    // strikes first in the first fight of a turn
constexpr int PIECE_UNMATCHED = 8;       // no match-up and no option of side 1 applies

// Pieces of side 1 (9-17).
constexpr int PIECE_KEY = 9;             // side 1's key piece: side 0 wins by taking it
constexpr int PIECE_SUBSTITUTE = 10;     // may take the key piece's place in a fight
constexpr int PIECE_RETREATS = 11;       // may retreat from its own attack
constexpr int PIECE_STRIKES_BOTH = 15;   // both fighters fall at once
constexpr int PIECE_CHOOSES_LAST = 16;   // chooses its card after side 0
constexpr int PIECE_BACK_STRIKE = 17;    // attacks a side-0 region beside it or one step behind it
constexpr int PIECE_RETURNING = PIECE_CHOOSES_LAST;  // the piece CARD_RETURN brings back

// The fixed match-ups, which decide a fight before any card unless side 0's
// fighter is PIECE_UNMATCHED: each side-1 piece strikes its sworn foe.
struct SwornFoes {
    int side1;
    int side0;
};
constexpr SwornFoes SWORN_FOES[] = {{12, 4}, {13, 5}, {14, 7}};

// True when side 1's fighter f1 strikes side 0's fighter f0 before the cards.
constexpr bool sworn_foe_strikes(int f0, int f1) {
    if (f0 == PIECE_UNMATCHED) return false;
    for (const SwornFoes& s : SWORN_FOES)
        if (s.side1 == f1 && s.side0 == f0) return true;
    return false;
}

// True when both fighters fall before the cards.
constexpr bool both_fall_before_cards(int f0, int f1) { return f0 != PIECE_UNMATCHED && f1 == PIECE_STRIKES_BOTH; }

// Cards by index (side 0: 0-10, side 1: 11-21; the first nine of each side
// are fight cards).
constexpr int FIGHT_CARDS = 9;
constexpr int CARD_STEP_ASIDE = 6;       // side 0's fighter steps aside
constexpr int CARD_CANCEL = 7;           // side 0: cancels side 1's cards 16, 17 and 19
constexpr int CARD_AGAIN_SIDE0 = 8;      // side 0: put aside, choose again among spent cards
constexpr int CARD_SCOUT = 9;            // side 0: look at a region of side 1
constexpr int CARD_RECALL = 10;          // side 0: a piece goes back to side 0's home
constexpr int CARD_BOTH_FALL = 16;       // side 1: both fighters fall
constexpr int CARD_RETREAT = 17;         // side 1's fighter retreats
constexpr int CARD_NO_BONUS = 18;        // side 1: side 0's card adds nothing
constexpr int CARD_AGAIN_SIDE1 = 19;     // side 1: put aside, choose again among spent cards
constexpr int CARD_SECOND_MOVE = 20;     // side 1: another move after one without a fight
constexpr int CARD_RETURN = 21;          // side 1: PIECE_CHOOSES_LAST comes back

// The cards each side puts aside to choose again, by side.
constexpr int CARD_AGAIN[2] = {CARD_AGAIN_SIDE0, CARD_AGAIN_SIDE1};

// Regions.
constexpr int SIDE1_HOME = 0;            // side 0 wins holding it with HOME_HOLD pieces
constexpr int SIDE0_HOME = 15;           // side 1's key piece wins by entering it
constexpr int GUARD_REGION = 7;          // where PIECE_GUARD stands to stop the long jump
constexpr int INTERCEPT_FROM = 4;        // the long jump of side 1, from here...
constexpr int INTERCEPT_TO = 11;         // ...to here
constexpr int RETURN_REGION = 11;        // where CARD_RETURN brings its piece back
constexpr int GOES_HOME_REGION = 13;     // where PIECE_GOES_HOME goes after a win
constexpr int RECALL_REGION = SIDE0_HOME; // where CARD_RECALL brings a piece back

// Counts.
constexpr int HOME_HOLD = 4;             // side 0's pieces in side 1's home that win the game
constexpr int SUBSTITUTE_BONUS = 3;      // added to PIECE_SUBSTITUTE's strength when it stands in
