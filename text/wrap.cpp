/*
 * Lays out wrapped text using only the sizes that callbacks report. wrap_words picks a font from
 * the column width and hands off to wrap_words_in_font. That function cuts the text at blanks,
 * measures each word, moves to a new line when the word would cross the right edge, and places it.
 * split_rows instead breaks a text into pixel-bounded spans.
 */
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

// Font 0 gives 3 pixels, 1 gives 7, 2 gives 11.
int word_gap(int font) { return 4 * font + 3; }

int wrap_words(double left, double top, double right, const char* text, int font,
               const MeasureWord& measure, const PlaceWord& place) {
    return wrap_words_in_font(left, top, right, text, wrap_font(left, right, font), WRAP_LINE_SPACING,
                              measure, place);
}

int wrap_words_in_font(double left, double top, double right, const char* text, int font,
                       double line_spacing, const MeasureWord& measure, const PlaceWord& place) {
    const int line_start = static_cast<int>(left);
    int x = line_start;
    int y = static_cast<int>(top);
    int lines = 0;
    const int chosen = clamp_font(font);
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
        // A word that renders nothing takes no position and no gap.
        if (!measure(word, chosen, w, h)) continue;
        // Checking x against line_start keeps a word wider than the column on the current empty
        // line instead of starting another empty one.
        if (x + w > right && x != line_start) {
            ++lines;
            x = line_start;
            // The step uses the height of the word opening the new line; with height 24 and
            // spacing 0.7 it is 16 rows.
            y -= static_cast<int>(line_spacing * h);
        }
        place(x, y);
        x += w + word_gap(chosen);
    }
    return lines + 1;
}

// With height 24, the top row is y + 18.
int text_top_row(int y, int height) { return y + (2 * height) / 3 + 2; }

int split_rows(const char* text, int width, const MeasureSpan& measure, TextSpan* spans,
               int max_spans) {
    const int n = static_cast<int>(std::strlen(text));
    int count = 0;
    auto emit = [&](int start, int length) {
        // Counting goes on past max_spans, so the caller still learns how many rows are needed.
        if (count < max_spans) spans[count] = {start, length};
        ++count;
    };
    if (n == 0) {
        emit(0, 0);
        return count;
    }
    int s = 0;
    while (s < n) {
        if (measure(text + s, n - s) <= width) {
            emit(s, n - s);
            break;
        }
        // The longest run of whole words that fits; widths grow with the run.
        int end = -1;
        for (int e = s + 1; e < n; ++e) {
            // e stops only at the first blank after a word, so [s, e) ends on whole words.
            if (text[e] != ' ' || text[e - 1] == ' ') continue;
            if (measure(text + s, e - s) > width) break;
            end = e;
        }
        if (end < 0) {
            // The first word alone is too wide: as much of it as fits.
            int k = 1;
            while (s + k < n && text[s + k] != ' ' && measure(text + s, k + 1) <= width) ++k;
            end = s + k;
        }
        emit(s, end - s);
        s = end;
        while (s < n && text[s] == ' ') ++s;
    }
    return count;
}
