#include "app/message_log.h"

#include <cmath>
#include <cstring>

#include "app/game_clock.h"
#include "text/wrap.h"

void init_message_log(MessageLog& log) {
    std::memset(&log, 0, sizeof log);
    clear(log.input);
    log.height_target = 4.0;
}

namespace {

void store_line(MessageLog& log, const char* text, size_t n, int kind) {
    log.newest = (log.newest + 1) % LOG_LINES;
    char* line = log.lines[log.newest];
    if (n > LOG_LINE_SIZE - 1) n = LOG_LINE_SIZE - 1;
    if (n > 0) std::memcpy(line, text, n);
    line[n] = '\0';
    log.kinds[log.newest] = kind;
    log.scroll = 0;
}

}  // namespace

void add_line(MessageLog& log, const char* text, int kind) {
    const char* p = text ? text : "";
    if (kind != LOG_SYSTEM) {
        store_line(log, p, std::strlen(p), kind);
        return;
    }
    constexpr size_t LIMIT = LOG_LINE_SIZE - 1;
    do {
        size_t take = std::strlen(p);
        const char* next = p + take;
        if (take > LIMIT) {
            // p[LIMIT] is the first character that does not fit: a blank
            // there ends a full line.
            size_t blank = LIMIT;
            while (blank > 0 && p[blank] != ' ') --blank;
            take = blank > 0 ? blank : LIMIT;
            next = blank > 0 ? p + blank + 1 : p + LIMIT;
        }
        store_line(log, p, take, kind);
        p = next;
    } while (*p);
}

void animate_height(MessageLog& log, double lines, double seconds) {
    const uint32_t now = static_cast<uint32_t>(game_clock.now());
    log.height_start = log.height;
    log.height_target = lines;
    log.height_start_ms = static_cast<int32_t>(now);
    log.height_end_ms = static_cast<int32_t>(now + static_cast<uint32_t>(static_cast<int32_t>(seconds * 1000)));
}

// Times are compared as unsigned tick counts, so an animation that spans the
// wrap of the millisecond counter still runs its full length. A zero-length
// animation is finished at once instead of dividing by zero.
void update_height(MessageLog& log) {
    const uint32_t now = static_cast<uint32_t>(game_clock.now());
    const uint32_t start = static_cast<uint32_t>(log.height_start_ms);
    const uint32_t end = static_cast<uint32_t>(log.height_end_ms);
    if (end < now || end == start) {
        log.height = log.height_target;
        return;
    }
    const double left = static_cast<double>(end - now);
    const double span = static_cast<double>(end - start);
    log.height = log.height_target + (log.height_start - log.height_target) * left / span;
}

// Row -1 is the input line's row: it shows a log line only while scrolled
// back. Rows count upward from the lowest log row.
int log_row_line(const MessageLog& log, int row) {
    if (row < 0 && log.scroll == 0) return -1;
    const int i = (log.newest - row - log.scroll + 1000) % LOG_LINES;
    return i < 0 ? i + LOG_LINES : i;
}

int log_panel_pixels(const MessageLog& log) {
    const double lines = log.height > log.height_target ? log.height : log.height_target;
    if (!(lines > 0)) return 5;
    return static_cast<int>(std::ceil(12 * lines + 5));
}

int log_panel_rows(const MessageLog& log, int width, const MeasureSpan& measure,
                   LogRow rows[LOG_PANEL_MAX_ROWS + 1]) {
    int shown = 0;
    if (log.height >= 1) shown = log.height > LOG_PANEL_MAX_ROWS + 1 ? LOG_PANEL_MAX_ROWS + 1
                                                                        : static_cast<int>(std::floor(log.height));
    // Rows first .. last; scrolled back, the input line's row shows a log line too.
    const int first = log.scroll == 0 ? 0 : -1;
    int last = shown - 2;
    if (last > LOG_PANEL_MAX_ROWS - 1) last = LOG_PANEL_MAX_ROWS - 1;
    int count = 0;
    int row = first;
    for (int slot = first; row <= last; ++slot) {
        const int i = log_row_line(log, slot);
        if (i < 0 || i >= LOG_LINES) break;
        // Every row holds at least one character: a line has at most
        // LOG_LINE_SIZE - 1 rows.
        TextSpan spans[LOG_LINE_SIZE];
        const int n = split_rows(log.lines[i], width, measure, spans, LOG_LINE_SIZE);
        // The line's last row lowest.
        for (int k = n - 1; k >= 0 && row <= last; --k, ++row)
            rows[count++] = {i, spans[k].start, spans[k].length, row};
    }
    return count;
}

void log_kind_colour(int kind, int rgb[3]) {
    static const int colours[3][3] = {
        {1, 128, 255},    // chat from the opponent
        {255, 128, 1},    // chat typed here, and the input line
        {204, 204, 204},  // system text
    };
    // A kind outside the three is shown as system text.
    const int* c = colours[(kind >= 0 && kind < 3) ? kind : LOG_SYSTEM];
    rgb[0] = c[0];
    rgb[1] = c[1];
    rgb[2] = c[2];
}
