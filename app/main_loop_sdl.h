// The running game's loop: events one at a time, frames on request, the
// idle step with the network poll.
#pragma once

[[noreturn]] void run_main_loop();
// Pushes one video-expose event unless one is already queued.
void push_redraw_event();
void on_mouse_motion(int x, int y);
// One idle pass; true when it requested a redraw or applied a message.
bool on_idle();
// The program's receive hook: one line from the connection (cut to size),
// counted so that the idle pass knows a message was found.
bool receive_peer_line(char* buffer, int size);
