// The two picture files, their GL textures, the mouse cursors and the
// window icon.
#pragma once

extern bool textures_enabled;       // both pictures loaded; fixed after start-up
extern unsigned int objects_texture; // GL name made from Texture2.png
extern unsigned int board_texture;   // GL name made from Texture1.png

// Once at start-up, before the window opens.
void load_pictures();
// After every successful video-mode change.
void build_textures();
// Makes cursor 0-3 current (no effect in plain-colour mode).
void show_cursor_kind(int kind);
