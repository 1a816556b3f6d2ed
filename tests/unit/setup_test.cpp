// Choosing sides, starting a game, deployment and the start of play.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/random.h"
#include "app/trace.h"
#include "net/protocol.h"
#include "rules/board.h"
#include "rules/setup.h"
#include "scene/layout.h"
#include "scene/scene_state.h"
#include "tests/support/positions.h"

namespace {

// ---- first-player choice ------------------------------------------------

struct TokenCase {
    // Tokens chosen by the two players, as passed to choose_first_player.
    int local_token, remote_token;
    // In both deciding rows the local side equals the remote token, e.g. local 0 and remote 1 give
    // local side 1.
    int local_side;  // -1: the players choose again
};

// Only the pairs (0,1) and (1,0) decide. Equal pairs and any pair with a 2 choose again, except
// (2,2), which is tested separately with the server's draw.
const TokenCase TOKEN_CASES[] = {
    {0, 1, 1}, {1, 0, 0}, {0, 0, -1}, {1, 1, -1}, {2, 0, -1}, {2, 1, -1}, {0, 2, -1}, {1, 2, -1},
};

TEST_F(BoardPosition, TokenPairsDecideTheSides) {
    inst.is_server = false;  // a client waits for "G" once the sides are settled
    // Each pair is played in both orders of arrival, since the first chooser must wait and the
    // second settles the outcome.
    for (bool local_first : {true, false}) {
        for (const TokenCase& c : TOKEN_CASES) {
            SCOPED_TRACE(std::to_string(c.local_token) + "/" + std::to_string(c.remote_token) +
                         (local_first ? ", local first" : ", remote first"));
            // play_as(1) makes the local player index 1, which is why local tokens go to index 1
            // and remote ones to index 0. The game objects are reset for every case.
            play_as(1);
            init_game_objects(g);
            begin_first_player_choice(g);
            bool announce = false;
            if (local_first) {
                // The first choice never settles anything. It keeps the choosing phase and locks
                // out the local player once they have chosen.
                EXPECT_FALSE(choose_first_player(g, 1, c.local_token));
                EXPECT_EQ(g.phase, PHASE_FIRST_PLAYER);
                EXPECT_FALSE(local_may_act(g)) << "the local player has chosen";
                announce = choose_first_player(g, 0, c.remote_token);
            } else {
                EXPECT_FALSE(choose_first_player(g, 0, c.remote_token));
                EXPECT_TRUE(local_may_act(g));
                announce = choose_first_player(g, 1, c.local_token);
            }
            // On a client choose_first_player never reports a game to announce, whatever the pair.
            EXPECT_FALSE(announce) << "a client announces no game";
            // On a retry both choices are cleared to -1, the local player may choose again, and
            // all three token buttons are lowered to z 0.
            if (c.local_side < 0) {
                EXPECT_EQ(g.phase, PHASE_FIRST_PLAYER);
                EXPECT_EQ(g.side_choice[0], -1);
                EXPECT_EQ(g.side_choice[1], -1);
                EXPECT_TRUE(local_may_act(g));
                for (int t = 0; t < 3; ++t) EXPECT_EQ(s.buttons[t].target.z, 0) << "token lowered";
            } else {
                // A decided pair leaves the client waiting for "G", with the sides already set
                // opposite each other.
                EXPECT_EQ(g.phase, PHASE_WAITING);
                EXPECT_EQ(inst.local_side, c.local_side);
                EXPECT_EQ(inst.remote_side, 1 - c.local_side);
            }
        }
    }
    EXPECT_EQ(sent, "") << "no rule action sends a line";
}

// Tokens (2, 2): the server's draw decides, and the client takes the other
// side from "G"; both then draw the same sequence.
TEST(FirstPlayerChoice, ChanceIsDecidedByTheServer) {
    // traces_enabled is saved and silenced here, then restored after the loop.
    const bool traces = traces_enabled;
    traces_enabled = false;
    for (uint32_t server_state : {1u, 2u, 3u, 4u}) {
        Instance server, client;
        server.is_server = true;
        server.local_side = 1;
        server.remote_side = 0;
        std::string line;
        server.send_line = [&](const char* l) {
            line = l;
            return true;
        };
        // The client's own generator starts elsewhere, so a matching side can only come from the
        // "G" line.
        server.own_rng.state = server_state;
        client.own_rng.state = 99;
        {
            ActiveInstance a(server);
            prepare_game_state(server.game);
            init_game_objects(server.game);
            begin_first_player_choice(server.game);
            EXPECT_FALSE(choose_first_player(server.game, 1, 2));
            // The draw is made on a copy, which predicts the server's side (first draw mod 2)
            // without advancing its generator.
            RandomState before = server.own_rng;
            const int expected_side = random_next(before) % 2;
            // The caller announces the game the server has just started.
            ASSERT_TRUE(choose_first_player(server.game, 0, 2));
            EXPECT_EQ(line, "") << "the rule action itself sends nothing";
            send_new_game(server.game);
            EXPECT_EQ(server.local_side, expected_side);
            EXPECT_EQ(server.game.phase, PHASE_DEPLOYMENT);
        }
        int side = -1, seed = -1;
        // The "G" line carries the client's side, i.e. the server's remote side, and the game
        // seed.
        ASSERT_EQ(std::sscanf(line.c_str(), "G %d %d", &side, &seed), 2) << line;
        EXPECT_EQ(side, server.remote_side);
        EXPECT_EQ(seed, server.game.game_seed);
        {
            ActiveInstance a(client);
            init_game_objects(client.game);
            begin_first_player_choice(client.game);
            EXPECT_FALSE(choose_first_player(client.game, 1, 2));
            // Once both tokens are 2 the client does not draw. It waits until receive_new_game
            // hands it the server's side and seed.
            EXPECT_FALSE(choose_first_player(client.game, 0, 2));
            EXPECT_EQ(client.game.phase, PHASE_WAITING);
            receive_new_game(client.game, side, seed);
            EXPECT_EQ(client.game.phase, PHASE_DEPLOYMENT);
        }
        EXPECT_EQ(client.local_side, 1 - server.local_side);
        EXPECT_EQ(client.game.game_seed, server.game.game_seed);
        // Taking the seed from "G" leaves both random states equal, so later draws agree.
        EXPECT_EQ(client.game.random_state, server.game.random_state) << "both draw the same sequence from here";
    }
    traces_enabled = traces;
}

// ---- a new game -------------------------------------------------------------

TEST_F(BoardPosition, StartNewGameLinesUpThePiecesOffTheBoard) {
    for (int side : {0, 1}) {
        play_as(side);
        init_game_objects(g);
        // Pieces left on the board from an earlier game must be cleared by start_new_game.
        put_pieces(g, 3, {1, 2});  // left over from an earlier game
        start_new_game(g);
        EXPECT_EQ(g.phase, PHASE_DEPLOYMENT);
        // Each side starts with 9 pieces to deploy.
        EXPECT_EQ(g.to_deploy[0], 9);
        EXPECT_EQ(g.to_deploy[1], 9);
        EXPECT_EQ(occupancy_problems(g), "");
        for (const Region& r : g.regions) EXPECT_EQ(r.count, 0);
        for (int i = 0; i < PIECE_COUNT; ++i) {
            const Piece& p = g.pieces[i];
            const bool own = piece_side(i) == side;
            EXPECT_EQ(p.place, -1);
            EXPECT_EQ(p.side, piece_side(i));
            // Own pieces are lit and face up (flip 0). The opponent's are dark and turned over
            // (flip 180), and only the opponent's appear in the roster.
            EXPECT_EQ(s.pieces[i].target.brightness, own ? 1 : 0) << "the opponent's lineup is unseen";
            EXPECT_EQ(s.pieces[i].target.flip, own ? 0 : 180);
            EXPECT_EQ(s.roster[i].visible, own ? 0 : 1) << "the roster shows the opponent's pieces";
        }
        for (const ButtonLook& b : s.buttons) EXPECT_FALSE(b.visible);
        for (const CardLook& c : s.cards) EXPECT_FALSE(c.visible);
        // The own lineup is the grid, the opponent's one heap.
        EXPECT_NE(s.pieces[9 * side].target.x, s.pieces[9 * side + 4].target.x);
        EXPECT_EQ(s.pieces[9 * (1 - side)].target.x, s.pieces[9 * (1 - side) + 4].target.x);
    }
}

TEST_F(BoardPosition, CardsAreDealtInOneAfterTheOther) {
    deal_cards(s);
    // j = k % 11 is a card's index within its side. For k = 19, j = 8 and the card arrives at 0.05
    // × 8 + 0.2 = 0.6.
    for (int k : {0, 1, 10, 11, 19}) {
        const CardLook& c = s.cards[k];
        const int j = k % 11;
        // The first card of each side (k 0 and 11) has one key, the others two, and the last key
        // always starts at scale 0.
        EXPECT_EQ(c.key_count, j == 0 ? 1 : 2) << k;
        EXPECT_DOUBLE_EQ(c.target.time, 0.05 * j + 0.2) << k;
        EXPECT_EQ(c.keys[c.key_count - 1].scale, 0) << "grows from nothing";
        EXPECT_EQ(c.target.scale, 1);
    }
    EXPECT_FALSE(s.card_back.visible);
}

// ---- deployment ---------------------------------------------------------

class Deployment : public BoardPosition {
protected:
    Deployment() {
        // Every Deployment test starts from a fresh game in the deployment phase.
        init_game_objects(g);
        start_new_game(g);
    }
};

TEST_F(Deployment, ToDeployCountsOnlyPiecesFromTheLineup) {
    // deploy_piece takes piece, region and position. Only a move out of the lineup lowers
    // to_deploy, and only for that piece's side.
    deploy_piece(g, 0, 10, 0);
    EXPECT_EQ(g.to_deploy[0], 8);
    deploy_piece(g, 0, 11, 0);
    EXPECT_EQ(g.to_deploy[0], 8) << "moved within the zone";
    EXPECT_EQ(g.regions[10].count, 0);
    EXPECT_EQ(g.pieces[0].place, 11);
    deploy_piece(g, 1, 11, 0);
    // Piece 1 placed at position 0 of region 11 stands first there.
    EXPECT_EQ(g.regions[11].occupants[0], 1);
    EXPECT_EQ(g.to_deploy[0], 7);
    EXPECT_EQ(g.to_deploy[1], 9);
}

TEST_F(Deployment, AutomaticCompletionOnlyWithAtMostTwoHome) {
    // Three at home and one left: nothing happens by itself.
    for (int p = 0; p < 3; ++p) deploy_piece(g, p, 15, 0);
    for (int p = 3; p < 8; ++p) deploy_piece(g, p, 7 + p, 0);
    EXPECT_EQ(g.pieces[8].place, -1);
    EXPECT_EQ(g.to_deploy[0], 1);

    // Two at home and two left: both go home.
    start_new_game(g);
    // Side 1's home is region 0 and its small regions are 1 to 5. With two at home and the small
    // regions full, pieces 16 and 17 go home by themselves, giving home 4 and none left to deploy.
    for (int p = 9; p < 11; ++p) deploy_piece(g, p, 0, 0);
    for (int p = 11; p < 16; ++p) deploy_piece(g, p, p - 10, 0);
    EXPECT_EQ(g.pieces[16].place, 0);
    EXPECT_EQ(g.pieces[17].place, 0);
    EXPECT_EQ(g.regions[0].count, 4);
    EXPECT_EQ(g.to_deploy[1], 0);
    EXPECT_EQ(occupancy_problems(g), "");
}

// Both instances deploy the same pieces; whatever each drew before, the
// pieces that go home by themselves take the same order on both.
TEST(AutomaticCompletion, SameOrderOnTwoInstances) {
    const bool traces = traces_enabled;
    traces_enabled = false;
    for (int side : {0, 1}) {
        for (int seed : {5, 321, 1000}) {
            Instance a, b;
            // b plays the opposite side, so the same pieces are deployed once as own and once as
            // the opponent's.
            b.local_side = 1;  // the other player's view
            b.remote_side = 0;
            int orders[2][MAX_OCCUPANTS];
            Instance* both[2] = {&a, &b};
            for (int n = 0; n < 2; ++n) {
                ActiveInstance active(*both[n]);
                GameState& g = both[n]->game;
                init_game_objects(g);
                start_new_game(g);
                g.game_seed = seed;
                // Instance b makes three extra draws and a none, so their random states differ
                // before the automatic placement.
                for (int extra = 0; extra < 3 * n; ++extra) random_below(g, 7);
                const int first = side * SIDE_PIECES;
                const int zone_first = side == 1 ? 1 : 10;
                const int home = side == 1 ? 0 : 15;
                // Five pieces fill the small regions, and the remaining four must go home by
                // themselves in an order that matches on both instances.
                for (int k = 0; k < 5; ++k) deploy_piece(g, first + k, zone_first + k, 0);
                ASSERT_EQ(g.regions[home].count, 4);
                for (int k = 0; k < 4; ++k) orders[n][k] = g.regions[home].occupants[k];
            }
            for (int k = 0; k < 4; ++k) EXPECT_EQ(orders[0][k], orders[1][k]) << "side " << side << " seed " << seed;
        }
    }
    traces_enabled = traces;
}

TEST_F(Deployment, SwapExchangesListPlacesAndRegions) {
    // Piece 0 ends in region 10; pieces 1 and 2 take positions 0 and 1 of region 15.
    deploy_piece(g, 0, 10, 0);
    deploy_piece(g, 1, 15, 0);
    deploy_piece(g, 2, 15, 1);
    // A swap across regions exchanges both place and position: piece 0 takes position 1 of region
    // 15, and piece 2 takes position 0 of region 10.
    swap_pieces(g, 0, 2);
    EXPECT_EQ(g.pieces[0].place, 15);
    EXPECT_EQ(g.pieces[2].place, 10);
    EXPECT_EQ(g.regions[15].occupants[1], 0) << "each takes the other's position";
    EXPECT_EQ(g.regions[10].occupants[0], 2);
    // Within one region only the positions change, leaving 0 before 1.
    swap_pieces(g, 1, 0);  // within one region
    EXPECT_EQ(g.regions[15].occupants[0], 0);
    EXPECT_EQ(g.regions[15].occupants[1], 1);
    EXPECT_EQ(occupancy_problems(g), "");
}

// The ready button appears only on its owner's instance and only while
// every zone region holds exactly its quota.
TEST_F(Deployment, ReadyButtonRule) {
    // own is a reference, so each check reads the button as last updated.
    const ButtonLook& own = s.buttons[BUTTON_READY_SIDE0];
    for (int p = 0; p < 5; ++p) {
        deploy_piece(g, p, 10 + p, 0);
        update_ready_button(g, 0);
    }
    // Five in the small regions: the other four went home by themselves.
    EXPECT_TRUE(own.visible);
    EXPECT_TRUE(button_dimmed(own));

    // With five pieces at home and region 10 empty, the quota fails and the button hides.
    deploy_piece(g, 0, 15, 0);  // home over-full, region 10 empty
    update_ready_button(g, 0);
    EXPECT_FALSE(own.visible);
    deploy_piece(g, 0, 10, 0);
    update_ready_button(g, 0);
    EXPECT_TRUE(own.visible);

    // The opponent's zone is complete too, but its button stays hidden here.
    for (int p = 9; p < 14; ++p) deploy_piece(g, p, p - 8, 0);
    // Side 1's zone is complete, but its button stays hidden on side 0's instance.
    update_ready_button(g, 1);
    EXPECT_FALSE(s.buttons[BUTTON_READY_SIDE1].visible);
    // A declared ready shows the opponent's button without ending deployment or locking the local
    // player.
    declare_ready(g, BUTTON_READY_SIDE1);  // the opponent's "R 4"
    EXPECT_TRUE(s.buttons[BUTTON_READY_SIDE1].visible);
    EXPECT_EQ(g.phase, PHASE_DEPLOYMENT);
    EXPECT_TRUE(local_may_act(g));
}

TEST_F(Deployment, BothReadyStartsPlayWithSide0) {
    for (int p = 0; p < 5; ++p) deploy_piece(g, p, 10 + p, 0);
    for (int p = 9; p < 14; ++p) deploy_piece(g, p, p - 8, 0);
    // This stale undo point must be cleared when play starts.
    inst.snapshots[1].undo_valid = 1;  // left over from an earlier game
    declare_ready(g, BUTTON_READY_SIDE0);
    EXPECT_FALSE(local_may_act(g)) << "ready: waiting for the opponent";
    // Traces are turned on only while stdout is captured, because the start of play must print
    // this exact line.
    traces_enabled = true;
    testing::internal::CaptureStdout();
    declare_ready(g, BUTTON_READY_SIDE1);
    const std::string out = testing::internal::GetCapturedStdout();
    traces_enabled = false;
    EXPECT_NE(out.find("219 228 578\n"), std::string::npos) << out;
    // Play starts with side 0. Buttons hide and cards show, and only side 0 gets a fresh undo
    // point, with the stale one for side 1 dropped.
    EXPECT_EQ(g.phase, PHASE_TURN);
    EXPECT_EQ(g.current_side, 0);
    for (const ButtonLook& b : s.buttons) EXPECT_FALSE(b.visible);
    for (const CardLook& c : s.cards) EXPECT_TRUE(c.visible);
    EXPECT_TRUE(inst.snapshots[0].undo_valid) << "side 0's first undo point";
    EXPECT_FALSE(inst.snapshots[1].undo_valid);
    EXPECT_EQ(inst.snapshots[0].current_side, 0);
}

}  // namespace
