#include "rules/lockstep.h"

#include <algorithm>
#include <cstring>

#include "app/instance.h"

namespace {

// How much of the record decides the game depends on where the game is.
// In the first-player choice the board is the last game's and is laid out
// afresh, and the next game's seed is the server's (it sends it in "G");
// what the deployment uses is set up anew by start_new_game; and
// everything of a turn or a fight (fighters, cards, snapshots, whose turn
// it is) is set up anew when play begins. Stale values there are allowed
// to differ (a move that crossed a concession leaves one on one screen).
// In the result after a game over, the live board, cards and fight decide
// nothing any more: what follows is the next first-player choice, or an
// undo, which replaces the live game by a snapshot. So there only the
// acknowledgements, the tally, the last result and the snapshots count (an
// action of the peer that crossed a concession is applied on the peer's
// screen only).
enum class Stage { CHOICE, DEPLOYMENT, PLAY, GAME_OVER };

Stage stage_of(const GameState& g) {
    if (g.phase == PHASE_FIRST_PLAYER || g.phase == PHASE_WAITING) return Stage::CHOICE;
    if (g.phase == PHASE_DEPLOYMENT) return Stage::DEPLOYMENT;
    if (g.phase == PHASE_RESULT && g.after_ack == AFTER_ACK_NEW_CHOICE) return Stage::GAME_OVER;
    return Stage::PLAY;
}

// Collects byte ranges of one GameState by the fields they hold.
struct PartList {
    const GameState& g;
    std::vector<LocalPart>& out;

    void add(const void* field, size_t size, const char* why) {
        const auto offset = static_cast<size_t>(static_cast<const char*>(field) - reinterpret_cast<const char*>(&g));
        out.push_back({offset, size, why});
    }
};

// What the turn and the fight leave behind: set up anew when play begins.
void add_turn_and_fight(PartList& parts, const char* why) {
    const GameState& g = parts.g;
    parts.add(g.cards, sizeof g.cards, why);
    parts.add(&g.current_side, sizeof g.current_side, why);
    parts.add(&g.region_card_pending, sizeof g.region_card_pending, why);
    parts.add(&g.card_returned, sizeof g.card_returned, why);
    parts.add(g.retreat_allowed, sizeof g.retreat_allowed, why);
    parts.add(&g.intercept_piece, sizeof g.intercept_piece, why);
    parts.add(&g.first_fight, sizeof g.first_fight, why);
    parts.add(&g.substituted, sizeof g.substituted, why);
    parts.add(&g.fighter_side1, sizeof g.fighter_side1, why);
    parts.add(&g.fighter_side0, sizeof g.fighter_side0, why);
    parts.add(&g.attacker, sizeof g.attacker, why);
    parts.add(&g.defender, sizeof g.defender, why);
    parts.add(&g.battle_region, sizeof g.battle_region, why);
    parts.add(g.kept_card, sizeof g.kept_card, why);
    parts.add(&g.undo_valid, sizeof g.undo_valid, why);
}

void add_board(PartList& parts, const char* why) {
    const GameState& g = parts.g;
    parts.add(g.pieces, sizeof g.pieces, why);
    parts.add(g.regions, sizeof g.regions, why);
    parts.add(g.to_deploy, sizeof g.to_deploy, why);
}

// The parts that do not decide at this point of the game (see Stage).
void add_stage_parts(PartList& parts) {
    const GameState& g = parts.g;
    switch (stage_of(g)) {
    case Stage::PLAY: return;
    case Stage::DEPLOYMENT: {
        const char* why = "the turn and the fight, set up anew when play begins";
        add_turn_and_fight(parts, why);
        parts.add(&g.after_ack, sizeof g.after_ack, why);
        for (const Piece& p : g.pieces) parts.add(&p.opponent, sizeof p.opponent, why);
        return;
    }
    case Stage::CHOICE: {
        const char* why = "the last game's, laid out afresh for the next";
        add_board(parts, why);
        add_turn_and_fight(parts, why);
        parts.add(&g.after_ack, sizeof g.after_ack, why);
        parts.add(g.side_done, sizeof g.side_done, why);
        // Each program draws a seed of its own at start-up; the server's
        // goes to the client with the game it starts.
        parts.add(&g.game_seed, sizeof g.game_seed, "the next game's seed, which travels in \"G\"");
        return;
    }
    case Stage::GAME_OVER: {
        const char* why = "the finished game's: the next first-player choice or an undo replaces it";
        add_board(parts, why);
        add_turn_and_fight(parts, why);
        parts.add(g.side_choice, sizeof g.side_choice, why);
        return;
    }
    }
}

// A range of the image and where its bytes come from, for the report.
struct Span {
    size_t image_at;
    size_t size;
    std::string what;  // the value's name, or the record ("game", "snapshots[1]")
    bool value;        // a named value (an int64), not bytes of a record
    size_t record_at;  // the bytes' offset in the record
};

struct Image {
    std::vector<unsigned char> bytes;
    std::vector<Span> spans;  // filled only for a report
    bool with_spans = false;

