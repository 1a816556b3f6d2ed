#include "rules/lockstep.h"

#include <cstring>
#include <vector>

#include "app/instance.h"

namespace {

// Where the compared part of a record begins. A game being set up or
// played is compared whole. Before the next game is set up (the
// first-player choice) and in the result after a game over, the board and
// the turn and fight are the finished game's, kept for its picture: what
// follows is the next game, which lays them out afresh, or an undo, which
// replaces them by a snapshot (compared whole). An action of the peer that
// crossed a concession is applied on the peer's screen only, so there
// they may differ; the session part may not.
size_t compared_from(const GameState& g) {
    const bool choice = g.phase == PHASE_FIRST_PLAYER || g.phase == PHASE_WAITING;
    const bool game_over = g.phase == PHASE_RESULT && g.after_ack == AFTER_ACK_NEW_CHOICE;
    return choice || game_over ? SESSION_PART_OFFSET : 0;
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
    // The bytes between fields are compared too: a record is zeroed whole
    // when it is made and otherwise only written field by field or copied
    // whole, so they are zero on both screens.
    void record(const std::string& name, const GameState& g, size_t from) {
        if (with_spans) spans.push_back({bytes.size(), sizeof g - from, name, false, from});
        const auto* p = reinterpret_cast<const unsigned char*>(&g);
        bytes.insert(bytes.end(), p + from, p + sizeof g);
    }
};

// The live record and every undo snapshot that may be restored, each
// compared whole (snapshots are taken in play).
Image image_of(const Instance& inst, bool with_spans) {
    Image image;
    image.with_spans = with_spans;
    image.bytes.reserve(3 * sizeof(GameState) + 64);
    image.record("game", inst.game, compared_from(inst.game));
    for (int s = 0; s < 2; ++s) {
        const std::string name = "snapshots[" + std::to_string(s) + "]";
        image.value(name + ".undo_valid", inst.snapshots[s].undo_valid);
        if (inst.snapshots[s].undo_valid) image.record(name, inst.snapshots[s], 0);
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
        {"current_side", &g.current_side},     {"phase", &g.phase},
        {"after_ack", &g.after_ack},           {"side_choice[0]", &g.side_choice[0]},
        {"side_choice[1]", &g.side_choice[1]}, {"intercept_piece", &g.intercept_piece},
        {"fighter_side1", &g.fighter_side1},   {"fighter_side0", &g.fighter_side0},
        {"attacker", &g.attacker},             {"defender", &g.defender},
        {"battle_region", &g.battle_region},   {"game_seed", &g.game_seed},
        {"to_deploy[0]", &g.to_deploy[0]},     {"to_deploy[1]", &g.to_deploy[1]},
        {"kept_card[0]", &g.kept_card[0]},     {"kept_card[1]", &g.kept_card[1]},
        {"tokens[0]", &g.tokens[0]},           {"tokens[1]", &g.tokens[1]},
        {"server_side", &g.server_side},       {"winner", &g.winner},
        {"server_wins[0]", &g.server_wins[0]}, {"server_wins[1]", &g.server_wins[1]},
        {"server_losses[0]", &g.server_losses[0]}, {"server_losses[1]", &g.server_losses[1]},
    };
    for (const auto& [name, field] : ints) add(name, field, sizeof *field);
    add("random_state", &g.random_state, sizeof g.random_state);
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

size_t lockstep_compared_from(const GameState& g) { return compared_from(g); }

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
