#include "rules/lockstep.h"

#include <vector>

#include "app/instance.h"

namespace {

// The game-deciding values of one state, in a fixed order, seen from the
// point of view of the given instance with mirrored fields normalised.
// Names are built only when a difference is to be reported.
struct Fields {
    std::vector<int64_t> values;
    std::vector<std::string>* names = nullptr;
};

template <typename NameFn>
void add_named(Fields& out, NameFn name, int64_t v) {
    out.values.push_back(v);
    if (out.names) out.names->push_back(name());
}
#define ADD_FIELD(out, name_expr, v) add_named(out, [&] { return std::string(name_expr); }, (v))

// How much of the record decides the game depends on where the game is.
// In the first-player choice the board is the last game's and is laid out
// afresh; what the deployment uses is set up anew by start_new_game; and
// everything of a turn or a fight (fighters, cards, snapshots, whose turn
// it is) is set up anew when play begins. Stale values there are allowed
// to differ (a move that crossed a concession leaves one on one screen).
// In the result after a game over, the live board, cards and fight decide
// nothing any more: what follows is the next first-player choice, or an
// undo, which replaces the live game by a snapshot. So there only the
// acknowledgements, the tally and the snapshots count (an action of the
// peer that crossed a concession is applied on the peer's screen only).
enum class Stage { CHOICE, DEPLOYMENT, PLAY, GAME_OVER };

Stage stage_of(const GameState& g) {
    if (g.phase == PHASE_FIRST_PLAYER || g.phase == PHASE_WAITING) return Stage::CHOICE;
    if (g.phase == PHASE_DEPLOYMENT) return Stage::DEPLOYMENT;
    if (g.phase == PHASE_RESULT && g.after_ack == AFTER_ACK_NEW_CHOICE) return Stage::GAME_OVER;
    return Stage::PLAY;
}

void board_fields(const GameState& g, Stage stage, Fields& out, const std::string& prefix) {
    for (int i = 0; i < PIECE_COUNT; ++i) {
        const std::string p = prefix + "pieces[" + std::to_string(i) + "].";
        ADD_FIELD(out, p + "place", g.pieces[i].place);
        if (stage == Stage::PLAY) ADD_FIELD(out, p + "opponent", g.pieces[i].opponent);
        ADD_FIELD(out, p + "side", g.pieces[i].side);
        ADD_FIELD(out, p + "value", g.pieces[i].value);
    }
    // Not `opened`: it only says whether this screen has shuffled the
    // opponent's stack, and the owner's instance never sets it.
    for (int r = 0; r < REGION_COUNT; ++r) {
        const Region& reg = g.regions[r];
        const std::string p = prefix + "regions[" + std::to_string(r) + "].";
        ADD_FIELD(out, p + "count", reg.count);
        const int n = reg.count < 0 ? 0 : (reg.count > MAX_OCCUPANTS ? MAX_OCCUPANTS : reg.count);
        for (int k = 0; k < n; ++k) ADD_FIELD(out, p + "occupants[" + std::to_string(k) + "]", reg.occupants[k]);
        ADD_FIELD(out, p + "capacity", reg.capacity);
        const int32_t links[7] = {reg.beside_a, reg.beside_b, reg.up_a, reg.up_b, reg.up_c, reg.down_a, reg.down_b};
        for (int k = 0; k < 7; ++k) ADD_FIELD(out, p + "links[" + std::to_string(k) + "]", links[k]);
    }
    for (int s = 0; s < 2; ++s) {
        const std::string i = "[" + std::to_string(s) + "]";
        ADD_FIELD(out, prefix + "to_deploy" + i, g.to_deploy[s]);
    }
}

void play_fields(const GameState& g, Fields& out, const std::string& prefix) {
    for (int c = 0; c < CARD_COUNT; ++c) {
        const std::string p = prefix + "cards[" + std::to_string(c) + "].";
        ADD_FIELD(out, p + "used", g.cards[c].used);
        ADD_FIELD(out, p + "value", g.cards[c].value);
    }
    ADD_FIELD(out, prefix + "current_side", g.current_side);
    ADD_FIELD(out, prefix + "after_ack", g.after_ack);
    ADD_FIELD(out, prefix + "region_card_pending", g.region_card_pending);
    ADD_FIELD(out, prefix + "card_returned", g.card_returned);
    for (int s = 0; s < 2; ++s) {
        const std::string i = "[" + std::to_string(s) + "]";
        ADD_FIELD(out, prefix + "retreat_allowed" + i, g.retreat_allowed[s]);
        ADD_FIELD(out, prefix + "kept_card" + i, g.kept_card[s]);
        ADD_FIELD(out, prefix + "side_choice" + i, g.side_choice[s]);
    }
    ADD_FIELD(out, prefix + "intercept_piece", g.intercept_piece);
    ADD_FIELD(out, prefix + "first_fight", g.first_fight);
    ADD_FIELD(out, prefix + "substituted", g.substituted);
    ADD_FIELD(out, prefix + "fighter_side1", g.fighter_side1);
    ADD_FIELD(out, prefix + "fighter_side0", g.fighter_side0);
    ADD_FIELD(out, prefix + "attacker", g.attacker);
    ADD_FIELD(out, prefix + "defender", g.defender);
    ADD_FIELD(out, prefix + "battle_region", g.battle_region);
    ADD_FIELD(out, prefix + "undo_valid", g.undo_valid);
}

void state_fields(const GameState& g, bool is_server, Fields& out, const std::string& prefix) {
    const Stage stage = stage_of(g);
    ADD_FIELD(out, prefix + "phase", g.phase);
    ADD_FIELD(out, prefix + "game_seed", g.game_seed);
    // The tally counts the local player's results by the side it played:
    // a win as side 0 here is a loss as side 1 on the peer.
    ADD_FIELD(out, prefix + "games_won_by_side0", int64_t(g.wins[0]) + g.losses[1]);
    ADD_FIELD(out, prefix + "games_won_by_side1", int64_t(g.wins[1]) + g.losses[0]);
    if (stage == Stage::CHOICE || stage == Stage::DEPLOYMENT) {
        // Slot 1 holds this instance's token, slot 0 the peer's (they stay
        // there through the deployment, until play begins).
        ADD_FIELD(out, prefix + "server_token", is_server ? g.side_choice[1] : g.side_choice[0]);
        ADD_FIELD(out, prefix + "client_token", is_server ? g.side_choice[0] : g.side_choice[1]);
    }
    if (stage == Stage::CHOICE) return;
    for (int s = 0; s < 2; ++s) ADD_FIELD(out, prefix + "side_done[" + std::to_string(s) + "]", g.side_done[s]);
    if (stage == Stage::GAME_OVER) {
        ADD_FIELD(out, prefix + "after_ack", g.after_ack);
        return;
    }
    board_fields(g, stage, out, prefix);
    if (stage == Stage::PLAY) play_fields(g, out, prefix);
}

Fields instance_fields(const Instance& inst, std::vector<std::string>* names) {
    Fields out;
    out.names = names;
    out.values.reserve(1200);
    ADD_FIELD(out, "server_side", inst.is_server ? inst.local_side : inst.remote_side);
    state_fields(inst.game, inst.is_server, out, "");
    // The random sequence is seeded afresh before every use in the
    // deployment (the automatic completion of each side, which two players
    // may reach in either order) and when play begins.
    const Stage stage = stage_of(inst.game);
    if (stage != Stage::PLAY && stage != Stage::GAME_OVER) return out;
    // After a game over the sequence is drawn from again only in a game
    // brought back by an undo (the next game seeds it afresh).
    const bool undo_possible = inst.snapshots[0].undo_valid || inst.snapshots[1].undo_valid;
    if (stage == Stage::PLAY || undo_possible) ADD_FIELD(out, "random_state", inst.rng.state);
    // Snapshots can be restored only in play and right after a game over;
    // play begins by invalidating both.
    for (int s = 0; s < 2; ++s) {
        const std::string p = "snapshots[" + std::to_string(s) + "].";
        ADD_FIELD(out, p + "undo_valid", inst.snapshots[s].undo_valid);
        if (inst.snapshots[s].undo_valid) state_fields(inst.snapshots[s], inst.is_server, out, p);
    }
    return out;
}

}  // namespace

