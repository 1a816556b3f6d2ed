#include "text/panel_layout.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int PAD_TOP = 6;      // from the box's top to the name's highest row
constexpr int PAD_BOTTOM = 6;   // from the text's lowest row to the box's bottom
constexpr int GAP = 6;          // between the name and the description
constexpr int WIDEN_STEP = 40;  // each wider try
constexpr int FONT_SMALL = 0, FONT_MEDIUM = 1, FONT_LARGE = 2;
// The board panel's own text offsets: the name's baseline 24 pixels below
// its top, the description's 15 per name line plus 40.
constexpr int BOARD_NAME_BASELINE = 24;
constexpr int BOARD_LINE_STEP = 15;
constexpr int BOARD_DESCRIPTION_BASELINE = 40;

// Where a text's words land, as drawing lays them out at a baseline
// measured from the top: rows [top, bottom) from the top, the rightmost
// column reached, the widest word.
struct Extent {
    int lines = 0;
    bool any = false;
    int top = INT_MAX, bottom = INT_MIN, right = INT_MIN, widest = 0;
};

Extent simulate(const char* text, int left, int right, int baseline, int font, bool by_width,
                const MeasureWord& measure) {
    Extent e;
    int w = 0, h = 0;
    auto sized = [&](const char* word, int f, int& ww, int& hh) {
        if (!measure(word, f, ww, hh)) return false;
        w = ww;
        h = hh;
        return true;
    };
    // The wrapping counts y upward; with the window's height taken as 0,
    // y is minus the distance from the top.
    auto placed = [&](int x, int y) {
        const int top_row = text_top_row(y, h);
        e.any = true;
        e.top = std::min(e.top, -top_row - 1);
        e.bottom = std::max(e.bottom, -(top_row - h + 1));
        e.right = std::max(e.right, x + w);
        e.widest = std::max(e.widest, w);
    };
    e.lines = by_width ? wrap_words(left, -baseline, right, text, font, sized, placed)
                       : wrap_words_in_font(left, -baseline, right, text, font, PANEL_LINE_SPACING,
                                            sized, placed);
    return e;
}

