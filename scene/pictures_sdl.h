// The two picture files, their GL textures, the mouse cursors and the
// window icon.
//
// Pictures of any size are used: GLU scales them to texture sizes, and the
// icon and cursors are cut only from a board picture large enough to hold
// their cells (otherwise the system's icon and cursor stay).
#pragma once

struct SDL_Surface;

extern bool textures_enabled;       // both pictures loaded; fixed after start-up
extern unsigned int objects_texture; // GL name made from Texture2.png
extern unsigned int board_texture;   // GL name made from Texture1.png

// Once at start-up, before the window opens (SDL video initialised); the
// files are those of the data directory (app/data_files.h).
void load_pictures();
// After every successful video-mode change: makes the textures the GL
// context does not hold (a new context lost them; a kept one still has
// them) and switches 2D texturing on.
void build_textures();
// Makes cursor 0-3 current (no effect in plain-colour mode).
void show_cursor_kind(int kind);

// A picture file converted to 24 bits per pixel, bytes red, green, blue in
// memory, rows surface->pitch bytes apart; null when it cannot be loaded.
SDL_Surface* load_rgb_picture(const char* path);
// Whether cursor kind 0-3 was made by load_pictures.
bool cursor_available(int kind);
// Frees the pictures, cursors and textures (while SDL and the GL context
// still live), so that a later load_pictures starts afresh.
void release_pictures();
