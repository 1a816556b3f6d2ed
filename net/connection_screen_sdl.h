// The screen shown before the game: the client types or picks the server's
// address, the server waits; returns once the two instances are connected.
#pragma once

void run_connection_screen();
void draw_connection_screen();