bool inside(const PanelRect& inner, const PanelRect& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

bool overlap(const PanelRect& a, const PanelRect* b) {
    return b && a.left < b->right && b->left < a.right && a.top < b->bottom && b->top < a.bottom;
}

bool text_inside(const Extent& e, const PanelRect& box) {
    return !e.any || (e.right <= box.right - PANEL_EDGE_MARGIN && e.bottom <= box.bottom - PANEL_EDGE_MARGIN &&
                      e.top >= box.top);
}

// The board panel with its own fonts and offsets.
bool board_layout(const PanelRect& board, const PanelRect& room, const PanelRect* keep_clear,
                  const char* name, const char* description, const MeasureWord& measure,
                  InfoPanelLayout& out) {
    if (!inside(board, room) || overlap(board, keep_clear)) return false;
    const int left = board.left + PANEL_TEXT_INSET, right = board.right - PANEL_TEXT_INSET;
    const int name_baseline = board.top + BOARD_NAME_BASELINE;
    const Extent n = simulate(name, left, right, name_baseline, FONT_LARGE, true, measure);
    const int description_baseline =
        board.top + BOARD_LINE_STEP * n.lines + BOARD_DESCRIPTION_BASELINE;
    const Extent d = simulate(description, left, right, description_baseline, FONT_SMALL, true, measure);
    if (!text_inside(n, board) || !text_inside(d, board)) return false;
    out = {board, true, true, FONT_LARGE, FONT_SMALL, name_baseline, description_baseline,
           board.bottom, true};
    return true;
}

// The texts in exactly these fonts in a column from left to right, the
// box's top at top: their baselines and the box's height they need.
struct Stack {
    int name_baseline, description_baseline, height;
    int name_widest, description_widest;
};

Stack stack(const char* name, const char* description, int left, int right, int top,
            int name_font, int description_font, const MeasureWord& measure) {
    const Extent n0 = simulate(name, left, right, 0, name_font, false, measure);
    const Extent d0 = simulate(description, left, right, 0, description_font, false, measure);
    Stack s{};
    s.name_baseline = n0.any ? top + PAD_TOP - n0.top : top + PAD_TOP;
    const int name_bottom = n0.any ? s.name_baseline + n0.bottom : top + PAD_TOP;
    s.description_baseline = d0.any ? name_bottom + GAP - d0.top : name_bottom;
    const int text_bottom = d0.any ? s.description_baseline + d0.bottom : name_bottom;
    s.height = text_bottom + PAD_BOTTOM - top;
    s.name_widest = n0.widest;
    s.description_widest = d0.widest;
    return s;
}

// The top of a box of this height in the room: where the board panel's
// top is when the room allows, else moved up; then, when that covers the
// object to keep clear, just below it or just above it. INT_MIN when no
// place is left.
int place_top(const PanelRect& board, const PanelRect& room, const PanelRect* keep_clear, int left,
              int right, int height) {
    const int top = std::min(std::max(board.top, room.top), room.bottom - height);
    if (top < room.top) return INT_MIN;
    const auto clear = [&](int t) {
        return t >= room.top && t + height <= room.bottom &&
               !overlap({left, t, right, t + height}, keep_clear);
    };
    if (clear(top)) return top;
    if (keep_clear) {
        if (clear(keep_clear->bottom + PANEL_EDGE_MARGIN)) return keep_clear->bottom + PANEL_EDGE_MARGIN;
        if (clear(keep_clear->top - PANEL_EDGE_MARGIN - height)) return keep_clear->top - PANEL_EDGE_MARGIN - height;
    }
    return INT_MIN;
}

// The first of the grown panels that fits, from the board panel's width
// up to the room's.
bool grown_layout(const PanelRect& board, const PanelRect& room, const PanelRect* keep_clear,
                  const char* name, const char* description, const MeasureWord& measure,
                  InfoPanelLayout& out) {
    const int room_width = std::max(1, room.right - room.left);
    const int room_height = room.bottom - room.top;
    const int board_height = board.bottom - board.top;
    // The panel keeps the side of the window it stands on and widens
    // toward the middle.
    const bool keeps_right = board.left + board.right >= room.left + room.right;
    int width = std::clamp(board.right - board.left, 1, room_width);
    for (;;) {
        int left, right;
        if (keeps_right) {
            right = std::min(board.right, room.right);
            left = std::max(right - width, room.left);
            right = left + width;
        } else {
            left = std::max(board.left, room.left);
            right = std::min(left + width, room.right);
            left = right - width;
        }
        const int column_left = left + PANEL_TEXT_INSET, column_right = right - PANEL_TEXT_INSET;
        const int column = column_right - column_left;
        for (int description_font : {FONT_MEDIUM, FONT_SMALL}) {
            for (int name_font = FONT_LARGE; name_font >= description_font; --name_font) {
                // Laid out with the box's top at 0, then moved down.
                const Stack s = stack(name, description, column_left, column_right, 0, name_font,
                                      description_font, measure);
                if (s.description_widest > column) break;  // a smaller description font may fit
                if (s.name_widest > column) continue;      // a smaller name font may fit
                const int height = std::max(s.height, std::min(board_height, room_height));
                const int top = place_top(board, room, keep_clear, left, right, height);
                if (top == INT_MIN) continue;  // a smaller name takes less room
                out = {{left, top, right, top + height}, false, false, name_font, description_font,
                       top + s.name_baseline, top + s.description_baseline, top + height, true};
                return true;
            }
        }
        if (width >= room_width) return false;
        width = std::min(width + WIDEN_STEP, room_width);
    }
}

}  // namespace

InfoPanelLayout layout_info_panel(const PanelRect& board_panel, const PanelRect& free,
                                  const PanelRect* keep_clear, const char* name,
                                  const char* description, const MeasureWord& measure) {
    const PanelRect room{free.left + PANEL_EDGE_MARGIN, free.top + PANEL_EDGE_MARGIN,
                         free.right - PANEL_EDGE_MARGIN, free.bottom - PANEL_EDGE_MARGIN};
    InfoPanelLayout out{};
    // Reading the whole text comes before seeing the object under it.
    for (const PanelRect* clear : {keep_clear, static_cast<const PanelRect*>(nullptr)}) {
        if (board_layout(board_panel, room, clear, name, description, measure, out)) return out;
        if (grown_layout(board_panel, room, clear, name, description, measure, out)) return out;
        if (!keep_clear) break;
    }

    // Nothing fits: the whole room in the smallest font; what would fall
    // under the log is left out.
    const Stack s = stack(name, description, room.left + PANEL_TEXT_INSET,
                          room.right - PANEL_TEXT_INSET, room.top, FONT_SMALL, FONT_SMALL, measure);
    return {room, false, false, FONT_SMALL, FONT_SMALL, s.name_baseline, s.description_baseline,
            room.bottom - PANEL_EDGE_MARGIN, false};
}
