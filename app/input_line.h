// An editable line of text with a cursor (chat and console line, and the
// connection screen's address line).
#pragma once

#include <cstdint>

struct InputLine {
    char before[512];     // text left of the cursor, NUL-terminated
    char after[512];      // text right of the cursor, NUL-terminated
    uint8_t blink;        // cursor phase last reported by blink_changed: 1 = bar shown
    int32_t before_len;   // strlen(before)
    int32_t after_len;    // strlen(after)
};

// before never grows past this many characters through insert_char.
constexpr int INPUT_BEFORE_LIMIT = 255;

void clear(InputLine& line);
void insert_char(InputLine& line, char ch);
void set_text(InputLine& line, const char* s);
void backspace(InputLine& line);
void delete_forward(InputLine& line);
void move_left(InputLine& line);
void move_right(InputLine& line);
void move_home(InputLine& line);
void move_end(InputLine& line);
// before followed by after, in a buffer owned by the module (valid until the next call).
const char* text(const InputLine& line);
bool is_empty(const InputLine& line);
int length(const InputLine& line);
// Cursor phase from game_clock: true when it differs from line.blink (which is updated).
bool blink_changed(InputLine& line);
// Backspace, Delete, Left, Right, Home, End; true for these keys even when nothing changed.
bool handle_edit_key(InputLine& line, int sym);

// SDL 1.2 key symbols used by the program (the values of SDLKey).
enum KeySym : int {
    KEY_BACKSPACE = 8,
    KEY_TAB = 9,
    KEY_RETURN = 13,
    KEY_ESCAPE = 27,
    KEY_Z = 122,
    KEY_DELETE = 127,
    KEY_KP2 = 258,
    KEY_KP8 = 264,
    KEY_KP_MINUS = 269,
    KEY_KP_PLUS = 270,
    KEY_KP_ENTER = 271,
    KEY_UP = 273,
    KEY_DOWN = 274,
    KEY_RIGHT = 275,
    KEY_LEFT = 276,
    KEY_HOME = 278,
    KEY_END = 279,
    KEY_PAGEUP = 280,
    KEY_PAGEDOWN = 281,
    KEY_F1 = 282,
    KEY_F2 = 283,
    KEY_F3 = 284,
    KEY_F4 = 285,
    KEY_F12 = 293,
};
// Ctrl or Alt held (left/right Ctrl, left/right Alt in SDL's modifier state).
constexpr int MOD_CTRL_ALT_MASK = 0x3C0;
