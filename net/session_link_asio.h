// Drives the connection of a session that can be taken up again
// (net/session_link.h has the lines and the bookkeeping).
//
// The program's send and receive hooks go through here. While the
// connection is up, lines pass as before. When it breaks in a session both
// can resume, nothing ends: the player is told that the connection to the
// opponent is lost and waited for; the lines the player sends meanwhile are
// kept and go out when it is back; the client tries to reconnect every one
// to two seconds and the server listens again, for RESUME_PATIENCE_MS, after
// which the peer is given up as before ("OPPONENT DISCONNETTED!", status
// 0). Any other break (a peer that never announced "resume", one that said
// "& bye") ends the program as it always did.
//
// Never waits: every call returns within a few milliseconds, so the window
// keeps drawing and Escape quits at once.
#pragma once

struct Connection;
struct Instance;

// Sends a line the active instance has counted and kept (send_line in
// app/instance.h): true when it went out, or when it is kept for a
// connection being waited for.
bool link_send(Instance& inst, Connection& c, const char* line);
// One step of the link, then one received line, if any (see
// receive_message in net/connection_asio.h).
bool link_receive(Instance& inst, Connection& c, char* buffer, int size);
// The player leaves on purpose: a peer that would wait is told "& bye".
void link_leave(Instance& inst, Connection& c);
