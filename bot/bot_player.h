// The computer player at one instance: it watches the game, and when its
// side may act it lists the picks, lets its policy choose one from the
// view of its player, and makes that pick through the click handler.
//
// Shared core: the program (bot/main_asio.cpp) feeds it the clock and
// calls it after every line the instance applies; tests drive it the same
// way with two instances in one process.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/random.h"
#include "bot/bot_picks.h"
#include "bot/bot_policy.h"
#include "bot/bot_view.h"
#include "bot/level_choice.h"
#include "rules/running_digest.h"

struct Instance;

// first_token: the first-player token of each game is 1 (move first) in
// the player's odd games and 0 in its even ones.
constexpr int FIRST_TOKEN_ALTERNATE = -2;

struct BotSettings {
    int think_ms = 700;             // pause before each pick, so a person can follow
    int games = 0;                  // games to play; 0: until the peer leaves
    uint32_t seed = 1;              // the player's own generator (not the game's)
    BotLevel level = LEVEL_NORMAL;  // how well it plays
    bool random_policy = false;     // any pick the handler acts on, at random (no level)
    int first_token = -1;           // token to choose at once; -1: follow the peer;
                                    // FIRST_TOKEN_ALTERNATE
    int token_patience_ms = 20000;  // then the chance token when the peer has not chosen
    bool verbose = false;           // print every pick
    // Moves after which a game that will not end is conceded.
    int concede_after_turns = 1000;
    // In this share of its turns (percent) it asks to take its move back
    // once the turn has passed: undo requests for tests. 0: never.
    int undo_percent = 0;
};

struct BotPlayer {
    BotSettings settings;
    BotMemory memory{};
    PolicyMemory policy{};
    LevelMemory level_memory{};
    RandomState rng{1};
    std::unique_ptr<Instance> scratch;  // where a pick is tried before it is made
    FILE* out = stdout;                 // results and picks
    int32_t last_change_ms = 0;         // the game last changed (a line in or out)
    int32_t choice_started_ms = 0;      // the first-player choice began
    int last_phase = -1;
    int undo_considered_at = -1;        // own_turns when an undo request was last considered
    int undo_requests = 0;
    int results_seen = 0;               // wins and losses counted so far
    int won_seen = 0;                   // wins among them
    int games_finished = 0;
    int32_t finished_at_ms = 0;         // the last game of the count ended
    int picks_made = 0;
    PickKind last_pick = PICK_ACKNOWLEDGE;  // the kind of the last pick made
    int picks_refused = 0;              // chosen picks the handler would not act on
    int cards_in_a_row = 0;             // fight cards chosen with no other pick between
    // An undo request may be granted only while the peer still waits for
    // the answer: a line of ours that crossed the request withdrew it there.
    int lines_sent_at_receipt = 0;      // inst.lines_sent when the last line arrived
    bool offer_shown = false;
    bool offer_answerable = false;
    int wins[2] = {0, 0};               // games won by each side, as seen here
    // Every line applied here (sent and received) and the game after each:
    // printed at each point as "Lines S C DIGEST: lines" (see
    // rules/running_digest.h), so that two processes can be compared line
    // by line.
    RunningDigest digest;
    int32_t printed_lines[2] = {0, 0};  // the point printed last
    std::string lines_since_printed;    // "S W 9 1 0 | C R 3"
};

void start_bot_player(BotPlayer& bot, const BotSettings& settings, Instance& inst, int32_t now_ms);
// A line sent or received by the instance (its hooks call this for every
// line, before bot_observe sees its effect).
void bot_line_applied(BotPlayer& bot, bool sent_by_server, const char* line);
// After every change of inst's game (a received line applied: received;
// an own pick): remembers what its player saw, prints the running digest
// at each new point and each finished game's result with the game's
// lockstep digest.
void bot_observe(BotPlayer& bot, Instance& inst, int32_t now_ms, bool received);
// The pick the player makes among picks (not empty): in the first-player
// choice the token it wants, else its level's choice (or the random
// player's). Reads inst only through the player's view and the picks.
int bot_choose(BotPlayer& bot, const Instance& inst, const std::vector<Pick>& picks);
// Makes at most one pick when its side may act and it has thought long
// enough; true when a line was sent.
bool bot_act(BotPlayer& bot, Instance& inst, int32_t now_ms);
// The game count is reached and the last result has been acknowledged by
// both (or a few seconds have passed).
bool bot_finished(const BotPlayer& bot, const Instance& inst, int32_t now_ms);