std::string lockstep_difference(const Instance& a, const Instance& b) {
    if (instance_fields(a, nullptr).values == instance_fields(b, nullptr).values) return "";
    std::vector<std::string> na, nb;
    const Fields fa = instance_fields(a, &na);
    const Fields fb = instance_fields(b, &nb);
    std::string diff;
    int shown = 0;
    for (size_t i = 0; i < fa.values.size() && i < fb.values.size() && shown < 12; ++i) {
        if (na[i] != nb[i]) {
            // The field lists differ in shape (occupant counts, snapshot validity).
            diff += "layout differs at " + na[i] + " / " + nb[i] + "\n";
            break;
        }
        if (fa.values[i] != fb.values[i]) {
            diff += na[i] + ": " + std::to_string(fa.values[i]) + " vs " +
                    std::to_string(fb.values[i]) + "\n";
            ++shown;
        }
    }
    if (diff.empty()) diff = "field lists differ in length\n";
    return diff;
}

uint64_t lockstep_digest(const Instance& inst) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a over the values in order
    for (int64_t value : instance_fields(inst, nullptr).values) {
        const uint64_t v = static_cast<uint64_t>(value);
        for (int k = 0; k < 8; ++k) {
            h ^= (v >> (8 * k)) & 0xFF;
            h *= 1099511628211ull;
        }
    }
    return h;
}
