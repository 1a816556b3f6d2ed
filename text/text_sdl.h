// Fonts and text drawing: SDL_ttf renders, glDrawPixels copies the pixels
// into the frame at window positions (origin bottom left).
#pragma once

#include <string>
#include <vector>

#include "app/input_line.h"

// "arial.ttf" of the data directory (app/data_files.h) at 10, 13 and 21
// points (font index 0, 1, 2).
bool open_fonts();
// Closes the fonts and forgets every rendered text (before TTF_Quit, so that
// open_fonts can open them again).
void close_fonts();
void set_text_colour(int r, int g, int b);
// Returns the text's width in pixels, 0 when nothing was drawn.
int draw_text(int x, int y, const char* text, int font);
// Returns the number of lines used.
int draw_wrapped_text(double left, double top, double right, const char* text, int font);
// The same in exactly the given font, lines line_spacing times the font's
// height apart; words whose lowest row would lie below lowest_row (window
// rows from the bottom) are left out.
int draw_words(double left, double top, double right, const char* text, int font,
               double line_spacing, int lowest_row);
void draw_input_line(const InputLine& line, int x, int y, int font, bool hide_cursor);

// How text reaches the frame. Neither speed-up changes a pixel: with
// cache_rendered, rendered texts are kept by font, colour and text (a
// bounded cache) instead of being rendered anew each time; with
// one_call_per_text, a text whose rows all have a valid raster position is
// drawn with one glDrawPixels call instead of one per pixel row. With
// draw off no text is rendered or drawn at all (frame benchmarks).
struct TextDrawing {
    bool cache_rendered = true;
    bool one_call_per_text = true;
    bool draw = true;
};
void set_text_drawing(const TextDrawing& how);
bool text_drawing_enabled();

// The size a text has when drawn in font, without drawing it: false when
// nothing would be drawn (no font, or text drawing off).
bool measure_text(const char* text, int font, int& width, int& height);
// Pixel width of the first length characters of text in font (0 when
// nothing would be drawn).
int text_span_width(const char* text, int length, int font);

// A text as it was drawn: its window rectangle (x, the top and the bottom
// pixel row from the bottom of the window, width) and colour.
struct DrawnText {
    std::string text;
    int x, top_row, bottom_row, width;
    int r, g, b;
};
// While set, every text drawn is also appended to *into (tests and tools
// that check where texts land); nullptr stops it.
void record_drawn_texts(std::vector<DrawnText>* into);
