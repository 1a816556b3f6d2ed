// Which hovered object gets an information panel, and where the hovered
// thing stands on screen for the panel to leave it uncovered.
#include "text/hover_panel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class HoverPanel : public testing::Test {
protected:
    void SetUp() override {
        g = std::make_unique<GameState>();
        init_object_defaults(*g);
        sc = std::make_unique<Scene>();
        init_scene_defaults(*sc);
        for (ButtonLook& b : sc->buttons) b.visible = 1;
        for (int b : {BUTTON_READY_SIDE0, BUTTON_READY_SIDE1}) sc->buttons[b].panel_on_hover = 1;
    }
    const GameObject* shown(int kind, int index) {
        sc->hover_kind = kind;
        sc->hover_index = index;
        return hover_panel_object(*sc);
    }
    std::unique_ptr<GameState> g;
    std::unique_ptr<Scene> sc;
};

TEST_F(HoverPanel, PiecesRegionsCardsAndShownButtons) {
    Scene& s = *sc;
    s.buttons[BUTTON_READY_SIDE0].dimmed = 1;  // not yet pressed
    s.buttons[BUTTON_READY_SIDE1].dimmed = 0;  // pressed
    struct Case {
        int kind, index;
        const GameObject* panel;
    } cases[] = {
        {0, 17, &s.pieces[17]},
        {1, 15, &s.regions[15]},
        {2, 21, &s.cards[21]},
        {3, BUTTON_TOKEN_SECOND, &s.buttons[BUTTON_TOKEN_SECOND]},
        {3, BUTTON_TOKEN_CHANCE, &s.buttons[BUTTON_TOKEN_CHANCE]},
        {3, BUTTON_UNDO_ACCEPT, &s.buttons[BUTTON_UNDO_ACCEPT]},
        {3, BUTTON_READY_SIDE0, &s.buttons[BUTTON_READY_SIDE0]},
        {3, BUTTON_READY_SIDE1, nullptr},
        {0, PIECE_COUNT, nullptr},
        {1, REGION_COUNT, nullptr},
        {2, CARD_COUNT, nullptr},
        {3, BUTTON_COUNT, nullptr},
        {4, 0, nullptr},
        {-1, -1, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(c.kind, c.index), c.panel) << c.kind << " " << c.index;
    // A button hidden while the mouse rested on it: an offer that lapsed.
    s.buttons[BUTTON_UNDO_ACCEPT].visible = 0;
    EXPECT_EQ(shown(3, BUTTON_UNDO_ACCEPT), nullptr);
    s.buttons[BUTTON_READY_SIDE0].visible = 0;
    EXPECT_EQ(shown(3, BUTTON_READY_SIDE0), nullptr);
}

TEST_F(HoverPanel, TheHoveredThingOnScreenIsThePieceOrItsRosterEntry) {
    GameState& rec = *g;
    Scene& s = *sc;
    auto place = [](SceneObject& o, int left, int right, int top, int bottom) {
        o.drawn = 1;
        o.screen_rect[0] = left;
        o.screen_rect[1] = right;
        o.screen_rect[2] = top;
        o.screen_rect[3] = bottom;
    };
    place(s.pieces[4], 10, 50, 100, 120);
    s.roster[7].index = 4;
    place(s.roster[7], 400, 440, 5, 25);
    s.hover_kind = 0;
    s.hover_index = 4;
    PanelRect r{};
    // Seen from side 1, whose player sees piece 4 only while it is shown.
    show_to_opponent(rec, 4);  // its front seen: the piece itself
    ASSERT_TRUE(hovered_screen_rect(rec, s, 1, r));
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 100);
    EXPECT_EQ(r.right, 50);
    EXPECT_EQ(r.bottom, 120);
    hide_from_opponent(rec, 4);  // its back shown: hovered through its roster entry
    ASSERT_TRUE(hovered_screen_rect(rec, s, 1, r));
    EXPECT_EQ(r.left, 400);
    EXPECT_EQ(r.top, 5);
    ASSERT_TRUE(hovered_screen_rect(rec, s, 0, r));  // its owner always sees it
    EXPECT_EQ(r.left, 10);
    ASSERT_TRUE(hovered_screen_rect(rec, s, 1, r));
    EXPECT_EQ(r.left, 400);
    EXPECT_EQ(r.top, 5);
    s.roster[7].drawn = 0;
    EXPECT_FALSE(hovered_screen_rect(rec, s, 1, r));

    place(s.regions[3], 200, 300, 210, 250);
    s.hover_kind = 1;
    s.hover_index = 3;
    ASSERT_TRUE(hovered_screen_rect(rec, s, 1, r));
    EXPECT_EQ(r.bottom, 250);
    s.hover_index = -1;
    EXPECT_FALSE(hovered_screen_rect(rec, s, 1, r));
}

}  // namespace
