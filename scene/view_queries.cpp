/*
 * Answers questions about what one instance's scene shows. It finds which piece, roster entry,
 * card, button or region lies under a point, what the mouse hovers, whether keyframes are queued,
 * where the board centre is, and the order pieces are drawn in. Hits come from hit_test and
 * hit_test_half, which share a best-depth argument across one scan. update_hover stores the hover
 * index and kind on the scene and returns whether either changed.
 */
#include "scene/view_queries.h"

#include <cmath>

#include "app/instance.h"
#include "rules/roles.h"
#include "scene/picking.h"

namespace {

// These are the values stored in hover_kind. NEW_GAME_SET_UP writes -1, the same as HOVER_NONE.
enum HoverKind : int { HOVER_NONE = -1, HOVER_PIECE = 0, HOVER_REGION = 1, HOVER_CARD = 2, HOVER_BUTTON = 3 };

// Scans every candidate with one shared depth: the nearest wins, and among
// equally near ones the last tested.
template <typename Object, typename Accept>
int nearest(const Object* objects, int count, int x, int y, Accept accept) {
    int best = PICK_START_DEPTH;
    int found = -1;
    for (int i = 0; i < count; ++i)
        if (accept(i) && hit_test(objects[i], x, y, best)) found = i;
    return found;
}

// Stops at the first candidate hit.
template <typename Object, typename Accept>
int first_hit(const Object* objects, int count, int x, int y, Accept accept) {
    int best = PICK_START_DEPTH;
    for (int i = 0; i < count; ++i)
        if (accept(i) && hit_test(objects[i], x, y, best)) return i;
    return -1;
}

bool any_object(int) { return true; }

// An object is pending while it has queued keyframes.
bool pending(const SceneObject& obj) { return obj.key_count > 0; }
bool shown_pending(const SceneObject& obj) { return obj.visible && obj.key_count > 0; }

}  // namespace

int pick_piece(const Scene& s, int x, int y) { return nearest(s.pieces, PIECE_COUNT, x, y, any_object); }

int pick_board_piece(const GameState& g, const Scene& s, int x, int y) {
    // Only pieces still in play (place other than -1) can be picked.
    return nearest(s.pieces, PIECE_COUNT, x, y, [&](int i) { return g.pieces[i].place != -1; });
}

int pick_roster_entry(const Scene& s, int x, int y) { return nearest(s.roster, PIECE_COUNT, x, y, any_object); }

int pick_card(const Scene& s, int x, int y) { return first_hit(s.cards, CARD_COUNT, x, y, any_object); }

int pick_combat_card(const Scene& s, int x, int y) {
    // The combat and special pickers split the cards by card_number at FIGHT_CARDS, so each card
    // belongs to exactly one of them.
    return first_hit(s.cards, CARD_COUNT, x, y, [](int i) { return card_number(i) < FIGHT_CARDS; });
}

int pick_special_card(const Scene& s, int x, int y) {
    return first_hit(s.cards, CARD_COUNT, x, y, [](int i) { return card_number(i) >= FIGHT_CARDS; });
}

int pick_button(const Scene& s, int x, int y) { return first_hit(s.buttons, BUTTON_COUNT, x, y, any_object); }

int pick_region(const Scene& s, int x, int y, int* half) {
    // The local side is passed on to hit_test_half. The first region hit wins, and half is written
    // only when a region is hit.
    const int local = instance().local_side;
    int best = PICK_START_DEPTH;
    for (int i = 0; i < REGION_COUNT; ++i) {
        int larger_y_half = 0;
        if (hit_test_half(s.regions[i], x, y, best, larger_y_half, local)) {
            if (half) *half = larger_y_half;
            return i;
        }
    }
    return -1;
}

// A flip of 0, 360 or -720 shows the front; 180 or 540 does not. The test uses exact equality, so
// 359.9 counts as not showing the front.
bool scene_shows_front(const GameObject& p) { return std::fmod(std::fabs(p.target.flip), 360.0) == 0.0; }

