// The running game's loop: events one at a time, frames on request, the
// idle step with the network poll.
#pragma once

union SDL_Event;

[[noreturn]] void run_main_loop();
// One window event as the loop handles it: keys (with the modifiers held
// when the key went down), mouse motion and buttons, resize, quit, and the
// video expose on which it draws a frame.
void dispatch_event(const SDL_Event& event);
// Pushes one video-expose event unless one is already queued.
void push_redraw_event();
void on_mouse_motion(int x, int y);
// One idle pass; true when it requested a redraw or applied a message.
bool on_idle();
// The program's receive hook: one line from the connection (cut to size),
// counted so that the idle pass knows a message was found.
bool receive_peer_line(char* buffer, int size);
