#!/bin/sh
# A person at the game window plays the computer opponent: the window is
# the server (-s), the computer player connects as a client to 127.0.0.1
# and takes the token to move first at once. The person (xdotool) chooses
# the token to move second, places five pieces (the other four go home by
# themselves) and presses the ready button; the computer player, playing
# side 0, deploys, declares ready and makes the first move of the game.
# When the computer player then leaves, the window applies every line it
# sent (the end of the connection comes after them), must have refused
# none, says that the opponent left and ends with status 0.
#
# Each input waits for what it must show: the window's picture (an object
# where tools/snapshot, which lays out the same game for the same window
# size, draws it; a piece picked up no longer there) or the line it sends
# arriving at the computer player, which prints every line it applies.
#
# The game always uses TCP port 5555: when it can, the script runs in a
# network namespace of its own; CTest also holds the port5555 lock for it.
# Needs a display, xdotool, ImageMagick and the snapshot tool.
# Usage: gui_against_bot.sh BUILD_DIR SOURCE_DIR
build=$(cd "${1:?build dir}" && pwd) || exit 1
src=$(cd "${2:?source dir}" && pwd) || exit 1

. "$src/tests/scripts/lib/common.sh"
own_network "$0" "$build" "$src"

game="$build/dravolinth"
bot="$build/dravolinth-bot"
snapshot="$build/snapshot"
needs_executables "$game" "$bot" "$snapshot"
needs_tools "xdotool, imagemagick" xdotool import compare convert

CLEANUP_PIDS="game_pid bot_pid"
game_pid="" bot_pid=""
start_work
run_dir "$work/gui"
run_dir "$work/snap"
mkdir "$work/bot" || exit 1
cp "$src/assets/drav.dat" "$work/bot/" || exit 1

# printed ROLE PATTERN: here an extended regular expression.
printed() { grep -q -E -- "$2" "$work/$1/out"; }
# applied LINE: the computer player has applied the window's LINE (it
# prints the lines it applies, "S ..." for the server's).
applied() { grep -q -E -- "^Lines [0-9]+ [0-9]+ [0-9a-f]+: (.* \| )?S $1( \||$)" "$work/bot/out"; }

# rects SCENARIO: the screen rectangles of side 1's view of the scenario,
# lines "kind index left right top bottom", and its picture.
rects() {
  (cd "$work/snap" && "$snapshot" --side 1 --size "${WIDTH}x${HEIGHT}" --scenario "$1" --rects \
    --out "$work/snap/$1.png") > "$work/snap/$1.rects" 2> /dev/null
}
# rect SCENARIO KIND INDEX: the object's rectangle as an ImageMagick
# geometry, cut to the window.
rect() {
  awk -v k="$2" -v i="$3" -v w="$WIDTH" -v h="$HEIGHT" '$1 == k && $2 == i {
      l = $3 < 0 ? 0 : $3; r = $4 > w ? w : $4; t = $5 < 0 ? 0 : $5; b = $6 > h ? h : $6
      print (r - l) "x" (b - t) "+" l "+" t; exit }' "$work/snap/$1.rects"
}
# as_drawn SCENARIO KIND INDEX: the window shows the object as the
# scenario's picture does (at rest where the snapshot lays it out).
as_drawn() {
  geometry=$(rect "$@")
  [ -n "$geometry" ] || return 1
  import -window "$window" "$work/now.png" 2> /dev/null || return 1
  convert "$work/now.png" -crop "$geometry" +repage "$work/now-part.png" &&
    convert "$work/snap/$1.png" -crop "$geometry" +repage "$work/snap-part.png" || return 1
  n=$(compare -metric AE -fuzz 12% "$work/now-part.png" "$work/snap-part.png" null: 2>&1 | sed 's/[^0-9].*//')
  [ -n "$n" ] && [ $((n * 50)) -le $(($(echo "$geometry" | sed 's/x/ * /; s/+.*//'))) ]
}
not_as_drawn() { ! as_drawn "$@"; }
# click SCENARIO KIND INDEX: a left click in the middle of the object.
click() {
  point=$(awk -v k="$2" -v i="$3" '$1 == k && $2 == i {print int(($3 + $4) / 2), int(($5 + $6) / 2)}' \
    "$work/snap/$1.rects")
  [ -n "$point" ] || { fail "no $2 $3 on the screen in scenario $1"; return 1; }
  xdotool mousemove --window "$window" $point click 1
}

(cd "$work/gui" && exec "$game" -s -n:Ann > out 2> err) &
game_pid=$!
wait_for "$HANG" has_window "$game_pid" || fail "the game opened no window"
window=$(window_of "$game_pid")
if ok; then
  eval "$(xdotool getwindowgeometry --shell "$window")"
  for scenario in tokens lineup deployment; do
    rects "$scenario" || fail "snapshot: no $scenario"
  done
fi

if ok; then
  (cd "$work/bot" && exec "$bot" -c:127.0.0.1 -n:Computer -d:150 -r:5 -t:1 -v > out 2> err) &
  bot_pid=$!
  wait_for "$HANG" printed gui "permission granted" || fail "the game accepted no client"
  wait_for "$HANG" printed bot "All OK I'm accepted" || fail "the computer player was not accepted"
  # The connection screen's farewell, then the tokens fade in.
  wait_for "$HANG" shows_tokens "$window" || fail "the game shows no first-player tokens"
fi

if ok; then
  wait_for "$HANG" as_drawn tokens button 0 || fail "the token to move second is not shown"
  click tokens button 0  # move second: this player takes side 1
  wait_for "$HANG" applied "P 0" || fail "the computer player did not receive the token"
  wait_for "$HANG" printed gui "^Srand:" || fail "no game started"
  region=1
  for piece in 9 10 11 12 13; do
    ok || break
    wait_for "$HANG" as_drawn lineup piece $piece || { fail "piece $piece is not shown in the lineup"; break; }
    click lineup piece $piece
    wait_for "$HANG" not_as_drawn lineup piece $piece || { fail "piece $piece was not picked up"; break; }
    click lineup region $region
    wait_for "$HANG" applied "W $piece $region [0-9]+" || fail "piece $piece did not reach region $region"
    region=$((region + 1))
  done
fi

if ok; then
  # The other four went home; the ready button fades in.
  wait_for "$HANG" as_drawn deployment button 4 || fail "no ready button"
  click deployment button 4
  wait_for "$HANG" applied "R 4" || fail "the computer player did not receive the ready button"
  wait_for "$HANG" printed bot "bot: ready" || fail "the computer player did not declare ready"
  wait_for "$HANG" printed bot "bot: (move|special card)" || fail "the computer player made no first move"
  wait_for "$HANG" printed gui "^-?[0-9]+ -?[0-9]+ [0-9]+$" || fail "the game did not start play (no board line)"
fi

if ok; then
  kill "$bot_pid"
  if wait_for "$HANG" ended "$game_pid"; then
    wait "$game_pid"; status=$?; game_pid=""
    [ "$status" -eq 0 ] || fail "the game ended with status $status after the computer player left"
    printed gui "OPPONENT DISCONNETTED!" || fail "the game did not report that the computer player left"
    if printed gui "WARNING"; then fail "the game refused a message: $(grep WARNING "$work/gui/out" | head -n 3)"; fi
  else
    fail "the game still runs without its peer"
  fi
fi

if ! ok; then
  show_outputs gui bot
  exit 1
fi
echo "window against the computer player: tokens, deployment, ready and the first move, every line applied"
