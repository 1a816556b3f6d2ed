// Fonts and text drawing: SDL_ttf renders, glDrawPixels copies the pixels
// into the frame at window positions (origin bottom left).
#pragma once

#include "app/input_line.h"

// "arial.ttf" at 10, 13 and 21 points (font index 0, 1, 2).
bool open_fonts();
void set_text_colour(int r, int g, int b);
// Returns the text's width in pixels, 0 when nothing was drawn.
int draw_text(int x, int y, const char* text, int font);
// Returns the number of lines used.
int draw_wrapped_text(double left, double top, double right, const char* text, int font);
void draw_input_line(const InputLine& line, int x, int y, int font, bool hide_cursor);
