#include "tests/support/selfplay_actions.h"

#include <cstdio>

#include "app/input_line.h"
#include "app/keys.h"
#include "rules/board.h"
#include "rules/turns.h"

namespace {

constexpr int MOD_LEFT_CTRL = 0x40;

const char* const CHAT[] = {
    "hello there", "your move", "hmm", "nice one", "that hurt", "well played",
    "wait, what?", "one more game after this",
};

// Longer than one line on the wire: goes out as several chat lines.
std::string long_chat() {
    std::string text;
    while (text.size() < 260) text += "a rather long remark about the weather on the board; ";
    return text;
}

// Weight in tenths of an action by the first line it sends.
int line_weight(char letter) {
    switch (letter) {
    case 'X': return 1;
    case 'S': return 5;
    case 'U': return 20;
    case 'W': return 1;  // swaps; deployments are weighted where they are made
    default: return 10;
    }
}

}  // namespace

std::string describe(const Input& input) {
    if (input.key == 0) return describe(input.click);
    return "key " + std::to_string(input.key) + " " + std::to_string(input.mod);
}

void play_input(TwoInstances& two, Instance& who, const Input& input) {
    if (input.key == 0) {
        two.play(who, input.click);
        return;
    }
    ActiveInstance active(who);
    handle_key(input.key, 0, input.mod);
}

SelfPlayActions::SelfPlayActions(uint64_t seed, ActionChoice choice)
    : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull), choice_(choice) {}

// xorshift64*: the same choices from the same seed everywhere.
uint32_t SelfPlayActions::next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<uint32_t>((state_ * 2685821657736338717ull) >> 32);
}

std::vector<Input> SelfPlayActions::concession() {
    if (one_in(2)) return {Input::of_key(KEY_F12, 0)};
    return {Input::of(Click::line("concede"))};
}

// Deployment: a waiting piece (or one of an overfull place) into a place
// of the zone, mostly one still short of its quota; now and then a swap of
// two placed pieces; the ready button once it shows.
void SelfPlayActions::deployment(TwoInstances& two, Instance& who, std::vector<Candidate>& out) {
    const GameState& g = who.game;
    const int side = who.local_side;
    std::vector<int> placed;
    for (int p = side * SIDE_PIECES; p < (side + 1) * SIDE_PIECES; ++p) {
        const int from = g.pieces[p].place;
        if (from != -1) placed.push_back(p);
        const bool crowded = from != -1 && g.regions[from].count > deployment_quota(from, side);
        for (int r = 0; r < REGION_COUNT; ++r) {
            if (r == from || !can_deploy_to(g, p, r)) continue;
            const bool fills = g.regions[r].count < deployment_quota(r, side);
            const int weight = fills && (from == -1 || crowded) ? 30 : 1;
            out.push_back({{Input::of(Click::piece(p)), Input::of(Click::region(r, static_cast<int>(next() % 2)))}, weight});
        }
    }
    // A piece picked up and held (the player changes its mind later).
    out.push_back({{Input::of(Click::piece(side * SIDE_PIECES + static_cast<int>(next() % SIDE_PIECES)))}, 1});
    if (placed.size() >= 2) {
        const int a = placed[next() % placed.size()];
        const int b = placed[next() % placed.size()];
        if (a != b) out.push_back({{Input::of(Click::piece(a)), Input::of(Click::piece(b))}, 1});
    }
    two.begin_trials(who);
    const Click ready = Click::button(side == 0 ? BUTTON_READY_SIDE0 : BUTTON_READY_SIDE1);
    if (!two.trial(ready).empty()) out.push_back({{Input::of(ready)}, 40});
}

int SelfPlayActions::move_weight(const GameState& g, int piece, int region) const {
    const int side = g.pieces[piece].side;
    const int from = g.pieces[piece].place;
    int weight = 10;
    if (region_owner(g.regions[region]) == 1 - side) weight += 60;
    if ((side == 0 && region < from) || (side == 1 && region > from)) weight += 20;
    return weight;
}

