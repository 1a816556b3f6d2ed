// The screen shown before the game: the client types or picks the server's
// address, the server waits; returns once the two instances are connected.
//
// The role starts from launch_options.is_server; on return the final role
// is in both launch_options.is_server and instance().is_server. Every
// other way out (Escape on an empty line, Ctrl/Alt+F4, closing the window)
// ends the program through the instance's exit hook.
//
// The history of server addresses is the file data_files.history
// (app/data_files.h): read at the start, rewritten by a client once
// connected, its directory made first when it lies in the user's state
// directory.
#pragma once

void run_connection_screen();
void draw_connection_screen();
