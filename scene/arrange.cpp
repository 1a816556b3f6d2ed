#include "scene/arrange.h"

#include "app/instance.h"
#include "app/trace.h"
#include "rules/board.h"

namespace {

constexpr double PLAYED_CARD_Z = -45;
constexpr double PLAYED_CARD_SCALE = 1.2;
// How far a put-aside card steps back toward its owner.
constexpr double STEP_BACK_DISTANCE = 30;

int local_side() { return instance().local_side; }

bool own_piece(const Piece& p) { return p.side == local_side(); }

void to_centre(SceneObject& obj, const Region& r) { set_target_xy(obj, r.target.x, r.target.y); }

// Where a piece waits while it faces a region of several enemies: at the
// near edge of the region, seen from its own side.
void to_near_edge(Piece& p, const Region& r) {
    const double half = 0.5 * r.height;
    set_target_xy(p, r.target.x, p.side == 1 ? r.target.y - half : r.target.y + half);
}

// Offsets (dx, dy) from the region's centre for n = 1..5 occupants; the
// three-piece and larger patterns differ between the lower and upper half
// of the board.
struct Offset {
    int dx, dy;
};
const Offset ONE[1] = {{0, 0}};
const Offset TWO[2] = {{19, -17}, {-19, 17}};
const Offset THREE_LOWER[3] = {{0, -17}, {-38, 17}, {38, 19}};
const Offset THREE_UPPER[3] = {{38, -17}, {-38, -19}, {0, 17}};
const Offset FOUR_LOWER[4] = {{38, -19}, {-38, -17}, {-53, 17}, {53, 17}};
const Offset FOUR_UPPER[4] = {{53, -17}, {-53, -17}, {-38, 19}, {38, 17}};
const Offset FIVE_LOWER[5] = {{38, -19}, {-38, -17}, {-76, 17}, {0, 19}, {76, 17}};
const Offset FIVE_UPPER[5] = {{76, -17}, {0, -19}, {-76, -17}, {-38, 19}, {38, 17}};

const Offset* pattern(int n, bool lower_half) {
    switch (n) {
    case 1: return ONE;
    case 2: return TWO;
    case 3: return lower_half ? THREE_LOWER : THREE_UPPER;
    case 4: return lower_half ? FOUR_LOWER : FOUR_UPPER;
    case 5: return lower_half ? FIVE_LOWER : FIVE_UPPER;
    default: return nullptr;
    }
}

}  // namespace

bool remove_occupant(Region& region, int piece) {
    for (int i = 0; i < region.count && i < MAX_OCCUPANTS; ++i) {
        if (region.occupants[i] != piece) continue;
        for (int j = i; j + 1 < region.count && j + 1 < MAX_OCCUPANTS; ++j)
            region.occupants[j] = region.occupants[j + 1];
        region.count -= 1;
        return true;
    }
    trace_puts("Oh No!!!");
    return false;
}

bool insert_occupant(Region& region, int piece, int slot) {
    // A sixth piece has no entry to go to; the rules never send one there.
    if (region.count < 0 || region.count >= MAX_OCCUPANTS) return false;
    if (slot < 0) slot = 0;
    if (slot > region.count) slot = region.count;
    for (int j = region.count; j > slot; --j) region.occupants[j] = region.occupants[j - 1];
    region.occupants[slot] = piece;
    region.count += 1;
    return true;
}

void arrange_region(GameState& g, int region, bool animate) {
    Region& r = g.regions[region];
    const int n = r.count;
    if (n <= 0 || n > MAX_OCCUPANTS) return;
    if (animate)
        for (int i = 0; i < n; ++i) push_keyframe(g.pieces[r.occupants[i]], 0.2);
    const Offset* offsets = pattern(n, r.lower_half != 0);
    for (int i = 0; i < n; ++i)
        set_target_xy(g.pieces[r.occupants[i]], r.target.x + offsets[i].dx, r.target.y + offsets[i].dy);
}

void gather_region(GameState& g, int region, double d) {
    const Region& r = g.regions[region];
    for (int i = 0; i < r.count; ++i) {
        Piece& p = g.pieces[r.occupants[i]];
        if (d > 0) push_keyframe(p, d);
        to_centre(p, r);
    }
}

