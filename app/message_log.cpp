#include "app/message_log.h"

#include <cstring>

#include "app/game_clock.h"

void init_message_log(MessageLog& log) {
    std::memset(&log, 0, sizeof log);
    clear(log.input);
    log.height_target = 4.0;
}

void add_line(MessageLog& log, const char* text, int kind) {
    log.newest = (log.newest + 1) % LOG_LINES;
    char* line = log.lines[log.newest];
    size_t n = text ? std::strlen(text) : 0;
    if (n > LOG_LINE_SIZE - 1) n = LOG_LINE_SIZE - 1;
    if (n > 0) std::memcpy(line, text, n);
    line[n] = '\0';
    log.kinds[log.newest] = kind;
    log.scroll = 0;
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
