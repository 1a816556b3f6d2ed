// The computer player's view: it holds what its player can see and
// nothing of what the instance keeps hidden (the identities of face-down
// enemy pieces, the opponent's face-down card), and it remembers what was
// once shown.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/random.h"
#include "bot/bot_view.h"
#include "tests/support/positions.h"

namespace {

// Every field of a view, in a fixed order, so two views can be compared.
std::vector<int> view_fields(const BotView& v) {
    std::vector<int> f = {v.game_number, v.local_side, v.remote_side, v.phase, v.current_side, v.after_ack};
    for (const ViewPiece& p : v.pieces) f.insert(f.end(), {p.side, p.place, p.identity});
    for (const ViewRegion& r : v.regions) {
        f.insert(f.end(), {r.count, r.capacity, r.owner});
        f.insert(f.end(), r.occupants, r.occupants + MAX_OCCUPANTS);
        f.insert(f.end(), {r.beside[0], r.beside[1], r.up[0], r.up[1], r.up[2], r.down[0], r.down[1]});
    }
    for (const ViewCard& c : v.cards) f.insert(f.end(), {c.side, c.value, c.spent});
    for (int i = 0; i < PIECE_COUNT; ++i) f.insert(f.end(), {v.strength[i], v.fallen[i]});
    f.insert(f.end(), {v.attacker, v.defender, v.fighter[0], v.fighter[1], v.battle_region, v.own_card,
                       v.enemy_card_chosen, v.enemy_card, v.kept_card[0], v.kept_card[1], v.card_returned,
                       v.substituted, v.first_fight, v.retreat_allowed[0], v.retreat_allowed[1],
                       v.side_done[0], v.side_done[1], v.region_card_pending, v.intercept_piece,
                       v.tokens[0], v.tokens[1], v.undo_offered});
    return f;
}

void face_down(GameState& g, int piece) { set_seen_by_opponent(g, piece, false); }
void face_up(GameState& g, int piece) { set_seen_by_opponent(g, piece, true); }

// Side 0 plays here. Side 1's pieces stand face down on the board: 9 and
// 12 together in region 4, 15 alone in region 8, 17 in region 2; every
// other piece of side 1 still in the game at home.
class BotViewTest : public BoardPosition {
protected:
    BotViewTest() {
        for (int i = 0; i < PIECE_COUNT; ++i) {
            g.pieces[i].value = 1 + i % 7;
            s.roster[i].target.brightness = 1;
        }
        put_pieces(g, 13, {3});
        put_pieces(g, 11, {5, 6});
        put_pieces(g, 4, {9, 12});
        put_pieces(g, 8, {15});
        put_pieces(g, 2, {17});
        put_pieces(g, 0, {10, 11, 13, 14});
        for (int i = SIDE_PIECES; i < PIECE_COUNT; ++i) face_down(g, i);
        random_seed(own, 77);
        observe_game(memory, inst, own);
    }
    RandomState own{1};
    BotMemory memory{};
};

TEST_F(BotViewTest, FaceDownEnemiesCarryNoIdentity) {
    const BotView v = build_bot_view(inst, memory);
    int enemies_seen = 0;
    for (const ViewPiece& p : v.pieces) {
        if (p.side != 1 || p.place < 0) continue;
        ++enemies_seen;
        EXPECT_EQ(-1, p.identity) << "a face-down enemy in region " << p.place;
    }
    EXPECT_EQ(8, enemies_seen);
    EXPECT_EQ(3, v.pieces[3].identity);  // own pieces are known
    EXPECT_EQ(13, v.pieces[3].place);
}

// The hidden identities may stand anywhere: exchanging two face-down enemy
// pieces changes nothing the view shows, once the view ids are relabelled
// the way the player's shuffle would have drawn them.
TEST_F(BotViewTest, SameViewWhereverTheHiddenPiecesStand) {
    const std::pair<int, int> exchanges[] = {{9, 12}, {9, 15}, {9, 17}, {15, 10}};
    for (const auto& [a, b] : exchanges) {
        SCOPED_TRACE(testing::Message() << "pieces " << a << " and " << b);
        Instance other;
        other.local_side = inst.local_side;
        other.remote_side = inst.remote_side;
        other.game = g;
        GameState& h = other.game;
        std::swap(h.pieces[a].place, h.pieces[b].place);
        for (Region& r : h.regions) {
            for (int k = 0; k < r.count; ++k) {
                if (r.occupants[k] == a) r.occupants[k] = b;
                else if (r.occupants[k] == b) r.occupants[k] = a;
            }
        }
        BotMemory relabelled = memory;
        std::swap(relabelled.view_of[a], relabelled.view_of[b]);
        relabelled.piece_of[relabelled.view_of[a]] = a;
        relabelled.piece_of[relabelled.view_of[b]] = b;
        EXPECT_EQ(view_fields(build_bot_view(inst, memory)), view_fields(build_bot_view(other, relabelled)));
    }
}

TEST_F(BotViewTest, EnemyIdsAreShuffledWithinTheEnemySide) {
    int kept_index = 0;
    for (int piece = SIDE_PIECES; piece < PIECE_COUNT; ++piece) {
        const int id = memory.view_of[piece];
        EXPECT_GE(id, SIDE_PIECES);
        EXPECT_EQ(piece, memory.piece_of[id]);
        kept_index += id == piece;
    }
    EXPECT_LT(kept_index, 9) << "the enemy's view ids are its indices";
    for (int piece = 0; piece < SIDE_PIECES; ++piece) EXPECT_EQ(piece, memory.view_of[piece]);
}

TEST_F(BotViewTest, WhatWasShownIsRemembered) {
    // Piece 15 turns face up in a fight, then face down again at the end of
    // the turn; the roster dims piece 12 when it falls.
    face_up(g, 15);
    observe_game(memory, inst, own);
    face_down(g, 15);
    observe_game(memory, inst, own);
    const BotView v = build_bot_view(inst, memory);
    EXPECT_EQ(15, v.pieces[memory.view_of[15]].identity);
    EXPECT_EQ(8, v.pieces[memory.view_of[15]].place);
    EXPECT_EQ(-1, v.pieces[memory.view_of[9]].identity);

    s.roster[12].target.brightness = 0;
    EXPECT_TRUE(build_bot_view(inst, memory).fallen[12]);
    EXPECT_FALSE(build_bot_view(inst, memory).fallen[9]);
}

TEST_F(BotViewTest, ANewGameForgetsTheLastOne) {
    face_up(g, 15);
    observe_game(memory, inst, own);
    g.phase = PHASE_FIRST_PLAYER;
    observe_game(memory, inst, own);
    g.phase = PHASE_DEPLOYMENT;
    face_down(g, 15);
    observe_game(memory, inst, own);
    EXPECT_EQ(-1, build_bot_view(inst, memory).pieces[memory.view_of[15]].identity);
}

TEST_F(BotViewTest, TheOpponentsCardShowsOnlyFaceUp) {
    g.phase = PHASE_CHOOSE_CARDS;
    g.side_choice[1] = 14;
    s.card_back_shown = 1;  // side 1 chose first: a face-down card is shown
    BotView v = build_bot_view(inst, memory);
    EXPECT_TRUE(v.enemy_card_chosen);
    EXPECT_EQ(-1, v.enemy_card);

    s.card_back_shown = 0;  // shown face up
    v = build_bot_view(inst, memory);
    EXPECT_EQ(14, v.enemy_card);
}

}  // namespace
