#include "text/status_line.h"

namespace {
// Room under the lowest baseline for the parts of letters below it, and
// above the top row for capitals.
constexpr int BELOW_BASELINE = 6;
constexpr int ABOVE_TOP_ROW = 12;
}  // namespace

StatusLayout layout_status_line(const char* text, int width_pixels, int log_top,
                                const MeasureSpan& measure) {
    StatusLayout l{};
    l.top = log_top;
    if (!text || !text[0]) return l;
    const int width = width_pixels - 2 * STATUS_TEXT_LEFT;
    const int rows = split_rows(text, width > 1 ? width : 1, measure, l.rows, STATUS_MAX_ROWS);
    l.count = rows < STATUS_MAX_ROWS ? rows : STATUS_MAX_ROWS;
    l.baseline = log_top + BELOW_BASELINE + STATUS_ROW_PIXELS * (l.count - 1);
    l.top = l.baseline + ABOVE_TOP_ROW;
    return l;
}

int status_line_pixels(const StatusLayout& layout, int log_top) { return layout.top - log_top; }
