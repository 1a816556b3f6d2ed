// The screen shown before the game: the client types or picks the server's
// address, the server waits; returns once the two instances are connected.
//
// The role starts from launch_options.is_server; on return the final role
// is in both launch_options.is_server and instance().is_server. Every
// other way out (Escape on an empty line, Ctrl/Alt+F4, closing the window)
// ends the program through the instance's exit hook.
#pragma once

// The history of server addresses, in the working directory.
constexpr const char* ADDRESS_HISTORY_FILE = "myaddresses.txt";

void run_connection_screen();
void draw_connection_screen();
