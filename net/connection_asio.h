// The one TCP connection to the other instance, its handshake, and the
// line primitives. Sockets are reached only through this module.
#pragma once

#include "app/command_line.h"

constexpr int NETWORK_PORT = 5555;
constexpr int LINE_LIMIT = 100;
constexpr int REPLY_TIMEOUT_MS = 20000;

extern char connect_status[512];
// player_names (app/command_line.h) carries the two players' names.

bool server_listen();
bool server_accept();
void close_server();
bool client_connect(const char* host);
bool send_message(const char* text);
// Fills buffer with one pending line (without its end); false when none.
// When the peer is gone: "OPPONENT DISCONNETTED!" and the instance's exit.
bool receive_message(char* buffer);
