/*
 * Turns the rule record into animation on this screen's Scene. Each function reads regions,
 * occupants, owners and opponents from GameState and rewrites the target pose (x, y, z, flip,
 * spin, scale, brightness, marker) of piece, card or card-back objects. push_keyframe calls with a
 * duration are interleaved with the target changes, so moving an assignment across a call changes
 * the motion. Which pieces turn face up or down depends on local_side, so the two screens build
 * different poses from the same record.
 */
#include "scene/arrange.h"

#include "app/instance.h"
#include "rules/board.h"

namespace {

// Played cards and the card back rise to this z and scale. With the size factor (300 - z) * scale
// / 300 from pose_modelview, these draw at 345 / 300 * 1.2 = 1.38 times rest size.
constexpr double PLAYED_CARD_Z = -45;
constexpr double PLAYED_CARD_SCALE = 1.2;
// How far a put-aside card steps back toward its owner.
constexpr double STEP_BACK_DISTANCE = 30;

// Read on every call, so each ownership test below follows the side this instance plays.
int local_side() { return instance().local_side; }

// A negative or too large opponent index counts as none, so it is never used to index s.pieces.
bool valid_opponent(const GameState& g, int piece) {
    const int o = g.pieces[piece].opponent;
    return o >= 0 && o < PIECE_COUNT;
}

// Compares the scene object's side, not the record's, with this screen's side.
bool own_piece(const GameObject& p) { return p.side == local_side(); }

// Aims at the region's target, so a region that is still moving is met where it will end.
void to_centre(SceneObject& obj, const GameObject& r) { set_target_xy(obj, r.target.x, r.target.y); }

// Where a piece waits while it faces a region of several enemies: at the
// near edge of the region, seen from its own side.
void to_near_edge(GameObject& p, const GameObject& r) {
    // Side 1 waits half a region above the centre and any other side half below. A region centred
    // at y = 200 and 60 high puts side 1 at 170 and side 0 at 230.
    const double half = 0.5 * r.height;
    set_target_xy(p, r.target.x, p.side == 1 ? r.target.y - half : r.target.y + half);
}

// Offsets (dx, dy) from the region's centre for n = 1..5 occupants; the
// three-piece and larger patterns differ between the lower and upper half
// of the board.
struct Offset {
    int dx, dy;
};
// Entry i is for occupant i in region order. At a region centred on (400, 300), two occupants go
// to (419, 283) and (381, 317).
const Offset ONE[1] = {{0, 0}};
const Offset TWO[2] = {{19, -17}, {-19, 17}};
const Offset THREE_LOWER[3] = {{0, -17}, {-38, 17}, {38, 19}};
const Offset THREE_UPPER[3] = {{38, -17}, {-38, -19}, {0, 17}};
const Offset FOUR_LOWER[4] = {{38, -19}, {-38, -17}, {-53, 17}, {53, 17}};
const Offset FOUR_UPPER[4] = {{53, -17}, {-53, -17}, {-38, 19}, {38, 17}};
const Offset FIVE_LOWER[5] = {{38, -19}, {-38, -17}, {-76, 17}, {0, 19}, {76, 17}};
const Offset FIVE_UPPER[5] = {{76, -17}, {0, -19}, {-76, -17}, {-38, 19}, {38, 17}};

// Each table holds exactly n entries; any n outside 1 to 5 yields nullptr.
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

// Only the first n occupants are placed, at the scene region's target plus the pattern offsets,
// and n outside 1 to MAX_OCCUPANTS does nothing. With animate, each occupant first gets a 0.2 s
// keyframe so it glides; without it, the target is only rewritten.
void arrange_stack(const GameState& g, Scene& s, int region, int n, bool animate) {
    const Region& r = g.regions[region];
    const GameObject& look = s.regions[region];
    if (n <= 0 || n > MAX_OCCUPANTS) return;
    if (animate)
        for (int i = 0; i < n; ++i) push_keyframe(s.pieces[r.occupants[i]], 0.2);
    // lower_half picks the mirrored pattern for three or more occupants; one and two use the same
    // table either way.
    const Offset* offsets = pattern(n, r.lower_half != 0);
    for (int i = 0; i < n; ++i)
        set_target_xy(s.pieces[r.occupants[i]], look.target.x + offsets[i].dx, look.target.y + offsets[i].dy);
}

void arrange_region(const GameState& g, Scene& s, int region, bool animate) {
    arrange_stack(g, s, region, g.regions[region].count, animate);
}

// Collapses every occupant onto the region centre. A d above 0 pushes a keyframe of d seconds
// first, while d <= 0 only retargets.
void gather_region(const GameState& g, Scene& s, int region, double d) {
    const Region& r = g.regions[region];
    for (int i = 0; i < r.count; ++i) {
        GameObject& p = s.pieces[r.occupants[i]];
        if (d > 0) push_keyframe(p, d);
        to_centre(p, s.regions[region]);
    }
}

// On the owner's screen the stack simply fans out again. For the opponent, the first call per
// region plays the collapse-and-fan twice; once opened[region] is set, later calls re-fan without
// animation.
void show_stack_reordered(const GameState& g, Scene& s, int region) {
    const Region& r = g.regions[region];
    // An empty region has nothing to move and leaves opened untouched.
    if (r.count <= 0) return;
    if (region_owner(r) == local_side()) {
        arrange_region(g, s, region, true);
        return;
    }
    if (!s.opened[region]) {
        // The opponent's stack collapses and fans out twice, so the player
        // sees that its order changed without seeing the faces.
        gather_region(g, s, region, 0.15);
        arrange_region(g, s, region, true);
        gather_region(g, s, region, 0.2);
        arrange_region(g, s, region, true);
    } else {
        arrange_region(g, s, region, false);
    }
    s.opened[region] = 1;
}

// side is the viewer, compared with the region's owner, and each occupant gets its own keyframes.
// In the non-owner's case each piece turns face up after a 0.2 s keyframe.
void reveal_region(const GameState& g, Scene& s, int region, int side) {
    const Region& r = g.regions[region];
    const bool owners_view = region_owner(r) == side;
    for (int i = 0; i < r.count; ++i) {
        GameObject& p = s.pieces[r.occupants[i]];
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

// Only the opponent's pieces turn face down on this screen. Side 0 pieces also go back to z 0,
// whichever screen this is. No keyframe is pushed.
void conceal_piece(Scene& s, int piece) {
    GameObject& p = s.pieces[piece];
    if (!own_piece(p)) p.target.flip = 180;
    if (p.side == 0) p.target.z = 0;
}

// The local player's own pieces are left as they are. An enemy piece is lifted, then turned face
// up and straight after a 0.25 s keyframe, with a 0.5 s keyframe before that unless quick.
void reveal_enemy_piece(Scene& s, int piece, bool quick) {
    GameObject& p = s.pieces[piece];
    if (own_piece(p)) return;
    p.target.z = LIFT_Z;
    if (!quick) push_keyframe(p, 0.5);
    push_keyframe(p, 0.25);
    p.target.flip = 0;
    p.target.spin = 0;
}

// Both cases end lifted, at scale 1 and unspun. The enemy piece also turns face up after 0.9 s and
// 0.25 s keyframes, or only the 0.25 s one when quick.
void raise_piece_for_fight(Scene& s, int piece, bool quick) {
    GameObject& p = s.pieces[piece];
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

// Order: the attacker slides beside the defender, the defender rises (face up if it is the
// opponent's), then an enemy attacker rises and turns face up.
void engage_pieces(Scene& s, int attacker, int defender) {
    GameObject& a = s.pieces[attacker];
    GameObject& d = s.pieces[defender];
    push_keyframe(a, 0.5);
    // The attacker stands 1.27 scaled defender heights away, on its own side. A defender at y =
    // 300, 40 high at scale 1, puts a side 0 attacker at 350.8 and a side 1 attacker at 249.2.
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
}

// Does nothing for a piece off the board or in a region its own side owns. A valid opponent leads
// to the fight pose; otherwise the piece waits at the near edge after a 0.3 s keyframe.
void show_confrontation(const GameState& g, Scene& s, int piece) {
    const Piece& p = g.pieces[piece];
    if (p.place < 0 || p.place >= REGION_COUNT) return;
    const Region& r = g.regions[p.place];
    if (region_owner(r) == p.side) return;
    if (valid_opponent(g, piece)) {
        engage_pieces(s, piece, p.opponent);
        return;
    }
    push_keyframe(s.pieces[piece], 0.3);
    to_near_edge(s.pieces[piece], s.regions[p.place]);
}

// Three cases by destination: a region held by the mover's enemy, one entered by this screen's own
// piece, or one entered by the opponent's piece.
void show_piece_moved(const GameState& g, Scene& s, int piece, int region) {
    const Region& a = g.regions[region];
    GameObject& p = s.pieces[piece];
    if (region_owner(a) == 1 - g.pieces[piece].side) {
        // Behind the enemies, so the region stays theirs until the fight.
        if (valid_opponent(g, piece)) {
            engage_pieces(s, piece, g.pieces[piece].opponent);
        } else {
            push_keyframe(p, 0.3);
            to_near_edge(p, s.regions[region]);
        }
        return;
    }
    if (own_piece(p)) {
        arrange_region(g, s, region, true);
        p.target.time += 0.2;  // the mover takes 0.4 s where its neighbours shift in 0.2 s
        return;
    }
    // The opponent's move: the stack gathers, the mover turns face down and
    // the stack fans out again, so its new order stays hidden.
    for (int i = 0; i < a.count; ++i) {
        GameObject& o = s.pieces[a.occupants[i]];
        push_keyframe(o, 0.4);
        to_centre(o, s.regions[region]);
    }
    // Only a piece not already face down gets the extra flip keyframe.
    if (p.target.flip != 180) {
        p.target.time -= 0.2;
        push_keyframe(p, 0.2);
        p.target.flip = 180;
    }
    p.target.z = 0;
    arrange_region(g, s, region, true);
}

// Timed like an own move: the stack re-fans with 0.2 s keyframes and the placed piece's leg gets
// 0.2 s more. The piece ends at full brightness and z 0.
void show_piece_placed(const GameState& g, Scene& s, int piece, int region) {
    arrange_region(g, s, region, true);
    GameObject& p = s.pieces[piece];
    p.target.time += 0.2;
    p.target.brightness = 1;
    p.target.z = 0;
}

void lift_piece(Scene& s, int piece) {
    GameObject& p = s.pieces[piece];
    push_keyframe(p, 0.2);
    p.target.z = LIFT_Z;
    p.target.scale = 1;
}

void lower_piece(Scene& s, int piece) {
    GameObject& p = s.pieces[piece];
    // A piece already down at scale 1 gets no keyframe, so repeated calls add nothing.
    if (p.target.z == 0 && p.target.scale == 1) return;
    // A running animation is only retargeted.
    if (p.key_count == 0) push_keyframe(p, 0.2);
    p.target.z = 0;
    p.target.scale = 1;
}

// Unless quick, a longer keyframe comes first (0.9 s for the local player's piece, 0.44 s for the
// opponent's), before the 0.15 s one that sets the marker.
void strike_piece(Scene& s, int piece, bool quick) {
    GameObject& p = s.pieces[piece];
    if (!quick) push_keyframe(p, own_piece(p) ? 0.9 : 0.44);
    push_keyframe(p, 0.15);
    p.target.marker = 1;
}

// Two objects change. The roster entry brightens over a 1 s keyframe, and the piece is reset to
// visible, face up and unmarked at the region centre.
void recall_piece(Scene& s, int piece, int region) {
    GameObject& entry = s.roster[piece];
    push_keyframe(entry, 1.0);
    entry.target.brightness = 1;

    GameObject& p = s.pieces[piece];
    p.target.marker = 0;
    p.target.z = 0;
    p.target.flip = 0;
    p.target.spin = 0;
    to_centre(p, s.regions[region]);
    p.visible = 1;
    p.key_count = 0;  // shown there at once
    p.target.brightness = 1;
}

// Rest pose at home, set without a keyframe.
void park_card(Scene& s, int card) {
    CardLook& c = s.cards[card];
    set_target_xy(c, c.home_x, c.home_y);
    c.target.scale = 1;
    c.target.z = 0;
}

// If there is keyframe room, a 0.3 s leg first brings the card back to its rest pose at home. When
// the keyframes are full, only the played pose at played_x, played_y is set.
void show_card_played(Scene& s, int card) {
    CardLook& c = s.cards[card];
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

void return_card(Scene& s, int card) {
    CardLook& c = s.cards[card];
    push_keyframe(c, 0.3);
    set_target_xy(c, c.home_x, c.home_y);
    c.target.scale = 1;
    c.target.z = 0;
}

// Cards numbered 9 and up, which include the special cards 9, 10, 20 and 21, fade to brightness 0
// over a second 0.4 s keyframe. Lower numbers stay visible with the marker set. Either way the
// card ends at home.
void spend_card(Scene& s, int card) {
    CardLook& c = s.cards[card];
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
}

// Indices from SIDE_CARDS up step toward smaller y, and lower indices toward larger y, by 30 after
// 0.5 s and 0.3 s keyframes. The position is not reset first, so a second call steps back further.
void step_back(Scene& s, int card) {
    CardLook& c = s.cards[card];
    push_keyframe(c, 0.5);
    push_keyframe(c, 0.3);
    c.target.y += card >= SIDE_CARDS ? -STEP_BACK_DISTANCE : STEP_BACK_DISTANCE;
    c.target.scale = 1;
    c.target.z = 0;
}

// Clears the marker that spend_card sets on cards below 9, after a 0.5 s keyframe.
void restore_card(Scene& s, int card) {
    CardLook& c = s.cards[card];
    push_keyframe(c, 0.5);
    c.target.marker = 0;
}

// Goes home over a 0.3 s keyframe while fading to brightness 0; card_back_shown is cleared at
// once.
void withdraw_card_back(Scene& s) {
    CardLook& back = s.card_back;
    push_keyframe(back, 0.3);
    set_target_xy(back, back.home_x, back.home_y);
    back.target.scale = 1;
    back.target.z = 0;
    back.target.brightness = 0;
    s.card_back_shown = 0;
}

// Mirrors show_card_played. The back is first set dark at home, then, after an optional 0.3 s leg,
// lifted to the played pose, visible and at full brightness.
void show_card_back_played(Scene& s) {
    CardLook& back = s.card_back;
    set_target_xy(back, back.home_x, back.home_y);
    back.target.scale = 1;
    back.target.z = 0;
    back.target.brightness = 0;
    if (back.key_count < MAX_KEYFRAMES) push_keyframe(back, 0.3);
    back.target.z = PLAYED_CARD_Z;
    set_target_xy(back, back.played_x, back.played_y);
    back.target.scale = PLAYED_CARD_SCALE;
    back.visible = 1;
    back.target.brightness = 1;
    s.card_back_shown = 1;
}

// Unlike withdraw_card_back, no keyframe is pushed: the back turns invisible now and is reset to
// home for the next show.
void hide_card_back(Scene& s) {
    CardLook& back = s.card_back;
    back.visible = 0;
    set_target_xy(back, back.home_x, back.home_y);
    back.target.scale = 1;
    back.target.z = 0;
    s.card_back_shown = 0;
}

// Repeated calls add no legs, since the keyframe is pushed only when the piece is not already face
// down.
void turn_face_down(GameObject& p) {
    if (p.target.flip != 180) push_keyframe(p, 0.2);
    p.target.flip = 180;
}