    void value(const std::string& what, int64_t v) {
        if (with_spans) spans.push_back({bytes.size(), sizeof v, what, true, 0});
        const auto* p = reinterpret_cast<const unsigned char*>(&v);
        bytes.insert(bytes.end(), p, p + sizeof v);
    }
    void record_bytes(const std::string& record, const GameState& g, size_t from, size_t to) {
        if (with_spans) spans.push_back({bytes.size(), to - from, record, false, from});
        const auto* p = reinterpret_cast<const unsigned char*>(&g);
        bytes.insert(bytes.end(), p + from, p + to);
    }
};

// The fields seen from one instance, compared as both see them: the token
// slots of the first-player choice (slot 1 is always the local token; the
// tokens stay there through the deployment) and the tally (counted for
// the local player by the side it played: a win as side 0 here is a loss
// as side 1 on the peer).
void add_mirrored_parts(PartList& parts) {
    const GameState& g = parts.g;
    const Stage stage = stage_of(g);
    if (stage == Stage::CHOICE || stage == Stage::DEPLOYMENT)
        parts.add(g.side_choice, sizeof g.side_choice, "tokens by instance, compared by role");
    parts.add(g.wins, sizeof g.wins, "tally by the local player, compared by side");
    parts.add(g.losses, sizeof g.losses, "tally by the local player, compared by side");
}

void mirrored_values(const GameState& g, bool is_server, const std::string& prefix, Image& image) {
    const Stage stage = stage_of(g);
    if (stage == Stage::CHOICE || stage == Stage::DEPLOYMENT) {
        image.value(prefix + "server_token", is_server ? g.side_choice[1] : g.side_choice[0]);
        image.value(prefix + "client_token", is_server ? g.side_choice[0] : g.side_choice[1]);
    }
    image.value(prefix + "games_won_by_side0", int64_t(g.wins[0]) + g.losses[1]);
    image.value(prefix + "games_won_by_side1", int64_t(g.wins[1]) + g.losses[0]);
}

// Every byte of g outside the ignored and mirrored parts, then the
// mirrored values. The bytes between fields are compared too: a record is
// zeroed whole when it is made and otherwise only written field by field
// or copied whole, so they are zero on both screens.
void add_record(const GameState& g, bool is_server, const std::string& record, Image& image) {
    std::vector<LocalPart> skipped;
    PartList parts{g, skipped};
    add_stage_parts(parts);
    add_mirrored_parts(parts);
    std::sort(skipped.begin(), skipped.end(),
              [](const LocalPart& a, const LocalPart& b) { return a.offset < b.offset; });
    size_t at = 0;
    for (const LocalPart& part : skipped) {
        if (part.offset > at) image.record_bytes(record, g, at, part.offset);
        at = std::max(at, part.offset + part.size);
    }
    if (at < sizeof(GameState)) image.record_bytes(record, g, at, sizeof(GameState));
    mirrored_values(g, is_server, record == "game" ? "" : record + ".", image);
}

Image image_of(const Instance& inst, bool with_spans) {
    Image image;
    image.with_spans = with_spans;
    image.bytes.reserve(16384);
    image.value("server_side", inst.is_server ? inst.local_side : inst.remote_side);
    add_record(inst.game, inst.is_server, "game", image);
    // The random sequence is seeded afresh before every use in the
    // deployment (the automatic completion of each side, which two players
    // may reach in either order) and when play begins. After a game over
    // it is drawn from again only in a game brought back by an undo (the
    // next game seeds it afresh).
    const Stage stage = stage_of(inst.game);
    if (stage != Stage::PLAY && stage != Stage::GAME_OVER) return image;
    const bool undo_possible = inst.snapshots[0].undo_valid || inst.snapshots[1].undo_valid;
    if (stage == Stage::PLAY || undo_possible) image.value("random_state", inst.rng.state);
    // Snapshots can be restored only in play and right after a game over;
    // play begins by invalidating both.
    for (int s = 0; s < 2; ++s) {
        const std::string name = "snapshots[" + std::to_string(s) + "]";
        image.value(name + ".undo_valid", inst.snapshots[s].undo_valid);
        if (inst.snapshots[s].undo_valid) add_record(inst.snapshots[s], inst.is_server, name, image);
    }
    return image;
}

// The named fields of the record, for the report.
struct Named {
    std::string name;
    size_t offset, size;
};

std::vector<Named> named_fields(const GameState& g) {
    std::vector<Named> named;
    const char* base = reinterpret_cast<const char*>(&g);
    auto add = [&](const std::string& name, const void* field, size_t size) {
        named.push_back({name, static_cast<size_t>(static_cast<const char*>(field) - base), size});
    };
    auto identity = [&](const std::string& p, const auto& o) {
        add(p + ".value", &o.value, sizeof o.value);
        add(p + ".side", &o.side, sizeof o.side);
        add(p + ".index", &o.index, sizeof o.index);
    };
    for (int i = 0; i < PIECE_COUNT; ++i) {
        const Piece& p = g.pieces[i];
        const std::string n = "pieces[" + std::to_string(i) + "]";
        identity(n, p);
        add(n + ".place", &p.place, sizeof p.place);
        add(n + ".opponent", &p.opponent, sizeof p.opponent);
        add("shown[" + std::to_string(i) + "]", &g.shown[i], sizeof g.shown[i]);
    }
    for (int r = 0; r < REGION_COUNT; ++r) {
        const Region& reg = g.regions[r];
        const std::string n = "regions[" + std::to_string(r) + "]";
        add(n + ".index", &reg.index, sizeof reg.index);
        const std::pair<const char*, const int32_t*> links[] = {
            {".beside_a", &reg.beside_a}, {".beside_b", &reg.beside_b}, {".up_a", &reg.up_a},
            {".up_b", &reg.up_b},         {".up_c", &reg.up_c},         {".down_a", &reg.down_a},
            {".down_b", &reg.down_b},     {".count", &reg.count},       {".capacity", &reg.capacity},
        };
        for (const auto& [name, field] : links) add(n + name, field, sizeof *field);
        for (int k = 0; k < MAX_OCCUPANTS; ++k)
            add(n + ".occupants[" + std::to_string(k) + "]", &reg.occupants[k], sizeof reg.occupants[k]);
        add(n + ".lower_half", &reg.lower_half, sizeof reg.lower_half);
    }
    for (int c = 0; c < CARD_COUNT; ++c) {
        const std::string n = "cards[" + std::to_string(c) + "]";
        identity(n, g.cards[c]);
        add(n + ".used", &g.cards[c].used, sizeof g.cards[c].used);
    }
    const std::pair<const char*, const int32_t*> ints[] = {
        {"current_side", &g.current_side},   {"phase", &g.phase},
        {"after_ack", &g.after_ack},         {"side_choice[0]", &g.side_choice[0]},
        {"side_choice[1]", &g.side_choice[1]}, {"intercept_piece", &g.intercept_piece},
        {"fighter_side1", &g.fighter_side1}, {"fighter_side0", &g.fighter_side0},
        {"attacker", &g.attacker},           {"defender", &g.defender},
        {"battle_region", &g.battle_region}, {"game_seed", &g.game_seed},
        {"to_deploy[0]", &g.to_deploy[0]},   {"to_deploy[1]", &g.to_deploy[1]},
        {"kept_card[0]", &g.kept_card[0]},   {"kept_card[1]", &g.kept_card[1]},
        {"wins[0]", &g.wins[0]},             {"wins[1]", &g.wins[1]},
        {"losses[0]", &g.losses[0]},         {"losses[1]", &g.losses[1]},
        {"winner", &g.winner},
    };
    for (const auto& [name, field] : ints) add(name, field, sizeof *field);
    const std::pair<const char*, const uint8_t*> flags[] = {
        {"region_card_pending", &g.region_card_pending}, {"card_returned", &g.card_returned},
        {"side_done[0]", &g.side_done[0]},               {"side_done[1]", &g.side_done[1]},
        {"retreat_allowed[0]", &g.retreat_allowed[0]},   {"retreat_allowed[1]", &g.retreat_allowed[1]},
        {"first_fight", &g.first_fight},                 {"substituted", &g.substituted},
        {"undo_valid", &g.undo_valid},                   {"conceded", &g.conceded},
    };
    for (const auto& [name, field] : flags) add(name, field, sizeof *field);
    return named;
}

// The field of the record at a byte offset and its value (a named
// field's whole value; elsewhere the byte's).
std::pair<std::string, int32_t> field_at(const GameState& g, size_t at) {
    for (const Named& n : named_fields(g)) {
        if (at < n.offset || at >= n.offset + n.size) continue;
        int32_t v = 0;
        if (n.size == 4) std::memcpy(&v, reinterpret_cast<const char*>(&g) + n.offset, 4);
        else v = reinterpret_cast<const uint8_t*>(&g)[n.offset];
        return {n.name, v};
    }
    return {lockstep_field_name(g, at), reinterpret_cast<const uint8_t*>(&g)[at]};
}

const GameState& record_named(const Instance& inst, const std::string& record) {
    if (record == "snapshots[0]") return inst.snapshots[0];
    if (record == "snapshots[1]") return inst.snapshots[1];
    return inst.game;
}

}  // namespace