void cycle_region(GameState& g, int region) {
    Region& r = g.regions[region];
    if (r.count <= 0) return;
    const int first = r.occupants[0];
    for (int i = 0; i + 1 < r.count; ++i) r.occupants[i] = r.occupants[i + 1];
    r.occupants[r.count - 1] = first;
    if (region_owner(r) == local_side()) {
        arrange_region(g, region, true);
        return;
    }
    if (!r.opened) {
        // The opponent's stack collapses and fans out twice, so the player
        // sees that its order changed without seeing the faces.
        gather_region(g, region, 0.15);
        arrange_region(g, region, true);
        gather_region(g, region, 0.2);
        arrange_region(g, region, true);
    } else {
        arrange_region(g, region, false);
    }
    r.opened = 1;
}

void reveal_region(GameState& g, int region, int side) {
    const Region& r = g.regions[region];
    const bool owners_view = region_owner(r) == side;
    for (int i = 0; i < r.count; ++i) {
        Piece& p = g.pieces[r.occupants[i]];
        if (owners_view) {
            // One full turn, keeping a slight tilt: the owner sees that its
            // pieces were looked at.
            p.target.flip = 360;
            p.target.spin = 15;
            push_keyframe(p, 0.6);
            p.target.flip = 0;
        } else {
            push_keyframe(p, 0.2);
            p.target.flip = 0;
        }
    }
}

void conceal_piece(GameState& g, int piece) {
    Piece& p = g.pieces[piece];
    if (!own_piece(p)) p.target.flip = 180;
    if (p.side == 0) p.target.z = 0;
}

void reveal_enemy_piece(GameState& g, int piece, bool quick) {
    Piece& p = g.pieces[piece];
    if (own_piece(p)) return;
    p.target.z = LIFT_Z;
    if (!quick) push_keyframe(p, 0.5);
    push_keyframe(p, 0.25);
    p.target.flip = 0;
    p.target.spin = 0;
}

void raise_piece_for_fight(GameState& g, int piece, bool quick) {
    Piece& p = g.pieces[piece];
    if (own_piece(p)) {
        push_keyframe(p, 0.5);
    } else {
        if (!quick) push_keyframe(p, 0.9);
        push_keyframe(p, 0.25);
        p.target.flip = 0;
    }
    p.target.z = LIFT_Z;
    p.target.scale = 1;
    p.target.spin = 0;
}

void engage_pieces(GameState& g, int attacker, int defender) {
    Piece& a = g.pieces[attacker];
    Piece& d = g.pieces[defender];
    push_keyframe(a, 0.5);
    const double offset = 1.27 * d.target.scale * d.height;
    set_target_xy(a, d.target.x, a.side == 0 ? d.target.y + offset : d.target.y - offset);

    if (own_piece(d)) {
        push_keyframe(d, 0.5);
        d.target.z = LIFT_Z;
    } else {
        push_keyframe(d, 0.9);
        push_keyframe(d, 0.25);
        d.target.z = LIFT_Z;
        d.target.flip = 0;
    }
    d.target.spin = 0;
    d.target.scale = 1;

    if (!own_piece(a)) {
        a.target.z = LIFT_Z;
        push_keyframe(a, 0.5);
        push_keyframe(a, 0.25);
        a.target.flip = 0;
        a.target.spin = 0;
    }
    a.opponent = defender;
}

void confront_region(GameState& g, int piece) {
    Piece& p = g.pieces[piece];
    p.opponent = -1;
    if (p.place < 0 || p.place >= REGION_COUNT) return;
    const Region& r = g.regions[p.place];
    if (region_owner(r) == p.side) return;
    if (r.count == 2) {
        engage_pieces(g, piece, r.occupants[0]);
        return;
    }
    push_keyframe(p, 0.3);
    to_near_edge(p, r);
}

void relocate_piece(GameState& g, int piece, int region, int slot) {
    Piece& p = g.pieces[piece];
    if (p.place >= 0 && p.place < REGION_COUNT) {
        remove_occupant(g.regions[p.place], piece);
        arrange_region(g, p.place, true);
    }
    Region& a = g.regions[region];
    p.opponent = -1;
    if (region_owner(a) == 1 - p.side) {
        // Behind the enemies, so the region stays theirs until the fight.
        insert_occupant(a, piece, a.count);
        p.place = region;
        if (a.count == 2) {
            engage_pieces(g, piece, a.occupants[0]);
        } else {
            push_keyframe(p, 0.3);
            to_near_edge(p, a);
        }
        return;
    }
    insert_occupant(a, piece, slot);
    if (own_piece(p)) {
        arrange_region(g, region, true);
        p.target.time += 0.2;  // the mover takes 0.4 s where its neighbours shift in 0.2 s
        p.place = region;
        return;
    }
    // The opponent's move: the stack gathers, the mover turns face down and
    // the stack fans out again, so its new order stays hidden.
    for (int i = 0; i < a.count; ++i) {
        Piece& o = g.pieces[a.occupants[i]];
        push_keyframe(o, 0.4);
        to_centre(o, a);
    }
    if (p.target.flip != 180) {
        p.target.time -= 0.2;
        push_keyframe(p, 0.2);
        p.target.flip = 180;
    }
    p.target.z = 0;
    arrange_region(g, region, true);
    p.place = region;
}

