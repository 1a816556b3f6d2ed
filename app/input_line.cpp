/*
 * Keeps an editable line as two NUL-terminated halves split at the cursor: before holds the text
 * to its left and after the text to its right. Cursor moves shift characters between the halves,
 * and editing works only at the cursor. insert_char limits the left half to INPUT_BEFORE_LIMIT
 * characters and the whole line to LINE_CAPACITY, which keeps every move within one 512-byte half.
 * text() joins both halves into a single static buffer.
 */
#include "app/input_line.h"

#include <cstring>

#include "app/game_clock.h"

namespace {

// Both halves share this room: a half is a 512-byte text, so the whole line
// is kept at 511 characters and no move between the halves can overrun one.
constexpr int LINE_CAPACITY = 511;

int total(const InputLine& line) { return line.before_len + line.after_len; }

void append_before(InputLine& line, char ch) {
    // This does no bounds check; callers keep the limits.
    line.before[line.before_len++] = ch;
    line.before[line.before_len] = '\0';
}

char take_first_after(InputLine& line) {
    const char ch = line.after[0];
    std::memmove(line.after, line.after + 1, static_cast<size_t>(line.after_len));  // with the NUL
    --line.after_len;
    return ch;
}

}  // namespace

void clear(InputLine& line) {
    line.before[0] = '\0';
    line.after[0] = '\0';
    line.before_len = 0;
    line.after_len = 0;
    line.blink = 0;
}

void insert_char(InputLine& line, char ch) {
    // Both limits hold here: with before at 200 and after at 311 the total is 511, so the
    // character is refused.
    if (line.before_len >= INPUT_BEFORE_LIMIT || total(line) >= LINE_CAPACITY) return;
    append_before(line, ch);
}

void set_text(InputLine& line, const char* s) {
    clear(line);
    if (!s) return;
    for (; *s; ++s) insert_char(line, *s);
}

void backspace(InputLine& line) {
    if (line.before_len <= 0) return;
    line.before[--line.before_len] = '\0';
}

void delete_forward(InputLine& line) {
    if (line.after_len <= 0) return;
    take_first_after(line);
}

void move_left(InputLine& line) {
    if (line.before_len <= 0) return;
    // after_len+1 bytes, with the NUL, move up one place to free after[0].
    std::memmove(line.after + 1, line.after, static_cast<size_t>(line.after_len) + 1);
    line.after[0] = line.before[line.before_len - 1];
    ++line.after_len;
    line.before[--line.before_len] = '\0';
}

// The character always crosses to the left half; the line's total is bounded,
// so it fits even when the left half is longer than typing alone allows.
void move_right(InputLine& line) {
    if (line.after_len <= 0) return;
    append_before(line, take_first_after(line));
}

void move_home(InputLine& line) {
    // The line goes through a temporary because after is both a source and the target; copying
    // before into it directly would overwrite text still to be read. The total of at most 511
    // characters fits in one half.
    char joined[sizeof line.after];
    std::memcpy(joined, line.before, static_cast<size_t>(line.before_len));
    std::memcpy(joined + line.before_len, line.after, static_cast<size_t>(line.after_len) + 1);
    std::memcpy(line.after, joined, static_cast<size_t>(total(line)) + 1);
    line.after_len = total(line);
    line.before[0] = '\0';
    line.before_len = 0;
}

void move_end(InputLine& line) {
    // before can hold up to 511 characters here, beyond the typing limit, because the total is
    // bounded.
    std::memcpy(line.before + line.before_len, line.after, static_cast<size_t>(line.after_len) + 1);
    line.before_len += line.after_len;
    line.after[0] = '\0';
    line.after_len = 0;
}

const char* text(const InputLine& line) {
    // One buffer serves every InputLine, so each call overwrites the text returned by the previous
    // one.
    static char joined[sizeof line.before + sizeof line.after];
    std::memcpy(joined, line.before, static_cast<size_t>(line.before_len));
    std::memcpy(joined + line.before_len, line.after, static_cast<size_t>(line.after_len) + 1);
    return joined;
}

bool is_empty(const InputLine& line) { return total(line) == 0; }

int length(const InputLine& line) { return total(line); }

bool blink_changed(InputLine& line) {
    // The phase flips every 500 ms: 1250 ms gives 0 and 1700 ms gives 1.
    const uint8_t phase = static_cast<uint8_t>((static_cast<uint32_t>(game_clock.now()) / 500u) % 2u);
    const bool changed = phase != line.blink;
    line.blink = phase;
    return changed;
}

bool handle_edit_key(InputLine& line, int sym) {
    switch (sym) {
    case KEY_BACKSPACE: backspace(line); return true;
    case KEY_DELETE: delete_forward(line); return true;
    case KEY_RIGHT: move_right(line); return true;
    case KEY_LEFT: move_left(line); return true;
    case KEY_HOME: move_home(line); return true;
    case KEY_END: move_end(line); return true;
    default: return false;
    }
}
