// The clicks the computer player can make: in each phase, every pick the
// click handler acts on for the player's side (it sends a line), with the
// clicks that make it.
//
// Shared core. Moves and deployments come from the rules' own predicates,
// which the handler applies as they stand; every other pick is tried on a
// scratch copy of the instance (hooks off) and kept only when the handler
// acts on it. A chosen pick is tried again before it is made, and it is
// always made through handle_click, as a person's click is.
#pragma once

#include <vector>

#include "bot/bot_view.h"

struct Instance;

enum PickKind : int {
    PICK_TOKEN,        // first-player token (token)
    PICK_DEPLOY,       // piece into region during deployment
    PICK_SWAP,         // two own pieces on the board exchange places (piece, other)
    PICK_READY,        // own ready button
    PICK_MOVE,         // the move of a turn (piece, region)
    PICK_SPECIAL,      // play an own special card (card)
    PICK_TARGET,       // the enemy to fight in a crowded region (other: enemy view id)
    PICK_CARD,         // a fight card (card)
    PICK_NO_CARDS,     // side 0's piece 0 fights without cards
    PICK_GO_ON,        // side 1 leaves its options for the choice of cards
    PICK_SUBSTITUTE,   // piece 10 defends with or for piece 9
    PICK_STEP,         // a fighter steps aside or retreats (piece, region)
    PICK_INTERCEPT,    // piece 1 strikes the piece that jumped past it
    PICK_DECLINE,      // side 0 lets the jump pass
    PICK_SCOUT,        // the region looked at with side 0's scouting card (region)
    PICK_RECALL,       // the piece called back with side 0's recall card (piece)
    PICK_ACKNOWLEDGE,  // continue after a shown result
    PICK_ACCEPT_UNDO,  // grant the opponent's undo request
};

// A pick as the policy sees it: own pieces by index, enemy pieces by view id.
struct PickView {
    PickKind kind;
    int piece;   // own piece, -1
    int region;  // -1
    int card;    // -1
    int token;   // -1
    int other;   // second own piece of a swap, or the enemy of a target choice; -1
};

// One click: on a piece, a region (with its half), a card, a button, or
// on nothing.
enum ClickOn : int { CLICK_NOTHING, CLICK_PIECE, CLICK_REGION, CLICK_CARD, CLICK_BUTTON };

struct BotClick {
    ClickOn on;
    int index;
    int half;
};

constexpr int MAX_PICK_CLICKS = 3;

struct Pick {
    PickView view;
    int click_count;
    BotClick clicks[MAX_PICK_CLICKS];
};

// Every pick the handler acts on now for inst's player (enemy pieces named
// through memory's view ids). Empty while the player has to wait. scratch
// is overwritten.
std::vector<Pick> list_picks(const Instance& inst, const BotMemory& memory, Instance& scratch);
// Copies into scratch what decides a click at inst (copy_click_state),
// with every hook off: nothing it does is sent, drawn or ends the program.
void copy_without_hooks(Instance& scratch, const Instance& inst);
// Makes the pick's clicks on a scratch copy of inst (its hooks off, traces
// off); true when they sent a line. inst is left as it was.
bool pick_acts(const Instance& inst, const Pick& pick, Instance& scratch);
// Makes the pick's clicks on inst through handle_click; true when a line
// was sent.
bool perform_pick(Instance& inst, const Pick& pick);
// A short name of the kind, for traces.
const char* pick_kind_name(PickKind kind);
