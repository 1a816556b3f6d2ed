/*
 * Plays legal random inputs for both instances by trying the candidates first. collect asks
 * TwoInstances which lines each click, or each pick-up followed by a click, would send, and
 * weights the action by its first line. pick draws one action in proportion to those weights, and
 * play sends its clicks and logs them. step delivers everything afterwards. play_game repeats step
 * and forces a concession after max_actions, and replay_inputs feeds such a log back to play the
 * same game again.
 */
#include "tests/support/random_player.h"

#include <cstdio>
#include <cstdlib>

#include "rules/board.h"
#include "rules/turns.h"

namespace {

constexpr int UNDO_HOLD_WAIT_MS = UNDO_HOLD_MS;

bool is_own_piece(const GameState& g, const Instance& inst, int p) { return g.pieces[p].side == inst.local_side; }

}  // namespace

RandomPlayer::RandomPlayer(TwoInstances& two, uint32_t seed, bool crossing)
    : two_(two), state_(static_cast<uint64_t>(seed) * 0x9E3779B97F4A7C15ull + 1), crossing_(crossing) {}

// xorshift64*: the same choices from the same seed everywhere.
uint32_t RandomPlayer::next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<uint32_t>((state_ * 2685821657736338717ull) >> 32);
}

// Weights in tenths: moves that attack or go forward are preferred, so
// games end; a deployment that fills a place of the zone is preferred to
// one that overfills it; swaps, stack orders and undo requests are rare.
int RandomPlayer::weight_of(const Instance& inst, const std::string& line) const {
    const GameState& g = inst.game;
    int f[3] = {0, 0, 0};
    // A line is a letter followed by up to three integers; fields counts how many sscanf read, and
    // the unread ones stay 0.
    const int fields = std::sscanf(line.c_str() + 1, "%d %d %d", &f[0], &f[1], &f[2]);
    switch (line[0]) {
    case 'M': {
        if (fields < 2) return 10;
        const int side = g.pieces[f[0]].side;
        const int from = g.pieces[f[0]].place;
        // Example: a side-0 piece in region 8 moving to region 5, held by side 1, gets 10 + 60 +
        // 20 = 90, nine times a plain move; for side 0, lower region numbers count as forward.
        int weight = 10;
        if (region_owner(g.regions[f[1]]) == 1 - side) weight += 60;
        if ((side == 0 && f[1] < from) || (side == 1 && f[1] > from)) weight += 20;
        return weight;
    }
    case 'W': {
        if (fields < 3 || f[2] == -100) return 1;
        const int side = g.pieces[f[0]].side;
        const int from = g.pieces[f[0]].place;
        const bool fills = g.regions[f[1]].count < deployment_quota(f[1], side);
        // From off the board, a region still under quota is preferred 30 to 1 over one already at
        // or over quota.
        if (from == -1) return fills ? 30 : 1;
        // A piece moved inside the zone: worth it where it mends an overfull region.
        return fills && g.regions[from].count > deployment_quota(from, side) ? 30 : 1;
    }
    case 'X': return 1;
    case 'S': return 5;
    case 'U': return 20;
    case 'u': return 1;
    // Weight 0 drops every action whose first line starts with V, since add keeps only positive
    // weights.
    case 'V': return 0;
    default: return 10;
    }
}

void RandomPlayer::collect(int who, std::vector<Action>& actions) {
    Instance& inst = who == 0 ? two_.server() : two_.client();
    const GameState& g = inst.game;
    auto add = [&](std::vector<Click> clicks, const std::vector<std::string>& lines) {
        if (lines.empty()) return;
        const int weight = weight_of(inst, lines.front());
        if (weight > 0) actions.push_back({who, std::move(clicks), weight});
    };
    two_.begin_trials(inst);
    for (const Click& c : TwoInstances::all_clicks()) add({c}, two_.trial(c));
    if (g.phase == PHASE_TURN) {
        for (int r = 0; r < REGION_COUNT; ++r) {
            const Click c = Click::region(r, 0).with_mouse(MOUSE_MIDDLE);
            add({c}, two_.trial(c));
        }
    }
    if (g.phase == PHASE_TURN || g.phase == PHASE_DEPLOYMENT) {
        std::vector<Click> second;
        for (int r = 0; r < REGION_COUNT; ++r)
            for (int half = 0; half < 2; ++half) second.push_back(Click::region(r, half));
        for (int p = 0; p < PIECE_COUNT; ++p) second.push_back(Click::piece(p));
        // Two-click actions pick up an own piece and then try every region half and every piece;
        // the selected piece is skipped, and so are pieces still off the board during turns.
        for (int p = 0; p < PIECE_COUNT; ++p) {
            if (!is_own_piece(g, inst, p) || p == inst.selected_piece) continue;
            if (g.phase == PHASE_TURN && g.pieces[p].place == -1) continue;
            for (const Click& c : second) add({Click::piece(p), c}, two_.trial_after_selecting(p, c));
        }
    }
    // Undo requests cross other actions in ways no mend covers (see the
    // crossing tests); crossing play leaves them out.
    bool may_ask_undo = false;
    if (!crossing_) {
        ActiveInstance active(inst);
        may_ask_undo = !undo_request_open(inst) && undo_available(g, inst.local_side);
    }
    if (may_ask_undo) actions.push_back({who, {Click::line("undo")}, 1});
}

