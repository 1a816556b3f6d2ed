#!/bin/sh
# A person at the game window plays the computer opponent: the window is
# the server (-s), the computer player connects as a client to 127.0.0.1.
# The person (xdotool) chooses the token to move second, places five pieces
# (the other four go home by themselves) and presses the ready button; the
# computer player, playing side 0, completes the token pair, deploys,
# declares ready and makes the first move of the game. The window must
# report no message it could not apply, and when it is closed the computer
# player leaves with status 0.
#
# Where to click comes from tools/snapshot, which lays out the same game
# for the same window size and prints every object's screen rectangle.
#
# The game always uses TCP port 5555: when it can, the script runs in a
# network namespace of its own; CTest also holds the port5555 lock for it.
# Needs a display, xdotool and the snapshot tool.
# Usage: gui_against_bot.sh BUILD_DIR SOURCE_DIR
build=$(cd "${1:?build dir}" && pwd) || exit 1
src=$(cd "${2:?source dir}" && pwd) || exit 1

. "$src/tests/scripts/lib/common.sh"
own_network "$0" "$build" "$src"

game="$build/dravolinth"
bot="$build/dravolinth-bot"
snapshot="$build/snapshot"
needs_executables "$game" "$bot" "$snapshot"
needs_tools xdotool xdotool

CLEANUP_PIDS="game_pid bot_pid"
game_pid="" bot_pid=""
start_work
run_dir "$work/gui"
run_dir "$work/snap"
mkdir "$work/bot" || exit 1
cp "$src/assets/drav.dat" "$work/bot/" || exit 1

# printed ROLE PATTERN: here an extended regular expression.
printed() { grep -q -E -- "$2" "$work/$1/out"; }

# rects SCENARIO: the screen rectangles of side 1's view of the scenario,
# lines "kind index left right top bottom".
rects() {
  (cd "$work/snap" && "$snapshot" --side 1 --size "${WIDTH}x${HEIGHT}" --scenario "$1" --rects \
    --out "$work/snap/$1.png") > "$work/snap/$1.rects" 2> /dev/null
}
# click SCENARIO KIND INDEX: a left click in the middle of the object.
click() {
  point=$(awk -v k="$2" -v i="$3" '$1 == k && $2 == i {print int(($3 + $4) / 2), int(($5 + $6) / 2)}' \
    "$work/snap/$1.rects")
  [ -n "$point" ] || { fail "no $2 $3 on the screen in scenario $1"; return 1; }
  xdotool mousemove --window "$window" $point click 1
  sleep 0.6
}

(cd "$work/gui" && exec "$game" -s -n:Ann > out 2> err) &
game_pid=$!
wait_for 30 has_window "$game_pid" || fail "the game opened no window"
window=$(window_of "$game_pid")

(cd "$work/bot" && exec "$bot" -c:127.0.0.1 -n:Computer -d:150 -r:5 -v > out 2> err) &
bot_pid=$!

if [ "$failures" -eq 0 ]; then
  wait_for 60 printed gui "permission granted" || fail "the game accepted no client"
  wait_for 30 printed bot "All OK I'm accepted" || fail "the computer player was not accepted"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  sleep 2  # the connection screen's farewell, then the tokens fade in
fi

if [ "$failures" -eq 0 ] && rects tokens && rects lineup && rects deployment; then
  click tokens button 0  # move second: this player takes side 1
  wait_for 30 printed bot "bot: token token 1" || fail "the computer player did not complete the pair"
  sleep 2  # the lineup is laid out
  region=1
  for piece in 9 10 11 12 13; do
    click lineup piece $piece
    click lineup region $region
    region=$((region + 1))
  done
  sleep 1.5  # the ready button fades in
  click deployment button 4
  wait_for 30 printed bot "bot: ready" || fail "the computer player did not declare ready"
  wait_for 30 printed bot "bot: (move|special card)" || fail "the computer player made no first move"
  printed gui "^-?[0-9]+ -?[0-9]+ [0-9]+$" || fail "the game did not start play (no board line)"
  sleep 1
  if printed gui "WARNING"; then fail "the game refused a message: $(grep WARNING "$work/gui/out" | head -n 3)"; fi
  ended "$game_pid" && fail "the game ended during the test"
fi

if [ "$failures" -eq 0 ]; then
  xdotool mousemove --window "$window" 250 50
  xdotool windowfocus --sync "$window" 2> /dev/null
  xdotool key --window "$window" Escape
  if wait_for 20 ended "$game_pid"; then
    game_pid=""
    if wait_for 20 ended "$bot_pid"; then
      wait "$bot_pid"; status=$?; bot_pid=""
      [ "$status" -eq 0 ] || fail "the computer player ended with status $status"
      printed bot "OPPONENT DISCONNETTED!" || fail "the computer player did not notice the window closing"
    else
      fail "the computer player still runs without its peer"
    fi
  else
    fail "Escape did not close the game"
  fi
fi

if ! ok; then
  show_outputs gui bot
  exit 1
fi
echo "window against the computer player: tokens, deployment, ready and the first move"
