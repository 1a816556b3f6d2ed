/*
 * Computes where the tokens, cards, roster copies, pieces and panel buttons go, as seen from the
 * local side. Positions come from fixed grid tables in board units. They are then reflected
 * through the board centre according to the local side and the owner. Each function reads
 * instance().local_side and the board centre and writes object targets, mostly through
 * set_target_xy; some also clear key_count to start an object afresh. layout_roster copies the
 * pieces whole, so it carries whatever state the pieces hold when it is called.
 */
#include "scene/layout.h"

#include "app/instance.h"
#include "app/trace.h"
#include "rules/roles.h"
#include "scene/view_queries.h"

namespace {

constexpr double TOKEN_WIDTH = 246;
constexpr double TOKEN_HEIGHT = 108;
constexpr double TOKEN_GAP = 60;
constexpr double PANEL_BUTTON_SIZE = 120;

// A side's nine pieces (and the roster's copies) fill these cells in index order.
const int GRID_COLUMN[SIDE_PIECES] = {0, 0, 0, 0, 1, 1, 1, 2, 2};
const int GRID_ROW[SIDE_PIECES] = {0, 1, 2, 3, 0, 1, 2, 0, 1};
// Card number j of either hand sits at this cell.
const int CARD_COLUMN[SIDE_CARDS] = {0, 0, 0, 1, 1, 1, 2, 2, 3, 3, 4};
const int CARD_ROW[SIDE_CARDS] = {0, 1, 2, 0, 1, 2, 0, 1, 1, 0, 0};

void mirror_x(const Scene& s, double& x) { x = 2.0 * board_centre_x(s) - x; }
void mirror_y(const Scene& s, double& y) { y = 2.0 * board_centre_y(s) - y; }

}  // namespace

void place_tokens(Scene& s, bool fade_in) {
    // Side 1 reverses the column: for side 0, token 0 sits at centre y + 168 (108 + 60) and token
    // 2 at centre y - 168; for side 1 the two swap places.
    const int sign = instance().local_side == 1 ? -1 : 1;
    for (int i = 0; i < TOKEN_COUNT; ++i) {
        ButtonLook& b = s.buttons[i];
        b.width = TOKEN_WIDTH;
        b.height = TOKEN_HEIGHT;
        b.panel_on_hover = 0;
        set_target_xy(b, board_centre_x(s), board_centre_y(s) - sign * (i - 1) * (TOKEN_HEIGHT + TOKEN_GAP));
        if (fade_in) show_object(b, 0.1 * i);
    }
}

void layout_cards(Scene& s) {
    const int local = instance().local_side;
    for (int k = 0; k < CARD_COUNT; ++k) {
        CardLook& c = s.cards[k];
        const int j = card_number(k);
        // Card numbers from FIGHT_CARDS up are special: they are shifted by (10, 4) from their
        // grid cell and are played where they lie.
        const bool special = j >= FIGHT_CARDS;
        c.visible = 1;
        c.target.z = 0;
        c.target.flip = 0;
        c.target.spin = 0;
        c.target.marker = 0;
        c.target.scale = 1;
        // For example, card number 4 is column 1, row 1, so x = (width + 5) - 110 and y = 498 -
        // (height + 4), before any mirroring.
        double x = CARD_COLUMN[j] * (c.width + 5) - 110;
        double y = 498 - CARD_ROW[j] * (c.height + 4);
        if (special) {
            x += 10;
            y += 4;
        }
        if (c.side == 1) mirror_y(s, y);
        if (local == 1) mirror_x(s, x);
        set_target_xy(c, x, y);
        c.home_x = x;
        c.home_y = y;
        if (special) {
            // Played in place, a little toward its owner's edge.
            c.played_x = x;
            c.played_y = c.side == 0 ? y - 10 : y + 10;
        } else {
            double px = 0.1 * c.target.scale * (c.width + 10) - 100;
            double py = board_centre_y(s) + 0.6 * (c.height + 10);
            if (local == 1) mirror_x(s, px);
            if (c.side == 1) mirror_y(s, py);
            c.played_x = px;
            c.played_y = py;
        }
    }
    // The face-down stand-in for the opponent's chosen card.
    s.card_back = s.cards[local == 0 ? SIDE_CARDS + 5 : 5];
    // The copy made just above brings the card's size and pose along, taken from index SIDE_CARDS
    // + 5 for local side 0 and from 5 for local side 1; here it is hidden, turned face down and
    // darkened.
    s.card_back.visible = 0;
    s.card_back.target.flip = 180;
    s.card_back.target.marker = 0;
    s.card_back.target.brightness = 0;
}