const RandomPlayer::Action& RandomPlayer::pick(const std::vector<Action>& actions) {
    int total = 0;
    for (const Action& a : actions) total += a.weight;
    // Every action here has a positive weight, and callers pass non-empty lists, so total is above
    // 0. Example: weights 10, 1 and 30 give a total of 41; a draw of 15 passes the first (left 5),
    // passes the second (left 4) and picks the third.
    int left = static_cast<int>(next() % static_cast<uint32_t>(total));
    for (const Action& a : actions) {
        if (left < a.weight) return a;
        left -= a.weight;
    }
    return actions.back();
}

void RandomPlayer::play(const Action& action, InputLog& log) {
    Instance& who = action.who == 0 ? two_.server() : two_.client();
    for (const Click& c : action.clicks) {
        two_.play(who, c);
        log.push_back(std::string(action.who == 0 ? "S " : "C ") + describe(c));
    }
}

bool RandomPlayer::step(InputLog& log) {
    std::vector<Action> server_actions, client_actions;
    collect(0, server_actions);
    collect(1, client_actions);
    // The clock moves and is logged only when both lists are empty and an undo request is open, so
    // replay_inputs repeats the same wait.
    if (server_actions.empty() && client_actions.empty() &&
        (undo_request_open(two_.server()) || undo_request_open(two_.client()))) {
        // Both wait for an answer to an undo request that will not come.
        two_.advance_clock(UNDO_HOLD_WAIT_MS);
        log.push_back("* clock " + std::to_string(UNDO_HOLD_WAIT_MS));
        collect(0, server_actions);
        collect(1, client_actions);
    }
    // One time in three, when both players have actions, both picks come from lists collected
    // before either plays, and the order of playing is drawn.
    if (crossing_ && !server_actions.empty() && !client_actions.empty() && next() % 3 == 0) {
        // Both act before either hears of the other; each chose from what
        // its own screen showed.
        const Action server_action = pick(server_actions);
        const Action client_action = pick(client_actions);
        const bool server_first = next() % 2 == 0;
        play(server_first ? server_action : client_action, log);
        play(server_first ? client_action : server_action, log);
        two_.deliver_all();
        return true;
    }
    // Otherwise one action is drawn from the joined list, so the player with more weight in total
    // is more likely to act.
    std::vector<Action> actions = server_actions;
    actions.insert(actions.end(), client_actions.begin(), client_actions.end());
    if (actions.empty()) return false;
    play(pick(actions), log);
    two_.deliver_all();
    return true;
}

bool RandomPlayer::play_game(InputLog& log, int max_actions) {
    bool started = false;
    // Past max_actions each pass makes the side to move concede while a game is in progress; the
    // 200 extra passes give that concession time to finish the game.
    for (int n = 0; n < max_actions + 200; ++n) {
        const GameState& g = two_.server().game;
        // started keeps the loop from returning at once in the first-player choice it began in:
        // only after deployment has been seen does that phase, reached on both instances, end the
        // game.
        if (g.phase == PHASE_DEPLOYMENT) started = true;
        if (started && g.phase == PHASE_FIRST_PLAYER && two_.client().game.phase == PHASE_FIRST_PLAYER) return true;
        if (n >= max_actions && game_in_progress(g)) {
            Instance& mover = two_.side(g.current_side);
            const Click concede = Click::line("concede");
            two_.play(mover, concede);
            log.push_back(std::string(&mover == &two_.server() ? "S " : "C ") + describe(concede));
            two_.deliver_all();
            continue;
        }
        if (!step(log)) return false;
    }
    return false;
}

bool replay_inputs(TwoInstances& two, const InputLog& log, std::string& error,
                   const std::function<void()>& after_each) {
    for (size_t i = 0; i < log.size(); ++i) {
        const std::string& line = log[i];
        const std::string where = "input " + std::to_string(i + 1) + " \"" + line + "\"";
        // Clock lines are handled before click parsing; 8 is the length of the "* clock " prefix.
        if (line.rfind("* clock ", 0) == 0) {
            two.advance_clock(std::atoi(line.c_str() + 8));
            continue;
        }
        Click click;
        // An input needs S or C, a space and a click that parse_click accepts; anything else stops
        // the replay, naming the input by its 1-based number.
        if (line.size() < 3 || (line[0] != 'S' && line[0] != 'C') || line[1] != ' ' ||
            !parse_click(line.substr(2), click)) {
            error = where + ": not an input";
            return false;
        }
        two.play(line[0] == 'S' ? two.server() : two.client(), click);
        two.deliver_all();
        if (after_each) after_each();
    }
    return true;
}
