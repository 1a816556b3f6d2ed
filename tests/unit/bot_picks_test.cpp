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
#include "net/session_check.h"
#include "net/undo_answer.h"
#include "rules/board.h"
#include "rules/combat.h"
#include "rules/special_cards.h"
#include "rules/turns.h"
#include "tests/support/bot_games.h"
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

// Every list of picks is checked the first time each phase comes to a
// player in a game.
struct PhaseChecks {
    std::set<std::pair<int, int>> checked[2];  // (game, phase)
    int count = 0;
    BotGameHooks hooks(const std::function<void(BotGamePlayers&)>& between_steps = nullptr) {
        BotGameHooks h;
        h.between_steps = between_steps;
        h.before_act = [this](BotGamePlayers& p, int i) {
            const Instance& inst = *p.inst[i];
            BotPlayer& bot = *p.bots[i];
            if (checked[i].insert({bot.games_finished, inst.game.phase}).second &&
                !list_picks(inst, bot.memory, *bot.scratch).empty()) {
                check_picks(inst, bot.memory);
                ++count;
            }
        };
        return h;
    }
};

class BotGames : public ::testing::Test {
protected:
    BotGames() : traces_were_on_(traces_enabled) { traces_enabled = false; }
    ~BotGames() override { traces_enabled = traces_were_on_; }
private:
    bool traces_were_on_;
};

// Every level, and the random player, against every level: every pick
// each makes is one the click handler acts on (it sends a line), no player
// stalls while it has picks, both count the same results, and a player
// concedes only after its side was seen with no move left in its turn
// (side 0's pieces shut into side 1's home).
TEST_F(BotGames, EveryLevelPair) {
    struct Pair {
        BotLevel level0;
        bool random0;
        BotLevel level1;
    };
    std::vector<Pair> pairs = {{LEVEL_NORMAL, true, LEVEL_EASY}, {LEVEL_NORMAL, true, LEVEL_HARD}};
    for (size_t a = 0; a < std::size(ALL_LEVELS); ++a)
        for (size_t b = a; b < std::size(ALL_LEVELS); ++b) pairs.push_back({ALL_LEVELS[a], false, ALL_LEVELS[b]});
    pairs.push_back({LEVEL_NORMAL, true, LEVEL_NORMAL});
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(std::string(pair.random0 ? "random" : bot_level_name(pair.level0)) + " against " +
                     bot_level_name(pair.level1));
        PhaseChecks checks;
        BotGameHooks hooks = checks.hooks();
        int shut_in[2] = {0, 0};  // turns seen with no move and no special card
        hooks.before_act = [&, check = hooks.before_act](BotGamePlayers& p, int i) {
            check(p, i);
            const Instance& inst = *p.inst[i];
            const GameState& g = inst.game;
            if (g.phase != PHASE_TURN || g.current_side != inst.local_side || !game_in_progress(g)) return;
            bool can_go_on = false;
            for (const Pick& pick : list_picks(inst, p.bots[i]->memory, *p.bots[i]->scratch))
                can_go_on = can_go_on || pick.view.kind == PICK_MOVE ||
                            (pick.view.kind == PICK_SPECIAL && !(pick.view.card == 20 && g.region_card_pending));
            shut_in[i] += !can_go_on;
        };
        const BotGamesResult r = play_bot_games(quick_settings(2, 100, pair.level0, pair.random0),
                                                quick_settings(2, 101, pair.level1), hooks);
        EXPECT_EQ(2, r.games[0]);
        EXPECT_EQ(2, r.games[1]);
        for (int s = 0; s < 2; ++s) EXPECT_EQ(r.wins[0][s], r.wins[1][s]) << "the players disagree on side " << s;
        for (int i = 0; i < 2; ++i) {
            EXPECT_GT(r.picks[i], 20);
            EXPECT_EQ(0, r.refused[i]);
            EXPECT_EQ(0, r.silent_picks[i]);
            EXPECT_EQ(0, r.stalls[i]);
        }
        for (const std::string& line : r.transcript)
            if (line.substr(1) == " V") {
                EXPECT_GT(shut_in[line[0] == 'S' ? 0 : 1], 0) << "a concession: " << line;
            }
        EXPECT_GT(checks.count, 12);
    }
}