void place_piece(GameState& g, int piece, int region, int slot) {
    Piece& p = g.pieces[piece];
    if (p.place >= 0 && p.place < REGION_COUNT) {
        const int old = p.place;
        remove_occupant(g.regions[old], piece);
        arrange_region(g, old, true);
    }
    insert_occupant(g.regions[region], piece, slot);
    arrange_region(g, region, true);
    p.place = region;
    p.target.time += 0.2;
    p.target.brightness = 1;
    p.target.z = 0;
}

int slot_in_region(const GameState& g, int piece) {
    const Piece& p = g.pieces[piece];
    if (p.place < 0 || p.place >= REGION_COUNT) return 0;
    const Region& r = g.regions[p.place];
    for (int i = 0; i < r.count && i < MAX_OCCUPANTS; ++i)
        if (r.occupants[i] == piece) return i;
    return 0;
}

void lift_piece(GameState& g, int piece) {
    Piece& p = g.pieces[piece];
    push_keyframe(p, 0.2);
    p.target.z = LIFT_Z;
    p.target.scale = 1;
}

void lower_piece(GameState& g, int piece) {
    Piece& p = g.pieces[piece];
    if (p.target.z == 0 && p.target.scale == 1) return;
    // A running animation is only retargeted.
    if (p.key_count == 0) push_keyframe(p, 0.2);
    p.target.z = 0;
    p.target.scale = 1;
}

void strike_piece(GameState& g, int piece, bool quick) {
    Piece& p = g.pieces[piece];
    if (p.place == -1) return;
    if (p.place >= 0 && p.place < REGION_COUNT) remove_occupant(g.regions[p.place], piece);
    if (!quick) push_keyframe(p, own_piece(p) ? 0.9 : 0.44);
    push_keyframe(p, 0.15);
    p.place = -1;
    p.target.marker = 1;
}

void recall_piece(GameState& g, int piece, int region) {
    RosterEntry& entry = g.roster[piece];
    push_keyframe(entry, 1.0);
    entry.target.brightness = 1;

    Piece& p = g.pieces[piece];
    Region& r = g.regions[region];
    p.target.marker = 0;
    p.target.z = 0;
    p.target.flip = 0;
    p.target.spin = 0;
    p.place = region;
    to_centre(p, r);
    insert_occupant(r, piece, 0);
    p.visible = 1;
    p.key_count = 0;  // shown there at once
    p.target.brightness = 1;
}

void park_card(GameState& g, int card) {
    Card& c = g.cards[card];
    set_target_xy(c, c.home_x, c.home_y);
    c.target.scale = 1;
    c.target.z = 0;
}

void show_card_played(GameState& g, int card) {
    Card& c = g.cards[card];
    if (c.key_count < MAX_KEYFRAMES) {
        set_target_xy(c, c.home_x, c.home_y);
        c.target.scale = 1;
        c.target.z = 0;
        push_keyframe(c, 0.3);
    }
    c.target.z = PLAYED_CARD_Z;
    set_target_xy(c, c.played_x, c.played_y);
    c.target.scale = PLAYED_CARD_SCALE;
}

void return_card(GameState& g, int card) {
    Card& c = g.cards[card];
    push_keyframe(c, 0.3);
    set_target_xy(c, c.home_x, c.home_y);
    c.target.scale = 1;
    c.target.z = 0;
}

void spend_card(GameState& g, int card) {
    Card& c = g.cards[card];
    push_keyframe(c, 0.4);
    if (card_number(card) >= 9) {
        push_keyframe(c, 0.4);
        c.target.brightness = 0;
    } else {
        c.target.marker = 1;
    }
    set_target_xy(c, c.home_x, c.home_y);
    c.target.scale = 1;
    c.target.z = 0;
    c.used = 1;
}

void step_back(GameState& g, int card) {
    Card& c = g.cards[card];
    push_keyframe(c, 0.5);
    push_keyframe(c, 0.3);
    c.target.y += card >= SIDE_CARDS ? -STEP_BACK_DISTANCE : STEP_BACK_DISTANCE;
    c.target.scale = 1;
    c.target.z = 0;
}

void restore_card(GameState& g, int card) {
    Card& c = g.cards[card];
    push_keyframe(c, 0.5);
    c.used = 0;
    c.target.marker = 0;
}
