// Word wrapping and font choice of the wrapped text, without a window.
//
// The drawing code renders each word when asked for its size and blits the
// word it rendered last when told where it goes; everything decided here is
// integer arithmetic on those sizes, so it runs in tests without fonts.
#pragma once

#include <functional>

constexpr int FONT_COUNT = 3;
// One word of wrapped text and its terminator; longer words are cut.
constexpr int WORD_BUFFER_SIZE = 512;

// Font index 0-2: below 0 gives 0, above 2 gives 2.
int clamp_font(int font);

// Font used for a column from left to right: one step larger from 130
// pixels, one step smaller up to 80 pixels, then clamped.
int wrap_font(double left, double right, int font);

// Pixels between two words set in font (an index 0-2).
int word_gap(int font);

// Renders word in font; false when nothing was rendered, else the
// rendered size.
using MeasureWord = std::function<bool(const char* word, int font, int& width, int& height)>;
// Puts the word measured last at window position (x, y).
using PlaceWord = std::function<void(int x, int y)>;

// Lays text out word by word in the column from left to right, starting
// at top and going down; words are separated by single blanks, and empty
// words (two blanks in a row) are skipped without spacing. A word wider
// than the column stands alone on its line. Returns the number of lines.
// The font is chosen by the column's width (wrap_font).
int wrap_words(double left, double top, double right, const char* text, int font,
               const MeasureWord& measure, const PlaceWord& place);
// Lines are 0.7 of a word's height apart.
constexpr double WRAP_LINE_SPACING = 0.7;
// The same in exactly the given font (clamped), with lines line_spacing
// times a word's height apart.
int wrap_words_in_font(double left, double top, double right, const char* text, int font,
                       double line_spacing, const MeasureWord& measure, const PlaceWord& place);

// Pixel width of the first length characters of text.
using MeasureSpan = std::function<int(const char* text, int length)>;

// Characters [start, start + length) of a text.
struct TextSpan {
    int start;
    int length;
};

// Breaks text into rows no wider than width pixels, for texts drawn a row
// at a time: at blanks (the blanks at a break belong to no row), and inside
// a word only when the word alone is wider than a row (at least one
// character per row, so every character is shown). An empty text is one
// empty row. Returns the number of rows; at most max_spans are written.
int split_rows(const char* text, int width, const MeasureSpan& measure, TextSpan* spans,
               int max_spans);

// The window row that the top pixel row of a rendered text of height h
// drawn at baseline y goes to; row r of the text goes to that row minus r.
int text_top_row(int y, int height);