// A person at the client asks for an undo right after a move, while the
// computer player at the server is to move. When the request reaches it
// before it moves, it grants it: both instances go back to the moment
// before that move and play goes on. When it has moved already, its move
// has withdrawn the request at the client, which would drop a grant: it
// lets the offer lapse. Either way the two stay in lockstep to the end.
// Between two instances that both announced "undo" the person stays held
// until the answer, so the grant always counts: it grants in both orders
// and never waits for a lapse that does not come. The person also chats;
// no level answers. Every level behaves alike.
TEST_F(BotGames, UndoRequestsAndChatAtEveryLevel) {
    for (BotLevel level : ALL_LEVELS) {
      for (const bool in_words : {false, true}) {
        for (const bool request_arrives_first : {true, false}) {
            SCOPED_TRACE(std::string(bot_level_name(level)) + (in_words ? ", answered in words: " : ": ") +
                         (request_arrives_first ? "the request arrives first" : "the move crosses the request"));
            bool announced = false;
            bool asked = false;
            bool asked_in_words = false;
            int chats = 0;
            BotGameHooks hooks;
            hooks.between_steps = [&](BotGamePlayers& p) {
                if (in_words && !announced) {
                    announced = true;
                    for (Instance* inst : {p.inst[0], p.inst[1]}) {
                        const ActiveInstance active(*inst);
                        announce_extensions();
                    }
                    return;
                }
                Instance& client = *p.inst[1];
                const GameState& g = client.game;
                if (chats < 2 && g.phase == PHASE_TURN && p.bots[1]->picks_made > 10 * (chats + 1)) {
                    p.two.type_line(client, chats == 0 ? "good luck" : "well played");
                    ++chats;
                    return;  // the request, if any, goes alone
                }
                ActiveInstance active(client);  // undo_available reads its snapshots
                if (asked || g.phase != PHASE_TURN || g.current_side == client.local_side ||
                    !undo_available(g, client.local_side) || p.bots[1]->picks_made < 12)
                    return;
                asked = true;
                asked_in_words = undo_answered_in_words(client);
                p.two.type_line(client, "undo");
                if (request_arrives_first && p.two.deliver_one(*p.inst[0]))
                    bot_observe(*p.bots[0], *p.inst[0], 0, true);
            };
            const BotGamesResult r =
                play_bot_games(quick_settings(1, 100, level), quick_settings(1, 101, LEVEL_NORMAL), hooks);
            ASSERT_TRUE(asked);
            EXPECT_EQ(2, chats);
            EXPECT_EQ(1, r.games[0]);
            EXPECT_EQ(1, r.games[1]);
            const auto has = [&r](const std::string& line) {
                return std::find(r.transcript.begin(), r.transcript.end(), line) != r.transcript.end();
            };
            EXPECT_TRUE(has("C u"));
            EXPECT_TRUE(has("C ! good luck"));
            EXPECT_EQ(request_arrives_first || in_words, has("S U"));
            EXPECT_FALSE(has("S % undo-declined"));
            EXPECT_EQ(asked_in_words, in_words);
            for (const std::string& line : r.transcript) EXPECT_NE(0u, line.rfind("S !", 0)) << "an answer: " << line;
        }
      }
    }
}

}  // namespace

// A player told to ask for undos (-u) asks just after its move passed the
// turn, the other grants, and both still finish their games in step (the
// harness compares them all along).
TEST(BotUndoRequests, AskedAndGrantedWhileTheGamesGoOn) {
    BotSettings asking = quick_settings(2, 11, LEVEL_NORMAL);
    asking.undo_percent = 40;
    const BotGamesResult r = play_bot_games(asking, quick_settings(2, 12, LEVEL_NORMAL));
    EXPECT_EQ(r.games[0], 2);
    EXPECT_EQ(r.games[1], 2);
    int requests = 0, grants = 0;
    for (const std::string& line : r.transcript) {
        const size_t end = line.size();
        if (end >= 2 && line.compare(end - 2, 2, " u") == 0) ++requests;
        if (end >= 2 && line.compare(end - 2, 2, " U") == 0) ++grants;
    }
    EXPECT_GT(requests, 0);
    EXPECT_GT(grants, 0);
    EXPECT_LE(grants, requests);
}