// The moves of the turn: an own piece picked up, then a region (by a half)
// or an enemy piece standing in it.
void SelfPlayActions::moves(Instance& who, std::vector<Candidate>& out) {
    const GameState& g = who.game;
    for (int p = who.local_side * SIDE_PIECES; p < (who.local_side + 1) * SIDE_PIECES; ++p) {
        if (g.pieces[p].place == -1) continue;
        for (int r = 0; r < REGION_COUNT; ++r) {
            if (!can_move_to(g, p, r)) continue;
            const Region& reg = g.regions[r];
            Click target = Click::region(r, static_cast<int>(next() % 2));
            if (reg.count > 0 && region_owner(reg) == who.remote_side && one_in(2))
                target = Click::piece(reg.occupants[next() % static_cast<uint32_t>(reg.count)]);
            out.push_back({{Input::of(Click::piece(p)), Input::of(target)}, move_weight(g, p, r)});
        }
        if (p != who.selected_piece) out.push_back({{Input::of(Click::piece(p))}, 1});
    }
}

// Every other click that would send a line on the player's screen as it is.
void SelfPlayActions::tried_clicks(TwoInstances& two, Instance& who, std::vector<Candidate>& out) {
    const GameState& g = who.game;
    two.begin_trials(who);
    for (const Click& c : TwoInstances::all_clicks()) {
        const std::vector<std::string> lines = two.trial(c);
        if (!lines.empty()) out.push_back({{Input::of(c)}, line_weight(lines.front()[0])});
    }
    const bool own_turn = g.phase == PHASE_TURN && g.current_side == who.local_side;
    if (!own_turn) return;
    for (int r = 0; r < REGION_COUNT; ++r) {
        if (g.regions[r].count < 2 || region_owner(g.regions[r]) != who.local_side) continue;
        out.push_back({{Input::of(Click::region(r, 0).with_mouse(next() % 2 ? MOUSE_MIDDLE : MOUSE_RIGHT))}, 1});
    }
    // The guard stopping a piece that jumped past it: piece 1 picked up and
    // clicked again.
    if (who.local_side == 0 && g.intercept_piece >= 0 && !two.trial_after_selecting(1, Click::piece(1)).empty())
        out.push_back({{Input::of(Click::piece(1)), Input::of(Click::piece(1))}, 10});
}

// Lines typed into the chat line, and the undo request by either way.
void SelfPlayActions::typed(Instance& who, std::vector<Candidate>& out) {
    const uint32_t pick = next() % 12;
    std::string text = pick < 8 ? CHAT[pick] : pick < 10 ? (pick == 8 ? "status" : "score") : long_chat();
    out.push_back({{Input::of(Click::line(text))}, 2});
    if (!choice_.undo_requests || undo_request_open(who)) return;
    bool available;
    {
        ActiveInstance active(who);
        available = undo_available(who.game, who.local_side);
    }
    if (!available) return;
    if (one_in(2)) out.push_back({{Input::of_key(KEY_Z, MOD_LEFT_CTRL)}, 2});
    else out.push_back({{Input::of(Click::line("undo"))}, 2});
}

bool SelfPlayActions::choose(TwoInstances& two, Instance& who, std::vector<Input>& action) {
    std::vector<Candidate> candidates;
    const GameState& g = who.game;
    if (g.phase == PHASE_DEPLOYMENT && g.side_done[who.local_side] == 0) {
        deployment(two, who, candidates);
    } else {
        if (g.phase == PHASE_TURN && g.current_side == who.local_side) moves(who, candidates);
        tried_clicks(two, who, candidates);
    }
    // Chat alone is no action: a player with nothing else to do waits.
    const bool may_act = !candidates.empty();
    if (may_act) typed(who, candidates);
    if (!may_act) return false;
    int total = 0;
    for (const Candidate& c : candidates) total += c.weight;
    int left = static_cast<int>(next() % static_cast<uint32_t>(total));
    for (const Candidate& c : candidates) {
        if (left < c.weight) {
            action = c.inputs;
            return true;
        }
        left -= c.weight;
    }
    action = candidates.back().inputs;
    return true;
}
