/*
 * Turns the instance's game state into one player's view through a per-game memory. observe_game
 * runs first: it starts a new memory when a game begins or the side changes, then records each
 * enemy piece the record shows this player. build_bot_view then copies the board with every piece
 * index replaced by its view id, and takes every enemy identity only from that memory. The
 * memory's view_of and piece_of stay inverse permutations, with own pieces mapped to themselves.
 */
#include "bot/bot_view.h"

#include <cstdio>

#include "app/instance.h"
#include "scene/scene_state.h"
#include "app/random.h"

namespace {

// Row of each region by region index, read only through view_row, which gives -1 for any region
// outside the table.
constexpr int ROWS[REGION_COUNT] = {0, 1, 1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 5, 5, 6};

bool valid_piece(int p) { return p >= 0 && p < PIECE_COUNT; }
bool valid_region(int r) { return r >= 0 && r < REGION_COUNT; }

int first_of_side(int side) { return side == 0 ? 0 : SIDE_PIECES; }

// Piece index to view id, and -1 for any index outside the pieces, so an unset attacker, fighter
// or intercept field in the record reads -1 in the view.
int view_id(const BotMemory& memory, int piece) { return valid_piece(piece) ? memory.view_of[piece] : -1; }

}  // namespace

int view_row(int region) { return valid_region(region) ? ROWS[region] : -1; }

bool view_is_free(const ViewRegion& r) { return r.count < r.capacity; }

void reset_bot_memory(BotMemory& memory, int local_side, RandomState& own_rng) {
    // Counting up gives each game a new game_number, which the clue tracker and the easy level
    // compare to notice that a new game has begun.
    memory.game_serial += 1;
    memory.local_side = local_side;
    // Start from the identity mapping; only the enemy's range is shuffled below, so own pieces
    // keep their index as view id.
    for (int i = 0; i < PIECE_COUNT; ++i) {
        memory.view_of[i] = i;
        memory.known[i] = -1;
    }
    // Shuffle the enemy's nine ids (Fisher-Yates on the player's own generator).
    const int base = first_of_side(1 - local_side);
    int ids[SIDE_PIECES];
    for (int i = 0; i < SIDE_PIECES; ++i) ids[i] = base + i;
    // Each step swaps slot i with a slot drawn from 0..i; for example, at i = 8 a draw of 20 gives
    // j = 20 % 9 = 2.
    for (int i = SIDE_PIECES - 1; i > 0; --i) {
        const int j = random_next(own_rng) % (i + 1);
        const int t = ids[i];
        ids[i] = ids[j];
        ids[j] = t;
    }
    for (int i = 0; i < SIDE_PIECES; ++i) memory.view_of[base + i] = ids[i];
    // Rebuild the inverse after the shuffle so that piece_of[view_of[i]] == i for every piece.
    for (int i = 0; i < PIECE_COUNT; ++i) memory.piece_of[memory.view_of[i]] = i;
    for (int i = first_of_side(local_side); i < first_of_side(local_side) + SIDE_PIECES; ++i)
        memory.known[i] = i;
}

// What every view shows alike of the board's paths and of the cards.
void copy_region_links(ViewRegion& vr, const Region& reg) {
    vr.beside[0] = reg.beside_a;
    vr.beside[1] = reg.beside_b;
    vr.up[0] = reg.up_a;
    vr.up[1] = reg.up_b;
    vr.up[2] = reg.up_c;
    vr.down[0] = reg.down_a;
    vr.down[1] = reg.down_b;
}

void copy_cards(BotView& v, const GameState& g) {
    for (int c = 0; c < CARD_COUNT; ++c) {
        v.cards[c].side = c < SIDE_CARDS ? 0 : 1;
        v.cards[c].value = g.cards[c].value;
        v.cards[c].spent = g.cards[c].used != 0;
    }
}

void observe_game(BotMemory& memory, const Instance& inst, RandomState& own_rng) {
    const GameState& g = inst.game;
    // A new game is only the step into deployment from another phase, so staying in deployment
    // keeps the memory; last_phase is updated only after this test, and that order matters.
    const bool new_game = g.phase == PHASE_DEPLOYMENT && memory.last_phase != PHASE_DEPLOYMENT;
    if (new_game || memory.game_serial == 0 || memory.local_side != inst.local_side)
        reset_bot_memory(memory, inst.local_side, own_rng);
    memory.last_phase = g.phase;
    for (int piece = 0; piece < PIECE_COUNT; ++piece) {
        if (g.pieces[piece].side == inst.local_side) continue;
        if (g.pieces[piece].place < 0) continue;  // the lineup and the fallen
        // What the record says this player has seen, as its screen shows it.
        if (piece_shown_to(g, piece, inst.local_side)) memory.known[memory.view_of[piece]] = piece;
    }
}