void deal_cards(Scene& s) {
    for (int k = 0; k < CARD_COUNT; ++k) {
        CardLook& c = s.cards[k];
        c.visible = 1;
        c.target.flip = 0;
        c.target.spin = 0;
        c.target.marker = 0;
        c.target.brightness = 1;
        // Scale is 0 while both keyframes are pushed and becomes 1 only after them; card number 0
        // gets no pause, while number 4 waits 0.2 before its 0.2 step.
        c.target.scale = 0;
        c.key_count = 0;
        // Dealt in one after the other: each card grows from nothing in turn.
        const double pause = 0.05 * card_number(k);
        if (pause > 0) push_keyframe(c, pause);
        push_keyframe(c, 0.2);
        c.target.scale = 1;
    }
    s.card_back.target.flip = 180;
    s.card_back.target.brightness = 0;
    s.card_back.visible = 0;
}

void layout_roster(Scene& s) {
    const int local = instance().local_side;
    // cell advances only for the opponent's pieces, so they fill grid cells 0 to 8 in index order,
    // and the hidden own pieces leave no gaps.
    int cell = 0;
    for (int i = 0; i < PIECE_COUNT; ++i) {
        GameObject& r = s.roster[i];
        r = s.pieces[i];
        r.key_count = 0;
        r.target.flip = 0;
        r.target.spin = 0;
        r.target.scale = 1;
        r.target.brightness = 1;
        if (r.side == local) {
            r.visible = 0;
            continue;
        }
        double x = GRID_COLUMN[cell] * (r.width + 6) - 100;
        double y = 512 - GRID_ROW[cell] * (r.height + 6);
        ++cell;
        // The grid is laid out for local side 1; local side 0 reflects it through the board centre
        // on both axes.
        if (local == 0) {
            mirror_x(s, x);
            mirror_y(s, y);
        }
        set_target_xy(r, x, y);
    }
}

void layout_lineup(Scene& s) {
    const int local = instance().local_side;
    for (int i = 0; i < PIECE_COUNT; ++i) {
        GameObject& p = s.pieces[i];
        p.key_count = 0;
        p.target.z = 0;
        p.target.spin = 0;
        p.target.marker = 0;
        p.target.ghost = 0;
        // The own pieces stand in the grid, the opponent's in one unseen heap.
        const bool own = p.side == local;
        // Own piece i takes cell i - side * SIDE_PIECES, its index within its side, so piece 14 of
        // side 1 takes cell 5; every opponent piece shares cell 5, face down and dark.
        const int cell = own ? i - p.side * SIDE_PIECES : 5;
        p.target.flip = own ? 0 : 180;
        p.target.brightness = own ? 1 : 0;
        double x = (p.width + 10) * GRID_COLUMN[cell] * p.target.scale - 100;
        double y = 505 - (p.height + 10) * GRID_ROW[cell] * p.target.scale;
        if (p.side == 1) {
            mirror_x(s, x);
            mirror_y(s, y);
        }
        set_target_xy(p, x, y);
    }

    ButtonLook& ready0 = s.buttons[BUTTON_READY_SIDE0];
    ButtonLook& ready1 = s.buttons[BUTTON_READY_SIDE1];
    ButtonLook& undo = s.buttons[BUTTON_UNDO_ACCEPT];
    // The ready buttons sit 20 units either side of pieces 5 and 14, which land in cell 5 whether
    // they are own or the opponent's.
    set_target_xy(ready0, s.pieces[5].target.x - 20, s.pieces[5].target.y);
    set_target_xy(ready1, s.pieces[14].target.x + 20, s.pieces[14].target.y);
    for (int b = BUTTON_READY_SIDE0; b <= BUTTON_UNDO_ACCEPT; ++b) {
        s.buttons[b].width = PANEL_BUTTON_SIZE;
        s.buttons[b].height = PANEL_BUTTON_SIZE;
    }
    ready0.panel_on_hover = 1;
    ready1.panel_on_hover = 1;
    undo.panel_on_hover = 0;
    set_target_xy(undo, -30, -10);
    if (local == 0) {
        mirror_x(s, undo.target.x);
        mirror_y(s, undo.target.y);
    }
    // For local side 0 the index BUTTON_READY_SIDE1 - local picks the side-1 ready button; its x
    // is reflected after it is placed, so it crosses to the other side of the board centre.
    mirror_x(s, s.buttons[BUTTON_READY_SIDE1 - local].target.x);
}

void trace_board_geometry(const Scene& s) {
    trace_printf("%d %d %d\n", board_centre_x(s), board_centre_y(s), board_extent(s));
}
