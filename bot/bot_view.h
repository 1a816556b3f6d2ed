// What the computer player's player can see of the game, and what it
// remembers of it.
//
// The policy decides from a BotView alone and never receives a GameState.
// A view is built from the instance's own picture of the game: its own
// pieces, enemy pieces while they are shown face up, the roster of fallen
// enemies, the cards on the table. Every instance also holds the enemy's
// hidden identities in its state; the builder never copies one of them
// into the view.
//
// Pieces in a view go by a view id. Own pieces keep their index. Enemy
// pieces are shuffled within the enemy's index range by a permutation the
// player draws from its own generator for each game, so an enemy's view id
// tells nothing about what it is; like a person watching the board, the
// policy can follow a face-down piece as it moves, but learns what it is
// only when it has been seen.
#pragma once

#include <cstdint>

#include "rules/game_state.h"

struct Instance;
struct RandomState;

struct ViewPiece {
    int side;      // owner
    int place;     // region, -1 off the board
    int identity;  // own pieces: the index; enemies: the piece once seen, else -1
};

struct ViewRegion {
    int count;
    int capacity;
    int owner;                        // side of the first occupant, -1 empty
    int occupants[MAX_OCCUPANTS];     // view ids, first count valid
    // The board graph (public, fixed).
    int beside[2];
    int up[3];
    int down[2];
};

struct ViewCard {
    int side;
    int value;   // bonus printed on the card
    bool spent;  // used and struck through
};

struct BotView {
    int game_number;                   // games begun since the player started
    int local_side;
    int remote_side;
    int phase;
    int current_side;
    int after_ack;

    ViewPiece pieces[PIECE_COUNT];     // by view id
    ViewRegion regions[REGION_COUNT];
    ViewCard cards[CARD_COUNT];
    int strength[PIECE_COUNT];         // by identity: the printed strength
    bool fallen[PIECE_COUNT];          // by identity: known to be out of the game

    // The fight under way (view ids, -1 none).
    int attacker;
    int defender;
    int fighter[2];                    // each side's fighter
    int battle_region;
    int own_card;                      // card chosen here, -1 none
    bool enemy_card_chosen;            // the opponent has chosen a card
    int enemy_card;                    // the opponent's card once shown face up, else -1
    int kept_card[2];                  // cards put aside to choose again
    bool card_returned;                // choose again among spent cards
    bool substituted;
    bool first_fight;
    bool retreat_allowed[2];
    bool side_done[2];
    bool region_card_pending;          // side 1's second move is pending
    int intercept_piece;               // view id of the piece that jumped past the guard

    int tokens[2];                     // first-player choice: [0] the peer's token, [1] ours
    bool undo_offered;                 // the accept button is shown
};

// What the player has learnt in the current game.
struct BotMemory {
    int game_serial;                   // games started (a new game draws a new permutation)
    int local_side;                    // the side the permutation was drawn for
    int view_of[PIECE_COUNT];          // piece index -> view id
    int piece_of[PIECE_COUNT];         // view id -> piece index (the inverse)
    int known[PIECE_COUNT];            // by view id: identity once seen, else -1
    int last_phase;                    // phase at the last observation
};

// A fresh game: a new shuffle of the enemy's view ids, nothing known.
void reset_bot_memory(BotMemory& memory, int local_side, RandomState& own_rng);
// The board's paths of one region and every card, as every view shows them.
void copy_region_links(ViewRegion& vr, const Region& reg);
void copy_cards(BotView& v, const GameState& g);

// Records every enemy piece shown face up now; also starts a new memory
// when a new game has begun or the sides changed.
void observe_game(BotMemory& memory, const Instance& inst, RandomState& own_rng);
// The view of the instance's player, through its memory.
BotView build_bot_view(const Instance& inst, const BotMemory& memory);

// The board as the view shows it, one line: each occupied region with its
// pieces, own ones by index, enemies by what is known of them ("?" when
// unknown), e.g. "4:[9 10] 11:[?3 ?]". out holds at least 400 bytes.
void describe_view_board(const BotView& view, char* out, int size);

// Board helpers on the view (the same tests the rules make on regions).
int view_row(int region);
bool view_is_free(const ViewRegion& r);
