// The scene: what one screen shows of the game, per instance.
//
// Not shared: the two screens of one game show it differently (each the
// other's pieces face down, its own hand nearest, at its own clock), so
// nothing here is compared and nothing here decides the game. The scene
// follows the game record (rules/game_state.h) through what the rule
// actions report (rules/scene_reports.h, shown by scene/show_reports.cpp);
// the words of the data file are kept with the objects they name.
#pragma once

#include <cstdint>
#include <string>

#include "rules/game_state.h"
#include "scene/scene_object.h"

struct CardLook : GameObject {
    double played_x, played_y;  // where the card is shown when played
    double home_x, home_y;      // rest place in the owner's hand
};

struct ButtonLook : GameObject {
    uint8_t dimmed;          // shown dimmed (not pressed)
    uint8_t panel_on_hover;  // the information panel may be shown for it
};

struct Scene {
    GameObject pieces[PIECE_COUNT];
    GameObject regions[REGION_COUNT];
    CardLook cards[CARD_COUNT];
    GameObject roster[PIECE_COUNT];  // copies of the opponent's pieces beside the board
    ButtonLook buttons[BUTTON_COUNT];
    CardLook card_back;      // face-down stand-in for the opponent's fight card
    GameObject flash;        // full-view flash after an undo (brightness only)
    int32_t hover_index;     // object under the mouse, -1 none
    int32_t hover_kind;      // 0 piece, 1 region, 2 card, 3 button, -1 none
    uint8_t card_back_shown; // card_back stands in for the opponent's card
    uint8_t opened[REGION_COUNT];  // the opponent's stack fanned out for inspection this turn
    // When the peer's undo offer (button 5) was shown on this screen, by
    // its clock; the offer may be accepted for UNDO_OFFER_MS only
    // (app/click_handler.h).
    int32_t undo_offer_ms;
};

// Every object with the visual defaults of its kind, nothing hovered.
void init_scene_defaults(Scene& s);
// The first broken rule of a scene's shape (a keyframe queue overrun, a
// flag that is neither 0 nor 1, a hover outside the objects), "" when none.
std::string scene_invariant_violation(const Scene& s);

// What the undo snapshots of the record need beside them: the picture at
// the moment each was taken, shown again when it is restored.
struct SceneKeeper {
    Scene live;
    Scene snapshots[2];
};
