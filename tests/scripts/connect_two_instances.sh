#!/bin/sh
# Two real instances on one machine: a server started with -s, and a client
# whose player types the server's address on the connection screen and
# presses Return. Both must complete the handshake (standard output) and
# show the first-player choice (a screenshot of each window: its middle
# column crosses the three stacked tokens). The client saves the address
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

if [ -z "$DRAV_OWN_NETWORK" ] && command -v unshare > /dev/null && command -v ip > /dev/null; then
  for flags in -n -rn; do
    if unshare $flags sh -c 'ip link set lo up' 2> /dev/null; then
      exec unshare $flags env DRAV_OWN_NETWORK=1 sh -c 'ip link set lo up && exec sh "$0" "$@"' "$0" "$build" "$src"
    fi
  done
fi

exe="$build/dravolinth"
font=/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
[ -x "$exe" ] || { echo "no executable $exe"; exit 1; }
[ -f "$src/assets/drav.dat" ] || { echo "no $src/assets/drav.dat"; exit 1; }
for tool in xdotool import convert; do
  command -v $tool > /dev/null || { echo "needs $tool (packages xdotool, imagemagick)"; exit 1; }
done

work=$(mktemp -d)
server_pid="" client_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2> /dev/null
  [ -n "$client_pid" ] && kill "$client_pid" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT

for role in server client; do
  mkdir "$work/$role" || exit 1
  for f in drav.dat Texture1.png Texture2.png; do
    [ -f "$src/assets/$f" ] && cp "$src/assets/$f" "$work/$role/"
  done
  cp "$font" "$work/$role/arial.ttf" || exit 1
done

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# wait_for SECONDS COMMAND...: runs the command every 0.1 s until it succeeds.
wait_for() {
  tries=$(($1 * 10))
  shift
  while [ $tries -gt 0 ]; do
    "$@" && return 0
    sleep 0.1
    tries=$((tries - 1))
  done
  return 1
}

# Keys go to the window under the pointer or to the focus: both are moved
# to the window (no window manager runs on the test display).
focus() {
  xdotool mousemove --window "$1" 250 50
  xdotool windowfocus --sync "$1"
  sleep 0.3
  [ "$(xdotool getwindowfocus)" = "$1" ] || fail "cannot focus window $1"
}
window_of() { xdotool search --all --onlyvisible --pid "$1" --name '^Dravolinth$' 2> /dev/null | tail -n 1; }
has_window() { [ -n "$(window_of "$1")" ]; }
printed() { grep -q -F -- "$2" "$work/$1/out"; }
ended() { ! kill -0 "$1" 2> /dev/null; }

# Runs of lit pixels (at least 10 high) down the middle column of a
# picture, above the message-log panel at the bottom.
lit_runs() {
  convert "$1" -crop "1x$(($3 - 70))+$(($2 / 2))+0" +repage -depth 8 txt:- |
    awk -F'[(),]' '/^[0-9]/ {
        lit = ($4 + $5 + $6 > 90)
        if (lit) { run++ } else { if (run >= 10) runs++; run = 0 }
      }
      END { if (run >= 10) runs++; print runs + 0 }'
}

(cd "$work/server" && exec "$exe" -s -n:Ann > out 2> err) &
server_pid=$!
wait_for 30 has_window "$server_pid" || fail "the server opened no window"
server_window=$(window_of "$server_pid")

(cd "$work/client" && exec "$exe" -n:Bob > out 2> err) &
client_pid=$!
wait_for 30 has_window "$client_pid" || fail "the client opened no window"
client_window=$(window_of "$client_pid")

if [ "$failures" -eq 0 ]; then
  xdotool windowmove "$server_window" 0 0
  xdotool windowmove "$client_window" 600 0
  sleep 1
  focus "$client_window"
  xdotool type --delay 30 "127.0.0.1"
  xdotool key Return

  wait_for 30 printed server "permission granted..." || fail "server: no handshake"
  wait_for 30 printed client "All OK I'm accepted!" || fail "client: no handshake"
  printed server "_Bob (from " || fail "server: the client's name was not printed"
  printed client "RECEIVED:Ok_I_m _Ann" || fail "client: the server's answer was not printed"

  # The success animation lasts a second; then both lay out the game.
  sleep 3
  for role in server client; do
    eval window=\$${role}_window
    import -window "$window" "$work/$role.png" || fail "$role: no screenshot"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    runs=$(lit_runs "$work/$role.png" "$WIDTH" "$HEIGHT")
    [ "$runs" -ge 3 ] || fail "$role: $runs lit runs down the middle, expected the 3 tokens"
    [ -n "$KEEP_SCREENSHOTS" ] && cp "$work/$role.png" "$KEEP_SCREENSHOTS/$role.png"
  done
  [ "$(cat "$work/client/myaddresses.txt" 2> /dev/null)" = "127.0.0.1" ] ||
    fail "client: myaddresses.txt does not hold the address used"

  # The server's player leaves; the client notices and ends normally.
  focus "$server_window"
  xdotool key Escape
  if wait_for 20 ended "$server_pid"; then
    wait "$server_pid"; status=$?; server_pid=""
    [ "$status" -eq 0 ] || fail "server: status $status after Escape"
    if wait_for 20 ended "$client_pid"; then
      wait "$client_pid"; status=$?; client_pid=""
      [ "$status" -eq 0 ] || fail "client: status $status after the peer left"
      printed client "OPPONENT DISCONNETTED!" || fail "client: the lost peer was not reported"
    else
      fail "client: still running without its peer"
    fi
  else
    fail "server: Escape did not end it"
  fi
fi

if [ "$failures" -ne 0 ]; then
  for role in server client; do
    echo "--- $role standard output (without draws):"
    grep -v '^Rand' "$work/$role/out" 2> /dev/null | tail -n 30
    echo "--- $role standard error:"
    tail -n 10 "$work/$role/err" 2> /dev/null
  done
  exit 1
fi
echo "two instances: connected, first-player choice shown on both, peer loss handled"