std::string lockstep_difference(const Instance& a, const Instance& b) {
    if (image_of(a, false).bytes == image_of(b, false).bytes) return "";
    const Image ia = image_of(a, true);
    const Image ib = image_of(b, true);
    std::string diff;
    std::string last;
    int shown = 0;
    for (size_t k = 0; k < ia.spans.size() && k < ib.spans.size() && shown < 12; ++k) {
        const Span& sa = ia.spans[k];
        const Span& sb = ib.spans[k];
        if (sa.what != sb.what || sa.value != sb.value || sa.record_at != sb.record_at || sa.size != sb.size) {
            // The compared parts differ in shape (phase, occupant counts,
            // snapshot validity).
            diff += "layout differs at " + sa.what + " +" + std::to_string(sa.record_at) + " / " + sb.what + " +" +
                    std::to_string(sb.record_at) + "\n";
            break;
        }
        for (size_t i = 0; i < sa.size && shown < 12; ++i) {
            if (ia.bytes[sa.image_at + i] == ib.bytes[sb.image_at + i]) continue;
            std::string line;
            if (sa.value) {
                int64_t va, vb;
                std::memcpy(&va, &ia.bytes[sa.image_at], sizeof va);
                std::memcpy(&vb, &ib.bytes[sb.image_at], sizeof vb);
                line = sa.what + ": " + std::to_string(va) + " vs " + std::to_string(vb);
            } else {
                const size_t at = sa.record_at + i;
                const auto [name, va] = field_at(record_named(a, sa.what), at);
                const int32_t vb = field_at(record_named(b, sb.what), at).second;
                const std::string prefix = sa.what == "game" ? "" : sa.what + ".";
                line = prefix + name + ": " + std::to_string(va) + " vs " + std::to_string(vb);
            }
            if (line == last) continue;  // the other bytes of the same field
            diff += line + "\n";
            last = line;
            ++shown;
        }
    }
    if (diff.empty()) diff = "compared parts differ in length\n";
    return diff;
}

