#!/bin/sh
# Two real instances on one machine: a server started with -s, and a client
# whose player types the server's address on the connection screen and
# presses Return. Both must complete the handshake (standard output) and
# show the first-player choice (a screenshot of each window: its middle
# column crosses the three stacked tokens, tests/scripts/lib/shows_tokens.sh). The client saves the address
# in myaddresses.txt; when the server quits, the client says so and ends
# with status 0.
#
# The game always uses TCP port 5555: when it can, the script runs in a
# network namespace of its own, so that nothing else on the machine can
# answer on that port; CTest also holds the port5555 lock for it.
# Needs a display, xdotool and ImageMagick's import and convert.
# Usage: connect_two_instances.sh BUILD_DIR SOURCE_DIR
build=$(cd "${1:?build dir}" && pwd) || exit 1
src=$(cd "${2:?source dir}" && pwd) || exit 1

. "$src/tests/scripts/lib/common.sh"
own_network "$0" "$build" "$src"

exe="$build/dravolinth"
needs_executables "$exe"
[ -f "$src/assets/drav.dat" ] || { echo "no $src/assets/drav.dat"; exit 1; }
needs_tools "xdotool, imagemagick" xdotool import convert

CLEANUP_PIDS="server_pid client_pid"
server_pid="" client_pid=""
start_work
run_dir "$work/server"
run_dir "$work/client"

start_game server "$exe" -s -n:Ann
start_game client "$exe" -n:Bob

if [ "$failures" -eq 0 ]; then
  xdotool windowmove --sync "$server_window" 0 0
  xdotool windowmove --sync "$client_window" 600 0
  focus_window "$client_window"
  xdotool type --delay 30 "127.0.0.1"
  xdotool key Return

  wait_for "$HANG" printed server "permission granted..." || fail "server: no handshake"
  wait_for "$HANG" printed client "All OK I'm accepted!" || fail "client: no handshake"
  printed server "_Bob (from " || fail "server: the client's name was not printed"
  printed client "RECEIVED:Ok_I_m _Ann" || fail "client: the server's answer was not printed"

  # After the connection screen's farewell both lay out the game.
  for role in server client; do
    eval window=\$${role}_window
    wait_for "$HANG" shows_tokens "$window" || fail "$role: the 3 tokens of the first-player choice are not shown"
    if [ -n "$KEEP_SCREENSHOTS" ]; then import -window "$window" "$KEEP_SCREENSHOTS/$role.png"; fi
  done
  [ "$(cat "$work/client/myaddresses.txt" 2> /dev/null)" = "127.0.0.1" ] ||
    fail "client: myaddresses.txt does not hold the address used"

  # The server's player leaves; the client notices and ends normally.
  focus_window "$server_window"
  if server_leaves; then
    printed client "OPPONENT DISCONNETTED!" || fail "client: the lost peer was not reported"
  fi
fi

if ! ok; then
  show_outputs server client
  exit 1
fi
echo "two instances: connected, first-player choice shown on both, peer loss handled"
