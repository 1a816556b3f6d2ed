#include "text/wrap.h"

#include <cstring>

int clamp_font(int font) {
    if (font < 0) return 0;
    if (font > FONT_COUNT - 1) return FONT_COUNT - 1;
    return font;
}

int wrap_font(double left, double right, int font) {
    const double width = right - left;
    if (width >= 130) font += 1;
    else if (width <= 80) font -= 1;
    return clamp_font(font);
}

int word_gap(int font) { return 4 * font + 3; }

int wrap_words(double left, double top, double right, const char* text, int font,
               const MeasureWord& measure, const PlaceWord& place) {
    const int line_start = static_cast<int>(left);
    int x = line_start;
    int y = static_cast<int>(top);
    int lines = 0;
    const int chosen = wrap_font(left, right, font);
    char word[WORD_BUFFER_SIZE];

    const char* p = text;
    while (*p) {
        const char* end = std::strchr(p, ' ');
        if (!end) end = p + std::strlen(p);
        size_t len = static_cast<size_t>(end - p);
        const char* next = *end ? end + 1 : end;
        if (len == 0) {
            p = next;
            continue;
        }
        // A word that does not fit the buffer keeps its first 511 characters.
        if (len > WORD_BUFFER_SIZE - 1) len = WORD_BUFFER_SIZE - 1;
        std::memcpy(word, p, len);
        word[len] = '\0';
        p = next;

        int w = 0, h = 0;
        if (!measure(word, chosen, w, h)) continue;
        if (x + w > right && x != line_start) {
            ++lines;
            x = line_start;
            y -= static_cast<int>(0.7 * h);
        }
        place(x, y);
        x += w + word_gap(chosen);
    }
    return lines + 1;
}

int text_top_row(int y, int height) { return y + (2 * height) / 3 + 2; }