bool update_hover(const GameState& g, Scene& s, int x, int y) {
    int index = -1;
    int kind = HOVER_NONE;
    const int piece = pick_piece(s, x, y);
    const int entry = pick_roster_entry(s, x, y);
    const int card = pick_card(s, x, y);
    int region = -1;
    int button = -1;
    // A piece whose front this player has not seen tells nothing; its
    // roster entry does.
    const int local = instance().local_side;
    // Candidates are tried in priority order: a piece this side may see, a lit roster entry (which
    // reports its piece index), a region, a card with flip exactly 0, then a button. Regions and
    // buttons are looked up only when the earlier candidates fail.
    if (piece >= 0 && (local == 0 || local == 1) && piece_shown_to(g, piece, local)) {
        index = piece;
        kind = HOVER_PIECE;
    } else if (entry >= 0 && s.roster[entry].target.brightness != 0) {
        index = s.roster[entry].index;
        kind = HOVER_PIECE;
    } else if ((region = pick_region(s, x, y, nullptr)) >= 0) {
        index = region;
        kind = HOVER_REGION;
    } else if (card >= 0 && s.cards[card].target.flip == 0) {
        index = card;
        kind = HOVER_CARD;
    } else if ((button = pick_button(s, x, y)) >= 0) {
        index = button;
        kind = HOVER_BUTTON;
    }
    // The new hover is stored either way; the result only says whether index or kind changed.
    const bool changed = index != s.hover_index || kind != s.hover_kind;
    s.hover_index = index;
    s.hover_kind = kind;
    return changed;
}

bool animations_pending(const Scene& s) {
    for (const GameObject& p : s.pieces)
        if (pending(p)) return true;
    for (const GameObject& r : s.roster)
        if (pending(r)) return true;
    for (const CardLook& c : s.cards)
        if (pending(c)) return true;
    for (const ButtonLook& b : s.buttons)
        if (pending(b)) return true;
    return pending(s.card_back) || pending(s.flash);
}

bool visible_animations_pending(const GameState& g, const Scene& s) {
    for (const ButtonLook& b : s.buttons)
        if (shown_pending(b)) return true;
    // The first-player choice shows nothing but the buttons.
    if (g.phase == PHASE_FIRST_PLAYER) return false;
    for (const GameObject& p : s.pieces)
        if (shown_pending(p)) return true;
    for (const GameObject& r : s.roster)
        if (shown_pending(r)) return true;
    for (const CardLook& c : s.cards)
        if (shown_pending(c)) return true;
    return shown_pending(s.card_back) || shown_pending(s.flash);
}

int board_centre_x(const Scene& s) { return static_cast<int>(s.regions[0].target.x); }

int board_centre_y(const Scene& s) { return static_cast<int>(s.regions[6].target.y); }

void mirror_point(const Scene& s, double& x, double& y) {
    // This reflects the point through the board centre. With a centre of (300, 200), the point
    // (310, 180) becomes (290, 220).
    x = 2.0 * board_centre_x(s) - x;
    y = 2.0 * board_centre_y(s) - y;
}

// This is four region widths plus 18; a width of 40 gives 178.
int board_extent(const Scene& s) { return static_cast<int>(s.regions[0].width * 4 + 18); }

void sort_draw_order(const Scene& s, int order[PIECE_COUNT], int local_side) {
    // Farther pieces first. Only a strict difference swaps: two pieces at
    // the same depth keep their order from frame to frame instead of
    // trading places (and flickering) on every frame.
    const bool ascending = local_side == 0;
    for (int i = 1; i < PIECE_COUNT; ++i) {
        for (int j = i; j > 0; --j) {
            const double before = s.pieces[order[j - 1]].current.y;
            const double here = s.pieces[order[j]].current.y;
            const bool out_of_order = ascending ? before > here : before < here;
            // Breaking at the first in-order pair keeps the inner pass short, so an order still
            // valid from the last frame costs about one comparison per piece.
            if (!out_of_order) break;
            const int t = order[j - 1];
            order[j - 1] = order[j];
            order[j] = t;
        }
    }
}
