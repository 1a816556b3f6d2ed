// The computer player's picks are the click handler's: every pick it lists
// makes the handler send a line, and every line a click (or a held piece
// and a click on a region) would send is among the listed picks' lines.
// Checked in positions made for the rarer phases and along whole games
// between two players in one process, which stay in lockstep throughout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/click_handler.h"
#include "app/instance.h"
#include "app/trace.h"
#include "bot/bot_picks.h"
#include "bot/bot_player.h"
#include "rules/board.h"
#include "rules/combat.h"
#include "rules/special_cards.h"
#include "rules/turns.h"
#include "tests/support/combat_positions.h"
#include "tests/support/two_instances.h"

namespace {

ClickTarget target_of(const GameState& g, const BotClick& c) {
    switch (c.on) {
    case CLICK_PIECE: return ClickTarget::on_piece(g, c.index);
    case CLICK_REGION: return ClickTarget::on_region(g, c.index, c.half);
    case CLICK_CARD: return ClickTarget::on_card(g, c.index);
    case CLICK_BUTTON: return ClickTarget::on_button(g, c.index);
    default: return ClickTarget::nothing(g);
    }
}

// The lines the clicks send when made on a copy of inst.
std::vector<std::string> lines_of(const Instance& inst, const std::vector<BotClick>& clicks) {
    std::vector<std::string> lines;
    auto copy = std::make_unique<Instance>(inst);
    copy->send_line = [&lines](const char* line) {
        lines.emplace_back(line);
        return true;
    };
    copy->receive_line = nullptr;
    copy->request_redraw = nullptr;
    copy->set_cursor = nullptr;
    copy->exit_program = [](int) {};
    ActiveInstance active(*copy);
    for (const BotClick& c : clicks) handle_click(copy->game, MOUSE_LEFT, target_of(copy->game, c));
    return lines;
}

std::vector<BotClick> clicks_of(const Pick& pick) { return {pick.clicks, pick.clicks + pick.click_count}; }

// Checks the picks listed for inst's player now; returns their kinds.
std::multiset<int> check_picks(const Instance& inst, const BotMemory& memory) {
    std::multiset<int> kinds;
    std::set<std::string> offered;
    auto scratch = std::make_unique<Instance>();
    for (const Pick& pick : list_picks(inst, memory, *scratch)) {
        kinds.insert(pick.view.kind);
        EXPECT_TRUE(pick_acts(inst, pick, *scratch)) << "listed but not acted on: " << pick_kind_name(pick.view.kind);
        const std::vector<std::string> lines = lines_of(inst, clicks_of(pick));
        if (!lines.empty()) offered.insert(lines.front());
    }
    std::vector<std::vector<BotClick>> tries = {{BotClick{CLICK_NOTHING, -1, 0}}};
    for (int i = 0; i < PIECE_COUNT; ++i) tries.push_back({BotClick{CLICK_PIECE, i, 0}});
    for (int i = 0; i < REGION_COUNT; ++i) tries.push_back({BotClick{CLICK_REGION, i, 0}});
    for (int i = 0; i < CARD_COUNT; ++i) tries.push_back({BotClick{CLICK_CARD, i, 0}});
    for (int i = 0; i < BUTTON_COUNT; ++i) tries.push_back({BotClick{CLICK_BUTTON, i, 0}});
    const GameState& g = inst.game;
    if ((g.phase == PHASE_TURN || g.phase == PHASE_DEPLOYMENT) && inst.selected_piece < 0) {
        for (int p = inst.local_side * SIDE_PIECES; p < inst.local_side * SIDE_PIECES + SIDE_PIECES; ++p)
            for (int r = 0; r < REGION_COUNT; ++r) tries.push_back({BotClick{CLICK_PIECE, p, 0}, BotClick{CLICK_REGION, r, 0}});
    }
    for (const std::vector<BotClick>& t : tries) {
        const std::vector<std::string> lines = lines_of(inst, t);
        if (lines.empty()) continue;
        EXPECT_TRUE(offered.count(lines.front())) << "phase " << g.phase << ": \"" << lines.front()
                                                  << "\" is not offered by any pick";
    }
    return kinds;
}

// ---- positions of the rarer phases ----------------------------------------

struct PhaseCase {
    const char* name;
    std::function<void(TwinPosition&)> setup;
    int side;                 // whose picks are checked
    std::multiset<int> kinds; // what must be listed
};

// A TwinPosition whose set-up steps the cases can call.
class PickPositions : public TwinPosition {
public:
    using TwinPosition::act;
    using TwinPosition::both;
    using TwinPosition::on;
    using TwinPosition::put;
    using TwinPosition::spend;
    void TestBody() override {}
};

const PhaseCase PHASE_CASES[] = {
    {"key piece attacked with its bodyguard beside it",
     [](TwinPosition& t) {
         auto& p = static_cast<PickPositions&>(t);
         p.put(7, {0});
         p.put(4, {9, 10});
         p.put(15, {4});
         p.act(0, [](GameState& g) { move_piece(g, 0, 4, 10); });
         p.act(0, [](GameState& g) { choose_target(g, 0, 9); });
     },
     1,
     // Side 1 decides before cards: go on, step aside to 3 or 5, let 10
     // stand in, or choose one of its nine cards at once.
     {PICK_GO_ON, PICK_STEP, PICK_STEP, PICK_SUBSTITUTE, PICK_CARD, PICK_CARD, PICK_CARD, PICK_CARD, PICK_CARD,
      PICK_CARD, PICK_CARD, PICK_CARD, PICK_CARD}},
    {"piece 0 fights: cards or none",
     [](TwinPosition& t) {
         auto& p = static_cast<PickPositions&>(t);
         p.put(7, {0});
         p.put(4, {13});
         p.put(0, {9});
         p.put(15, {4});
         p.spend({2, 3});
         p.act(0, [](GameState& g) { move_piece(g, 0, 4, 10); });
     },
     0,
     {PICK_CARD, PICK_CARD, PICK_CARD, PICK_CARD, PICK_CARD, PICK_CARD, PICK_CARD, PICK_NO_CARDS}},
    {"the jump past the guard",
     [](TwinPosition& t) {
         auto& p = static_cast<PickPositions&>(t);
         p.put(7, {1});
         p.put(11, {5});
         p.put(4, {12});
         p.put(0, {9});
         p.act(1, [](GameState& g) {
             g.current_side = 1;
             move_piece(g, 12, 11, 10);
         });
     },
     0,
     {PICK_DECLINE, PICK_INTERCEPT}},
    {"a card-granted step aside",
     [](TwinPosition& t) {
         auto& p = static_cast<PickPositions&>(t);
         p.put(7, {1});
         p.put(4, {13});
         p.put(0, {9});
         p.put(15, {4});
         p.act(0, [](GameState& g) { move_piece(g, 1, 4, 10); });
         p.act(0, [](GameState& g) { choose_card(g, 0, 6); });
         p.act(1, [](GameState& g) { choose_card(g, 1, 11); });
     },
     0,
     {PICK_STEP, PICK_STEP}},
    {"several enemies: the target",
     [](TwinPosition& t) {
         auto& p = static_cast<PickPositions&>(t);
         p.put(7, {1});
         p.put(4, {13, 14});
         p.put(0, {9});
         p.put(15, {4});
         p.act(0, [](GameState& g) { move_piece(g, 1, 4, 10); });
     },
     0,
     {PICK_TARGET, PICK_TARGET}},
    {"scouting a region",
     [](TwinPosition& t) {
         auto& p = static_cast<PickPositions&>(t);
         p.put(13, {1});
         p.put(4, {13, 14});
         p.put(8, {15});
         p.put(0, {9});
         p.act(0, [](GameState& g) { play_special_card(g, 9); });
     },
     0,
     {PICK_SCOUT, PICK_SCOUT}},
    {"the recall",
     [](TwinPosition& t) {
         auto& p = static_cast<PickPositions&>(t);
         p.put(13, {1});
         p.put(10, {2});
         p.put(0, {9});
         p.act(0, [](GameState& g) { play_special_card(g, 10); });
     },
     0,
     {PICK_RECALL, PICK_RECALL}},
    {"side 1's turn with both special cards",
     [](TwinPosition& t) {
         auto& p = static_cast<PickPositions&>(t);
         p.put(13, {1});
         p.put(6, {9});
         p.put(15, {4});
         p.both([](GameState& g) { g.current_side = 1; });
     },
     // 20 always; 21 while piece 16 is off the board; 6 -> 10.
     1,
     {PICK_SPECIAL, PICK_SPECIAL, PICK_MOVE}},
};

TEST(BotPicks, PositionsOfTheRarerPhases) {
    for (const PhaseCase& c : PHASE_CASES) {
        SCOPED_TRACE(c.name);
        PickPositions position;
        c.setup(position);
        Instance& inst = position.on(c.side);
        BotMemory memory{};
        RandomState own{5};
        observe_game(memory, inst, own);
        EXPECT_EQ(c.kinds, check_picks(inst, memory));
    }
}

// ---- whole games -----------------------------------------------------------

struct GamesResult {
    int games[2];
    int wins[2][2];      // [player][side]
    int refused[2];
    int phases_checked;
    std::vector<std::string> transcript;
};

struct Players {
    TwoInstances& two;
    Instance* inst[2];
    BotPlayer* bots[2];
};

// Two players in one process, each at its instance, through the real
// lines; every list of picks is checked the first time each phase comes to
// a player in a game. between_steps runs when both queues are empty.
GamesResult play_games(int games, bool random0, bool random1,
                       const std::function<void(Players&)>& between_steps = nullptr) {
    GamesResult out{};
    TwoInstances two;
    two.start();
    Instance* inst[2] = {&two.server(), &two.client()};
    BotPlayer bots[2];
    FILE* sink = std::tmpfile();
    int32_t now = 0;
    for (int i = 0; i < 2; ++i) {
        BotSettings s;
        s.think_ms = 0;
        s.games = games;
        s.seed = 100 + i;
        s.random_policy = i == 0 ? random0 : random1;
        s.first_token = i == 0 ? BUTTON_TOKEN_CHANCE : -1;
        s.token_patience_ms = 0;
        bots[i].out = sink;
        start_bot_player(bots[i], s, *inst[i], now);
    }
    Players players{two, {inst[0], inst[1]}, {&bots[0], &bots[1]}};
    std::set<std::pair<int, int>> checked[2];  // (game, phase)
    for (int step = 0; step < 400000; ++step) {
        now += 10;
        bool moved = false;
        for (int i = 0; i < 2; ++i) {
            while (two.deliver_one(*inst[i])) {
                bot_observe(bots[i], *inst[i], now, true);
                moved = true;
            }
        }
        // Both deployments may finish at once, each reseeding the shared
        // sequence in a different order on the two instances until play
        // begins (which reseeds both): the comparison waits for the play.
        const bool deploying = inst[0]->game.phase == PHASE_DEPLOYMENT || inst[1]->game.phase == PHASE_DEPLOYMENT;
        if (two.pending(*inst[0]) == 0 && two.pending(*inst[1]) == 0 && !deploying) {
            const std::string diff = two.difference();
            EXPECT_EQ("", diff);
            if (!diff.empty()) break;
            if (between_steps) between_steps(players);
        }
        for (int i = 0; i < 2; ++i) {
            const int phase = inst[i]->game.phase;
            if (checked[i].insert({bots[i].games_finished, phase}).second &&
                !list_picks(*inst[i], bots[i].memory, *bots[i].scratch).empty()) {
                check_picks(*inst[i], bots[i].memory);
                ++out.phases_checked;
            }
            if (bot_act(bots[i], *inst[i], now)) moved = true;
        }
        if (bot_finished(bots[0], *inst[0], now) && bot_finished(bots[1], *inst[1], now)) break;
        if (!moved && testing::Test::HasFailure()) break;
    }
    for (int i = 0; i < 2; ++i) {
        out.games[i] = bots[i].games_finished;
        out.wins[i][0] = bots[i].wins[0];
        out.wins[i][1] = bots[i].wins[1];
        out.refused[i] = bots[i].picks_refused;
    }
    out.transcript = two.transcript();
    std::fclose(sink);
    return out;
}

class BotGames : public ::testing::Test {
protected:
    BotGames() : traces_were_on_(traces_enabled) { traces_enabled = false; }
    ~BotGames() override { traces_enabled = traces_were_on_; }
private:
    bool traces_were_on_;
};

TEST_F(BotGames, SensibleAgainstRandom) {
    const GamesResult r = play_games(3, false, true);
    EXPECT_EQ(3, r.games[0]);
    EXPECT_EQ(3, r.games[1]);
    for (int s = 0; s < 2; ++s) EXPECT_EQ(r.wins[0][s], r.wins[1][s]) << "the players disagree on side " << s;
    EXPECT_EQ(0, r.refused[0]);
    EXPECT_EQ(0, r.refused[1]);
    EXPECT_GT(r.phases_checked, 12);
}

TEST_F(BotGames, SensibleAgainstItself) {
    const GamesResult r = play_games(3, false, false);
    EXPECT_EQ(3, r.games[0]);
    EXPECT_EQ(3, r.games[1]);
    for (int s = 0; s < 2; ++s) EXPECT_EQ(r.wins[0][s], r.wins[1][s]) << "the players disagree on side " << s;
    EXPECT_EQ(0, r.refused[0] + r.refused[1]);
}

// A person at the client asks for an undo right after a move, while the
// computer player at the server is to move. When the request reaches it
// before it moves, it grants it: both instances go back to the moment
// before that move and play goes on. When it has moved already, its move
// has withdrawn the request at the client, which would drop a grant: it
// lets the offer lapse. Either way the two stay in lockstep to the end.
TEST_F(BotGames, UndoRequests) {
    for (const bool request_arrives_first : {true, false}) {
        SCOPED_TRACE(request_arrives_first ? "the request arrives first" : "the move crosses the request");
        bool asked = false;
        const GamesResult r = play_games(1, false, false, [&](Players& p) {
            Instance& client = *p.inst[1];
            const GameState& g = client.game;
            ActiveInstance active(client);  // undo_available reads its snapshots
            if (asked || g.phase != PHASE_TURN || g.current_side == client.local_side ||
                !undo_available(g, client.local_side) || p.bots[1]->picks_made < 12)
                return;
            asked = true;
            p.two.type_line(client, "undo");
            if (request_arrives_first && p.two.deliver_one(*p.inst[0])) bot_observe(*p.bots[0], *p.inst[0], 0, true);
        });
        ASSERT_TRUE(asked);
        EXPECT_EQ(1, r.games[0]);
        EXPECT_EQ(1, r.games[1]);
        const auto has = [&r](const std::string& line) {
            return std::find(r.transcript.begin(), r.transcript.end(), line) != r.transcript.end();
        };
        EXPECT_TRUE(has("C u"));
        EXPECT_EQ(request_arrives_first, has("S U"));
    }
}

}  // namespace
