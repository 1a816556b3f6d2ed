/*
 * Finds the object whose information panel goes with the mouse hover, and where that object was
 * drawn. hover_panel_object turns the scene's hover kind and index into a piece, region, card or
 * button, and hovered_screen_rect uses it for everything but pieces, which may be stood in for by
 * a roster entry.
 */
#include "text/hover_panel.h"

namespace {

// A button keeps the hover until the mouse moves: one that was hidden
// meanwhile (an undo offer that lapsed, tokens after the choice) shows
// nothing.
bool button_shows_panel(const ButtonLook& b, int index) {
    if (!b.visible) return false;
    // Ready buttons show a panel only when they are marked to and dimmed; any other visible button
    // always does.
    if (index == BUTTON_READY_SIDE0 || index == BUTTON_READY_SIDE1) return b.panel_on_hover && b.dimmed;
    return true;
}

}  // namespace

const GameObject* hover_panel_object(const Scene& s) {
    const int i = s.hover_index;
    if (i < 0) return nullptr;
    // Kinds 0 to 3 are pieces, regions, cards and buttons; an index past its array, or any other
    // kind, gives nullptr.
    switch (s.hover_kind) {
    case 0: return i < PIECE_COUNT ? &s.pieces[i] : nullptr;
    case 1: return i < REGION_COUNT ? &s.regions[i] : nullptr;
    case 2: return i < CARD_COUNT ? &s.cards[i] : nullptr;
    case 3: return i < BUTTON_COUNT && button_shows_panel(s.buttons[i], i) ? &s.buttons[i] : nullptr;
    default: return nullptr;
    }
}

bool hovered_screen_rect(const GameState& g, const Scene& s, int local_side, PanelRect& rect) {
    const int i = s.hover_index;
    const SceneObject* shown = nullptr;
    if (s.hover_kind == 0 && i >= 0 && i < PIECE_COUNT) {
        const GameObject& p = s.pieces[i];
        // A local side other than 0 or 1 never counts as seeing the front, so the roster is
        // searched instead.
        const bool front = (local_side == 0 || local_side == 1) && piece_shown_to(g, i, local_side);
        if (p.drawn && front) shown = &p;
        // The first drawn roster entry holding this piece's index stands in for it; the loop stops
        // once one is found.
        for (int e = 0; e < PIECE_COUNT && !shown; ++e)
            if (s.roster[e].index == i && s.roster[e].drawn) shown = &s.roster[e];
    } else if (const GameObject* o = hover_panel_object(s)) {
        shown = o;
    }
    if (!shown || !shown->drawn) return false;
    const int32_t* r = shown->screen_rect;  // left, right, top, bottom
    // screen_rect holds left, right, top, bottom while PanelRect takes left, top, right, bottom,
    // hence the reordered indices.
    rect = {r[0], r[2], r[1], r[3]};
    return true;
}