BotView build_bot_view(const Instance& inst, const BotMemory& memory) {
    const GameState& g = inst.game;
    BotView v{};
    v.game_number = memory.game_serial;
    v.local_side = inst.local_side;
    v.remote_side = inst.remote_side;
    v.phase = g.phase;
    v.current_side = g.current_side;
    v.after_ack = g.after_ack;

    for (int piece = 0; piece < PIECE_COUNT; ++piece) {
        const Piece& p = g.pieces[piece];
        // The record's piece index picks the view slot; the identity comes from the memory, never
        // from the record, except for own pieces.
        ViewPiece& vp = v.pieces[view_id(memory, piece)];
        vp.side = p.side;
        vp.place = valid_region(p.place) ? p.place : -1;
        vp.identity = memory.known[view_id(memory, piece)];
        if (p.side == inst.local_side) vp.identity = piece;
        // The printed strength of every kind of piece is common knowledge.
        v.strength[piece] = p.value;
        if (p.side == inst.local_side) {
            // In deployment nothing counts as fallen, since the pieces still off the board are in
            // the lineup.
            v.fallen[piece] = p.place < 0 && g.phase != PHASE_DEPLOYMENT;
        } else {
            // The roster shows the enemy pieces still in the game.
            const GameObject& entry = inst.scene().roster[piece];
            v.fallen[piece] = g.phase != PHASE_DEPLOYMENT && entry.target.brightness == 0.0;
        }
    }

    for (int r = 0; r < REGION_COUNT; ++r) {
        const Region& reg = g.regions[r];
        ViewRegion& vr = v.regions[r];
        // Clamp the count to 0..MAX_OCCUPANTS so the occupant loop and every reader of occupants
        // stay inside the array.
        vr.count = reg.count < 0 ? 0 : (reg.count > MAX_OCCUPANTS ? MAX_OCCUPANTS : reg.count);
        vr.capacity = reg.capacity;
        for (int k = 0; k < MAX_OCCUPANTS; ++k)
            vr.occupants[k] = k < vr.count ? view_id(memory, reg.occupants[k]) : -1;
        vr.owner = vr.count > 0 && valid_piece(reg.occupants[0]) ? piece_side(reg.occupants[0]) : -1;
        copy_region_links(vr, reg);
    }

    copy_cards(v, g);

    // The fight fields are filled only in these phases; in every other phase they read -1,
    // whatever the record still holds.
    const bool fighting = g.phase == PHASE_CHOOSE_TARGET || g.phase == PHASE_CHOOSE_CARDS ||
                          g.phase == PHASE_RESULT || g.phase == PHASE_CARD_MOVE ||
                          g.phase == PHASE_INTERCEPTION || g.phase == PHASE_DEFENDER_OPTION;
    v.attacker = fighting ? view_id(memory, g.attacker) : -1;
    v.defender = fighting ? view_id(memory, g.defender) : -1;
    v.fighter[0] = fighting ? view_id(memory, g.fighter_side0) : -1;
    v.fighter[1] = fighting ? view_id(memory, g.fighter_side1) : -1;
    v.battle_region = fighting && valid_region(g.battle_region) ? g.battle_region : -1;

    const bool cards_phase = g.phase == PHASE_CHOOSE_CARDS || g.phase == PHASE_DEFENDER_OPTION;
    const int own = inst.local_side, enemy = inst.remote_side;
    v.own_card = cards_phase ? g.side_choice[own] : -1;
    v.enemy_card_chosen = cards_phase && g.side_choice[enemy] != -1;
    // A card chosen by the opponent is shown face down (card_back) until
    // the fight resolves, except where the rules show it face up.
    v.enemy_card = v.enemy_card_chosen && !inst.scene().card_back_shown ? g.side_choice[enemy] : -1;
    v.kept_card[0] = g.kept_card[0];
    v.kept_card[1] = g.kept_card[1];
    v.card_returned = g.card_returned != 0;
    v.substituted = g.substituted != 0;
    v.first_fight = g.first_fight != 0;
    v.retreat_allowed[0] = g.retreat_allowed[0] != 0;
    v.retreat_allowed[1] = g.retreat_allowed[1] != 0;
    v.side_done[0] = g.side_done[0] != 0;
    v.side_done[1] = g.side_done[1] != 0;
    v.region_card_pending = g.region_card_pending != 0;
    v.intercept_piece = view_id(memory, g.intercept_piece);

    const bool choosing = g.phase == PHASE_FIRST_PLAYER || g.phase == PHASE_WAITING;
    // The view's slots are by instance: [0] the peer's token, [1] this player's.
    const int own_role = role_of(inst.is_server);
    v.tokens[0] = choosing ? g.tokens[1 - own_role] : -1;
    v.tokens[1] = choosing ? g.tokens[own_role] : -1;
    v.undo_offered = inst.scene().buttons[BUTTON_UNDO_ACCEPT].visible != 0;
    return v;
}

void describe_view_board(const BotView& v, char* out, int size) {
    int used = 0;
    out[0] = '\0';
    // used counts the bytes written so far; stopping once it reaches size keeps every write inside
    // out, with snprintf truncating the last one.
    for (int r = 0; r < REGION_COUNT && used < size; ++r) {
        const ViewRegion& reg = v.regions[r];
        if (reg.count == 0) continue;
        used += std::snprintf(out + used, size - used, "%s%d:[", used ? " " : "", r);
        for (int k = 0; k < reg.count && used < size; ++k) {
            const ViewPiece& p = v.pieces[reg.occupants[k]];
            const char* gap = k ? " " : "";
            // Own pieces print their index, known enemies "?" followed by their identity, and
            // unknown ones a bare "?".
            if (p.side == v.local_side) used += std::snprintf(out + used, size - used, "%s%d", gap, p.identity);
            else if (p.identity >= 0) used += std::snprintf(out + used, size - used, "%s?%d", gap, p.identity);
            else used += std::snprintf(out + used, size - used, "%s?", gap);
        }
        if (used < size) used += std::snprintf(out + used, size - used, "]");
    }
}
