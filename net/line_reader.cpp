/*
 * Turns received bytes into lines. feed_line_reader appends bytes to raw, and next_line scans them
 * from raw_begin, copying characters into line until a line end, then hands the line out.
 * line_reader_room moves unread bytes to the front before reporting the free space, so the buffer
 * never wraps. line_length, has_nul and after_cr stay set between calls, so a line, or a CR LF
 * pair, may span several feeds.
 */
#include "net/line_reader.h"

#include <climits>
#include <cstring>

#include "app/trace.h"

void reset_line_reader(LineReader& r) {
    r.raw_begin = r.raw_end = 0;
    r.line_length = 0;
    r.line[0] = '\0';
    r.has_nul = false;
    r.after_cr = false;
}

int line_reader_room(LineReader& r) {
    // Compacts only after bytes have been taken. For example, with begin 1000 and end 1500, 500
    // bytes move to the front and the room becomes 4096 - 500.
    if (r.raw_begin > 0) {
        std::memmove(r.raw, r.raw + r.raw_begin, static_cast<size_t>(r.raw_end - r.raw_begin));
        r.raw_end -= r.raw_begin;
        r.raw_begin = 0;
    }
    return LINE_READER_RAW - r.raw_end;
}

int feed_line_reader(LineReader& r, const char* data, int n) {
    const int room = line_reader_room(r);
    // A caller given less than n must keep the rest and feed it later.
    if (n > room) n = room;
    if (n <= 0) return 0;
    std::memcpy(r.raw + r.raw_end, data, static_cast<size_t>(n));
    r.raw_end += n;
    return n;
}

namespace {

// A line has ended: true when it is one to hand out.
bool finish_line(LineReader& r) {
    const int length = r.line_length;
    const bool has_nul = r.has_nul;
    r.line_length = 0;
    r.has_nul = false;
    if (length > LINE_READER_MAX) {
        trace_printf("WARNING!!! Line of %d characters dropped (longer than %d)\n", length,
                     LINE_READER_MAX);
        return false;
    }
    if (has_nul) {
        trace_puts("WARNING!!! Line holding a NUL byte dropped");
        return false;
    }
    r.line[length] = '\0';
    // An empty line, such as the gap between two LFs, is used up but not handed out.
    return length > 0;
}

}  // namespace

bool next_line(LineReader& r, char* out, int size) {
    while (r.raw_begin < r.raw_end) {
        const char c = r.raw[r.raw_begin++];
        // after_cr survives across calls, so a CR ending one feed and an LF starting the next
        // count as one line end.
        if (r.after_cr) {
            r.after_cr = false;
            if (c == '\n') continue;
        }
        if (c == '\r' || c == '\n') {
            r.after_cr = c == '\r';
            if (!finish_line(r)) continue;
            if (size > 0) {
                // Lines holding a NUL never get here, so strlen equals the stored length. A
                // 10-character line given size 4 comes out as 3 characters.
                int n = static_cast<int>(std::strlen(r.line));
                if (n > size - 1) n = size - 1;
                std::memcpy(out, r.line, static_cast<size_t>(n));
                out[n] = '\0';
            }
            return true;
        }
        if (c == '\0') r.has_nul = true;
        // Characters past LINE_READER_MAX are counted but not stored, and the count stops at
        // INT_MAX. A very long line is still recognised as too long when it ends.
        if (r.line_length < LINE_READER_MAX) r.line[r.line_length] = c;
        if (r.line_length < INT_MAX) ++r.line_length;
    }
    return false;
}
