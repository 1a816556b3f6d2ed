#include "text/hover_panel.h"

namespace {

// A button keeps the hover until the mouse moves: one that was hidden
// meanwhile (an undo offer that lapsed, tokens after the choice) shows
// nothing.
bool button_shows_panel(const Button& b, int index) {
    if (!b.visible) return false;
    if (index == BUTTON_READY_SIDE0 || index == BUTTON_READY_SIDE1) return b.panel_on_hover && b.dimmed;
    return true;
}

}  // namespace

const GameObject* hover_panel_object(const GameState& g) {
    const int i = g.hover_index;
    if (i < 0) return nullptr;
    switch (g.hover_kind) {
    case 0: return i < PIECE_COUNT ? &g.pieces[i] : nullptr;
    case 1: return i < REGION_COUNT ? &g.regions[i] : nullptr;
    case 2: return i < CARD_COUNT ? &g.cards[i] : nullptr;
    case 3: return i < BUTTON_COUNT && button_shows_panel(g.buttons[i], i) ? &g.buttons[i] : nullptr;
    default: return nullptr;
    }
}

bool hovered_screen_rect(const GameState& g, int local_side, PanelRect& rect) {
    const int i = g.hover_index;
    const SceneObject* shown = nullptr;
    if (g.hover_kind == 0 && i >= 0 && i < PIECE_COUNT) {
        const Piece& p = g.pieces[i];
        const bool front = (local_side == 0 || local_side == 1) && piece_shown_to(g, i, local_side);
        if (p.drawn && front) shown = &p;
        for (int e = 0; e < PIECE_COUNT && !shown; ++e)
            if (g.roster[e].index == i && g.roster[e].drawn) shown = &g.roster[e];
    } else if (const GameObject* o = hover_panel_object(g)) {
        shown = o;
    }
    if (!shown || !shown->drawn) return false;
    const int32_t* r = shown->screen_rect;  // left, right, top, bottom
    rect = {r[0], r[2], r[1], r[3]};
    return true;
}