uint64_t lockstep_digest(const Instance& inst) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a over the compared bytes in order
    for (unsigned char b : image_of(inst, false).bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

std::vector<LocalPart> lockstep_ignored_parts(const GameState& g) {
    std::vector<LocalPart> parts;
    PartList list{g, parts};
    add_stage_parts(list);
    return parts;
}

std::string lockstep_field_name(const GameState& g, size_t offset) {
    for (const Named& n : named_fields(g))
        if (offset >= n.offset && offset < n.offset + n.size) return n.name;
    // Elsewhere in an object: its array, index and the byte within it.
    const char* base = reinterpret_cast<const char*>(&g);
    const struct {
        const char* name;
        const void* first;
        size_t element, count;
    } arrays[] = {
        {"pieces", g.pieces, sizeof(Piece), PIECE_COUNT},
        {"regions", g.regions, sizeof(Region), REGION_COUNT},
        {"cards", g.cards, sizeof(Card), CARD_COUNT},
    };
    for (const auto& a : arrays) {
        const auto start = static_cast<size_t>(static_cast<const char*>(a.first) - base);
        if (offset < start || offset >= start + a.element * a.count) continue;
        const size_t i = (offset - start) / a.element;
        return std::string(a.name) + "[" + std::to_string(i) + "] byte " + std::to_string(offset - start - i * a.element);
    }
    return "byte " + std::to_string(offset);
}
