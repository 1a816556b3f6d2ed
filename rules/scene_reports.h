// What the rule actions tell the scene has happened.
//
// Shared deterministic core. A rule action changes the game record and
// reports, at the point where it happened, what a screen may want to show
// (a piece moved, taken, shown; a card played; a fight taken up; a turn
// handed over). It calls no scene, window or network code: the report goes
// to the active instance's scene hook, which the layer around the rules
// installs (scene/show_reports.h) and which reads the record as it stands
// at that moment. An instance without the hook (a computer player's
// scratch copy) runs the same rules and shows nothing.
#pragma once

#include <cstdint>

enum class SceneReportKind : int32_t {
    // The board and pieces
    BOARD_SET_UP,            // the regions stand where the board has them
    PIECES_RESET,            // every piece back to its look at a game's start
    REGION_CHANGED,          // a: region whose stack changed (fanned out anew)
    STACK_GATHERS,           // a: region, b: milliseconds: its stack gathers at its centre
    STACK_REORDERED,         // a: region: its first piece went to the end
    PIECE_MOVED,             // a: piece, b: region it moved into (record already updated)
    PIECE_CONFRONTS,         // a: piece facing its region's enemies where it stands
    PIECE_MOVES_AGAIN,       // a: piece that will move again (card 20)
    PIECE_PLACED,            // a: piece deployed to region b
    PIECE_GOES_HOME_ITSELF,  // a: piece the deployment sends home on its own
    HOME_FILLED,             // a: home region the deployment completed
    PIECES_SWAPPED,          // a, b: pieces that changed places in the deployment
    PIECE_TAKEN,             // a: piece off the board; b: 1 quickly
    FALLEN_RETIRED,          // the pieces off the board disappear, their roster copies fade
    PIECE_RECALLED,          // a: piece (16) back in region b
    REGION_SCOUTED,          // a: region whose stack was looked at
    // Fights
    PIECES_ENGAGED,          // a: attacker, b: defender, face to face
    FIGHT_TAKEN_UP,          // a: attacker, b: its opponent, after the guard let it pass
    INTERCEPTION_BEGINS,     // a: jumper, b: its opponent or -1, c: guard or -1
    GUARD_STANDS_DOWN,       // a: guard
    INTERCEPTED,             // a: jumper (taken) or -1, b: guard
    SUBSTITUTE_SHOWN,        // piece 10 turns face up
    SUBSTITUTE_STEPS_IN,     // a: region where piece 10 took piece 9's place
    KEY_PIECE_SHOWN,         // piece 9 turns face up
    PIECE_TURNED_AWAY,       // a: piece hidden from its opponent's eyes again
    PIECE_LOST_ON_WAY_HOME,  // a: piece stopped at region b's edge
    SIDE0_HIDDEN_AGAIN,      // after a fight that side 1 goes on from
    // Cards
    CARD_CHOSEN,             // a: side, b: card (in the record's side_choice)
    CHOSEN_CARD_TAKEN_BACK,  // a: card, back to its hand unseen (or -1)
    FIGHT_WITHOUT_CARDS,     // a: side 1's card (or -1) goes back
    CARDS_REVEALED,          // both cards of the fight are shown
    CARD_PUT_ASIDE,          // a: card 8 or 19
    CARD_BACK_TO_HAND,       // a: card
    CARD_PLAYED,             // a: special card
    CARD_SPENT,              // a: card
    CARD_RESTORED,           // a: card back in play
    FIGHT_CARDS_CLEARED,     // the stand-in for the opponent's card goes
    FIGHT_CLEARED,           // nothing of a fight is shown any more
    // Set-up
    GAME_OBJECTS_SET_UP,     // the program's first picture
    TOKENS_SHOWN,            // the first-player tokens fade in
    TOKEN_CHOSEN,            // a: token
    TOKENS_RESET,            // no token chosen
    NEW_GAME_SET_UP,         // hands, tokens, roster of a new game
    LINEUP_SET_UP,           // the pieces wait to be placed
    READY_BUTTON,            // a: side, b: 1 when its deployment is complete
    READY_DECLARED,          // a: ready button
    CARDS_DEALT,             // play begins: the hands are dealt
    PLAY_BEGUN,              // after the first turn was handed over
    // Turns
    TURN_HANDED_OVER,        // the pieces of the side that moved turn away
    TURN_BEGUN,              // a new turn: no stack is fanned out
    TURN_CURSOR,             // who may act may have changed
    GAME_ENDED,              // a: winner, b: pieces taken by the end (bit per piece)
    SNAPSHOT_TAKEN,          // a: side whose undo point the record's snapshot is
    SNAPSHOT_COPIED,         // a: side that takes b's undo point as its own
    UNDONE,                  // a: side whose undo point was restored
    // Repair
    RECORD_ADOPTED,          // the peer's record replaced this one: the board is shown anew
};

struct SceneReport {
    SceneReportKind kind;
    int32_t a, b, c;
};

// Reports to the active instance's scene hook, if it has one.
void report_to_scene(SceneReportKind kind, int a = -1, int b = -1, int c = -1);
