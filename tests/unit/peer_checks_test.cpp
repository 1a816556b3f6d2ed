// Received lines that the peer could not have sent by the rules are
// dropped and change nothing; lines of a conforming peer, delivered in
// order, are never dropped, and after each of them both games keep their
// invariants.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "net/protocol.h"
#include "rules/invariants.h"
#include "rules/lockstep.h"
#include "tests/support/lockstep_fixture.h"
#include "tests/support/positions.h"
#include "tests/support/random_clicks.h"

namespace {

using ConformingPeerUndo = LockstepTest;

// Random inputs for both players, each line delivered in order with the
// real dispatcher and its result looked at; the two games compared once
// both queues are empty.
TEST(ConformingPeer, IsNeverDroppedAndEveryLineKeepsTheInvariants) {
    constexpr int INPUTS = 6000;
    for (uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TwoInstances two;
        two.check_lockstep = false;
        two.start();
        RandomClicks clicks(seed);
        bool phases_seen[12] = {};
        int games_begun = 0;
        for (int n = 0; n < INPUTS; ++n) {
            clicks.play_one(two);
            for (bool delivered = true; delivered;) {
                delivered = false;
                for (Instance* to : {&two.server(), &two.client()}) {
                    std::string line;
                    MessageResult result = MessageResult::Applied;
                    if (!two.deliver_one_with(*to, [&](GameState& g, const std::string& l) {
                            line = l;
                            result = apply_peer_message(g, l.c_str());
                        }))
                        continue;
                    delivered = true;
                    ASSERT_NE(result, MessageResult::Illegal) << "\"" << line << "\" after input " << n;
                    ASSERT_NE(result, MessageResult::Malformed) << "\"" << line << "\"";
                    const std::string broken = instance_invariant_violation(*to);
                    ASSERT_EQ(broken, "") << "after \"" << line << "\", input " << n;
                    if (line[0] == 'G') ++games_begun;
                }
            }
            ASSERT_EQ(two.difference(), "") << "after input " << n;
            const int phase = two.server().game.phase;
            if (phase >= 0 && phase < 12) phases_seen[phase] = true;
        }
        // The play reached games, their fights and their ends.
        EXPECT_GE(games_begun, 2);
        for (int phase : {PHASE_TURN, PHASE_CHOOSE_CARDS, PHASE_RESULT, PHASE_DEPLOYMENT, PHASE_FIRST_PLAYER})
            EXPECT_TRUE(phases_seen[phase]) << "phase " << phase << " never reached";
    }
}

// The client asks for an undo, then the server asks too: the server's
// request wins (the client withdraws its own when it arrives), so the
// client's offer on the server's screen goes with it; accepting it would
// undo on the server alone.
TEST_F(ConformingPeerUndo, ServerRequestWithdrawsTheClientOfferItShows) {
    start_game_by_clicks();  // the client plays side 0 and moves first
    ASSERT_EQ(act(0, 5, Click::region(13)), Lines{"M 5 13 0"});
    Instance& server = on(1);
    Instance& client = on(0);
    ASSERT_EQ(act(0, Click::line("undo")), Lines{"u"});
    ASSERT_EQ(server.scene().buttons[BUTTON_UNDO_ACCEPT].visible, 1);
    ASSERT_EQ(press(1, Click::line("undo")), Lines{"u"});
    EXPECT_EQ(server.scene().buttons[BUTTON_UNDO_ACCEPT].visible, 0);
    EXPECT_EQ(press(1, Click::button(BUTTON_UNDO_ACCEPT)), Lines{});
    two.deliver_all();
    EXPECT_FALSE(client.undo_request_pending);
    ASSERT_EQ(act(0, Click::button(BUTTON_UNDO_ACCEPT)), Lines{"U"});
    EXPECT_EQ(two.difference(), "");
    EXPECT_EQ(client.game.current_side, 1) << "the server's snapshot, from the start of its turn, is restored";
}

// A line from the peer that no rule lets it send here, and the instance
// (by the side it plays) that receives it.
struct IllegalLine {
    const char* line;
    int receiver_side;
    const char* why;
};

class IllegalLines : public LockstepTest {
protected:
    // The line must be dropped without changing the receiver's game or
    // sending anything.
    void expect_dropped(const IllegalLine& c) {
        SCOPED_TRACE(std::string("\"") + c.line + "\" to side " + std::to_string(c.receiver_side) + ": " + c.why);
        Instance& to = on(c.receiver_side);
        const uint64_t before = lockstep_digest(to);
        const int phase = to.game.phase;
        const size_t sent = two.transcript().size();
        ActiveInstance active(to);
        // Dropped as illegal, or earlier as stale where the letter has no
        // place in the phase at all.
        const MessageResult result = apply_peer_message(to.game, c.line);
        EXPECT_TRUE(result == MessageResult::Illegal || result == MessageResult::Ignored) << static_cast<int>(result);
        EXPECT_EQ(lockstep_digest(to), before);
        EXPECT_EQ(to.game.phase, phase);
        EXPECT_EQ(two.transcript().size(), sent);
    }
};

// Side 0 to move after both deployed by clicks: pieces 0-4 in regions
// 10-14, 5-8 in 15; side 1's 9-12 in region 0, 13-17 in regions 1-5.
TEST_F(IllegalLines, InPlay) {
    start_game_by_clicks();
    ASSERT_EQ(game(0).phase, PHASE_TURN);
    ASSERT_EQ(game(0).current_side, 0);
    const IllegalLine cases[] = {
        {"M 12 5 0", 1, "a piece of the receiver's own side"},
        {"M 0 5 0", 1, "piece 0 in region 10 cannot reach region 5"},
        {"M 13 3 0", 0, "side 1 moves while it is side 0's turn"},
        {"W 0 11 0", 1, "a deployment in play"},
        {"R 3", 1, "a ready button in play"},
        {"P 1", 1, "a first-player token in play"},
        {"G 1 5", 0, "a new game while one is played"},
        {"G 1 5", 1, "a new game sent to the server"},
        {"S 20", 1, "a special card of the other side"},
        {"S 3", 1, "a fight card played as a special card"},
        {"C 3", 1, "a fight card outside a fight"},
        {"A 0 13", 1, "a target outside the choice of a target"},
        {"E 0 6 0", 1, "a card-granted move outside a fight"},
        {"H", 0, "a substitution outside the defender's option"},
        {"K", 1, "an interception with no jump"},
        {"k", 1, "an interception declined with no jump"},
        {"s 1", 1, "a scouted region without the scout card"},
        {"X 0", 1, "reordering the receiver's own stack"},
    };
    for (const IllegalLine& c : cases) expect_dropped(c);
}

TEST_F(IllegalLines, InTheDeployment) {
    two.start();
    two.choose_tokens(BUTTON_TOKEN_SECOND, BUTTON_TOKEN_FIRST);
    ASSERT_EQ(game(0).phase, PHASE_DEPLOYMENT);
    ASSERT_EQ(act(0, 0, Click::region(10)), Lines{"W 0 10 0"});
    const IllegalLine cases[] = {
        {"W 1 3 0", 1, "into the other side's zone"},
        {"W 12 13 0", 1, "a piece of the receiver's side"},
        {"R 3", 1, "ready with eight pieces still to place"},
        {"R 4", 1, "the other side's ready button"},
        {"V", 1, "a concession before the game begins"},
        {"M 0 6 0", 1, "a move before the game begins"},
    };
    for (const IllegalLine& c : cases) expect_dropped(c);
}

TEST_F(IllegalLines, InAFight) {
    // Side 0's piece 2 attacks side 1's piece 13 alone in region 8.
    position([](GameState& g) {
        put_pieces(g, 12, {2});
        put_pieces(g, 8, {13});
        put_pieces(g, 15, {5});
        put_pieces(g, 0, {9});
    });
    ASSERT_EQ(act(0, 2, Click::region(8)), Lines{"M 2 8 0"});
    ASSERT_EQ(game(0).phase, PHASE_CHOOSE_CARDS);
    ASSERT_EQ(act(0, Click::card(3)), Lines{"C 3"});
    const IllegalLine cases[] = {
        {"C 4", 1, "side 0 has chosen its card already"},
        {"C 14", 1, "a card of the receiver's side"},
        {"C 20", 0, "a special card in a fight"},
        {"C -1", 1, "piece 2 cannot fight without cards"},
        {"M 5 13 0", 1, "a move in the middle of a fight"},
    };
    for (const IllegalLine& c : cases) expect_dropped(c);
}

}  // namespace
