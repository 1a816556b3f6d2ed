/*
 * Sets up a scene and checks its shape. init_scene_defaults zeroes the whole Scene, then gives
 * each object kind its look, index and side. scene_invariant_violation walks the objects in a
 * fixed order and returns the first broken rule as text, or an empty string when none is found.
 */
#include "scene/scene_state.h"

#include <cstdio>
#include <cstring>
#include <string>

void init_scene_defaults(Scene& s) {
    // Fields no initialiser sets, such as opened, card_back_shown, undo_offer_ms and the roster's
    // index and side, stay 0.
    std::memset(&s, 0, sizeof s);
    for (int i = 0; i < PIECE_COUNT; ++i) {
        init_piece_visuals(s.pieces[i]);
        init_piece_visuals(s.roster[i]);
        s.pieces[i].index = i;
        s.pieces[i].side = piece_side(i);
    }
    for (int i = 0; i < REGION_COUNT; ++i) {
        init_region_visuals(s.regions[i]);
        s.regions[i].index = i;
    }
    for (int k = 0; k < CARD_COUNT; ++k) {
        init_card_visuals(s.cards[k]);
        s.cards[k].index = k;
        // Cards from SIDE_CARDS onward belong to side 1.
        s.cards[k].side = k >= SIDE_CARDS ? 1 : 0;
    }
    init_card_visuals(s.card_back);
    for (ButtonLook& b : s.buttons) init_button_visuals(b);
    reset_scene_object(s.flash);
    // The flash stays visible but at brightness 0, so draw_screen_flash draws nothing until its
    // brightness is raised.
    s.flash.target.brightness = 0;
    s.hover_index = -1;
    s.hover_kind = -1;
}

namespace {

bool is_flag(int v) { return v == 0 || v == 1; }

// Returns at once when a message is already held, so only the earliest one survives. snprintf cuts
// longer text to 159 characters.
void check_object(std::string& first, const char* kind, int i, const SceneObject& obj) {
    if (!first.empty()) return;
    char line[160];
    if (obj.key_count < 0 || obj.key_count > MAX_KEYFRAMES)
        std::snprintf(line, sizeof line, "%s[%d].key_count = %d, not in 0..%d", kind, i, obj.key_count, MAX_KEYFRAMES);
    else if (!is_flag(obj.visible))
        std::snprintf(line, sizeof line, "%s[%d].visible = %d, not a flag", kind, i, obj.visible);
    else
        return;
    first = line;
}

}  // namespace

std::string scene_invariant_violation(const Scene& s) {
    std::string first;
    for (int i = 0; i < PIECE_COUNT; ++i) {
        check_object(first, "pieces", i, s.pieces[i]);
        check_object(first, "roster", i, s.roster[i]);
    }
    for (int k = 0; k < CARD_COUNT; ++k) check_object(first, "cards", k, s.cards[k]);
    for (int i = 0; i < REGION_COUNT; ++i) check_object(first, "regions", i, s.regions[i]);
    for (int b = 0; b < BUTTON_COUNT; ++b) {
        check_object(first, "buttons", b, s.buttons[b]);
        // dimmed is checked only while no earlier rule has failed.
        if (first.empty() && !is_flag(s.buttons[b].dimmed)) first = "buttons[" + std::to_string(b) + "].dimmed not a flag";
    }
    check_object(first, "card_back", 0, s.card_back);
    check_object(first, "flash", 0, s.flash);
    // Per-object faults take precedence over the scene-wide fields checked below.
    if (!first.empty()) return first;
    if (s.hover_kind < -1 || s.hover_kind > 3) return "hover_kind " + std::to_string(s.hover_kind);
    // The upper bound is CARD_COUNT for every hover_kind.
    if (s.hover_index < -1 || s.hover_index >= CARD_COUNT) return "hover_index " + std::to_string(s.hover_index);
    if (!is_flag(s.card_back_shown)) return "card_back_shown not a flag";
    for (int i = 0; i < REGION_COUNT; ++i)
        if (!is_flag(s.opened[i])) return "opened[" + std::to_string(i) + "] not a flag";
    return "";
}
