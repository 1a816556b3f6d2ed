// The display going away under the running program (the X server ends,
// the session is closed, the connection to it breaks).
//
// Xlib then calls its input/output error handler, which by default prints
// a line and calls exit(): the atexit handlers run, and SDL_Quit among them
// talks to the dead display again. The classic SDL 1.2 gives up there;
// SDL 1.2 on SDL2 (sdl12-compat) keeps reading events for ever. So the game
// takes the handler over: it ends the process at once, running no atexit
// handler, with DISPLAY_LOST_STATUS (the status the classic library ended
// with before, through Xlib's default handler). Nothing is left to save
// then: the address history is written when the connection is made, and
// the peer sees the connection close as the process ends, after the
// program's last words (a peer that would wait for it is told it leaves).
#pragma once

constexpr int DISPLAY_LOST_STATUS = 1;

// Installs the handler; called once the video system has opened the display.
// last_words runs before the process ends.
void end_program_when_display_lost(void (*last_words)());
