#!/bin/sh
# A whole game played as two people would, in two real game windows: a
# server (-s) and a client that connects to 127.0.0.1. By mouse clicks and
# keys only (xdotool), the players choose their tokens, deploy, make a few
# moves, chat, take a move back (Ctrl+Z in one window, the accept button in
# the other), and one concedes (F12); both acknowledge the end, reach the
# first-player tokens again and start the next game.
#
# Where to click comes from tools/e2e_view, which plays the same inputs on
# two instances in one process, draws the frame each window should show
# with the game's own drawing code and finds each object's pixels with the
# game's own picking. After every step each window's picture must match
# that frame (the message log along the bottom left out): this waits for
# both programs to have applied everything and checks that they show the
# same game as the model. Both programs' standard output must show the
# handshake, each game's start ("Srand:" with the seed the server sent)
# and no refused message ("WARNING").
#
# Screenshots of the key moments are kept in BUILD_DIR/e2e-shots/.
#
# The game always uses TCP port 5555: when it can, the script runs in a
# network namespace of its own; CTest also holds the port5555 lock for it.
# Needs a display, xdotool and ImageMagick (import, compare, convert).
# Usage: two_windows_game.sh BUILD_DIR SOURCE_DIR
build=$(cd "${1:?build dir}" && pwd) || exit 1
src=$(cd "${2:?source dir}" && pwd) || exit 1

. "$src/tests/scripts/lib/common.sh"
own_network "$0" "$build" "$src"

exe="$build/dravolinth"
viewer="$build/e2e_view"
font=$FONT
needs_executables "$exe" "$viewer"
needs_tools "xdotool, imagemagick" xdotool import compare convert

shots="$build/e2e-shots"
rm -rf "$shots"
mkdir -p "$shots" || exit 1
CLEANUP_PIDS="server_pid client_pid"
server_pid="" client_pid=""
start_work
run_dir "$work/server"
run_dir "$work/client"

count_printed() { grep -c -E -- "$2" "$work/$1/out"; }
role_tag() { [ "$1" = server ] && echo S || echo C; }
window() { eval echo \$${1}_window; }

# ---- the model: every input so far, and what it says about the windows ----

inputs="$work/inputs.log"
: > "$inputs"
seed=""
# view ROLE [ARGS...]: e2e_view on the inputs so far, for ROLE's window.
view() {
  role=$1
  shift
  "$viewer" --log "$inputs" --view "$role" --data "$src/assets" --font "$font" ${seed:+--seed "$seed"} "$@"
}
# points ROLE: the clickable objects of ROLE's window as it is now.
points() {
  view "$1" --points > "$work/points" 2> "$work/points.err" ||
    { fail "e2e_view: $(cat "$work/points.err")"; return 1; }
}
# point TARGET: "X Y" of a pixel of TARGET ("piece 3", "region 4 0",
# "button 5", "nothing") among the last points.
point() {
  awk -v t="$1" '{ n = NF - 2; k = $1; for (i = 2; i <= n; i++) k = k " " $i } k == t { print $(NF - 1), $NF; exit }' \
    "$work/points"
}
# click ROLE TARGET: a left click on TARGET in ROLE's window, then the
# pointer rests where nothing lies (no information panel in the picture).
click() {
  ok || return 1
  points "$1" || return 1
  at=$(point "$2")
  [ -n "$at" ] || { fail "$1: no $2 to click on"; return 1; }
  rest=$(point nothing)
  w=$(window "$1")
  xdotool mousemove --window "$w" $at click 1
  echo "$(role_tag "$1") $2" >> "$inputs"
  xdotool mousemove --window "$w" $rest
}
# focus ROLE: keys go to the focused window (no window manager runs).
focus() {
  w=$(window "$1")
  xdotool mousemove --window "$w" 2 2
  xdotool windowfocus --sync "$w" 2> /dev/null
  wait_for 3 sh -c "[ \"\$(xdotool getwindowfocus)\" = \"$w\" ]" || fail "$1: cannot focus the window"
}
# key ROLE XDOTOOL_KEY SYM MOD: a key in ROLE's window.
key() {
  ok || return 1
  focus "$1"
  xdotool key --clearmodifiers "$2"
  echo "$(role_tag "$1") key $3 $4" >> "$inputs"
}
# say ROLE TEXT: a chat line typed and sent with Return.
say() {
  ok || return 1
  focus "$1"
  xdotool type --delay 20 "$2"
  xdotool key Return
  echo "$(role_tag "$1") type $2" >> "$inputs"
}
# legal_move ROLE PIECE: "PIECE REGION" of a move of the piece into an
# empty region, or nothing.
legal_move() { view "$1" --moves 2> /dev/null | awk -v p="$2" '$1 == "move" && $2 == p { print $2, $3; exit }'; }

# The picture of a window without the message log along the bottom (it
# holds the chat and the system lines, which the model does not show).
LOG_ROWS=100
crop() { convert "$1" -crop "${WIDTH}x$((HEIGHT - LOG_ROWS))+0+0" +repage "$2"; }
differing() { compare -metric AE -fuzz 12% "$1" "$2" null: 2>&1 | sed 's/[^0-9].*//'; }
# expect NAME: both windows come to show the model's frames, within 20 s;
# their pictures are kept as NAME-server.png and NAME-client.png.
expect() {
  ok || return 1
  for role in server client; do
    view "$role" --out "$work/expected-$role.png" > /dev/null 2> "$work/view.err" ||
      { fail "e2e_view: $(cat "$work/view.err")"; return 1; }
    crop "$work/expected-$role.png" "$work/expected-$role.crop.png"
    w=$(window "$role")
    matched=""
    tries=100
    while [ $tries -gt 0 ]; do
      import -window "$w" "$work/actual-$role.png" 2> /dev/null &&
        crop "$work/actual-$role.png" "$work/actual-$role.crop.png" &&
        n=$(differing "$work/actual-$role.crop.png" "$work/expected-$role.crop.png") &&
        [ -n "$n" ] && [ "$n" -le "$MAX_DIFFERING" ] && { matched=1; break; }
      sleep 0.2
      tries=$((tries - 1))
    done
    if [ -n "$matched" ]; then
      echo "$1, $role: $n pixels differ"
      cp "$work/actual-$role.png" "$shots/$1-$role.png"
    else
      cp "$work/actual-$role.png" "$shots/$1-$role-actual.png"
      cp "$work/expected-$role.png" "$shots/$1-$role-expected.png"
      fail "$role: the window does not show the expected game after '$1' ($n pixels differ)"
    fi
  done
}

# ---- two programs, connected ----

start_game server "$exe" -s -n:Ann
start_game client "$exe" -n:Bob

if ok; then
  xdotool windowmove "$server_window" 0 0
  xdotool windowmove "$client_window" 540 0
  eval "$(xdotool getwindowgeometry --shell "$server_window")"
  # The pictures match to the pixel; a moved piece alone changes some
  # 3000 pixels of a 500 x 500 window.
  MAX_DIFFERING=$((WIDTH * (HEIGHT - LOG_ROWS) / 500))  # 0.2 %
  focus client
  xdotool type --delay 30 "127.0.0.1"
  xdotool key Return
  wait_for 30 printed server "permission granted..." || fail "server: no handshake"
  wait_for 30 printed client "All OK I'm accepted!" || fail "client: no handshake"
fi
expect 01-first-player-tokens

# ---- the first game ----

# The server's player moves second (side 1), the client's first (side 0).
srand_before=$(count_printed server '^Srand:')
click server "button 0"
click client "button 1"
if ok; then
  wait_for 10 sh -c "[ \$(grep -c '^Srand:' '$work/server/out') -gt $srand_before ]" ||
    fail "server: no new game"
  seed=$(grep '^Srand:' "$work/server/out" | tail -n 1 | sed 's/^Srand://')
  wait_for 10 printed client "Srand:$seed" || fail "client: no new game with the server's seed $seed"
fi
expect 02-deployment

# Five pieces each into the places of their zone; the other four go home
# by themselves, in the order drawn from the shared sequence.
for plan in "client 0 10" "client 1 11" "client 2 12" "client 3 13" "client 4 14" \
            "server 9 1" "server 10 2" "server 11 3" "server 12 4" "server 13 5"; do
  set -- $plan
  click "$1" "piece $2"
  click "$1" "region $3 0"
done
expect 03-deployed
click client "button 3"
click server "button 4"
if ok; then
  # Play begins: each prints the board's centre and size.
  wait_for 10 sh -c "grep -q -E '^-?[0-9]+ -?[0-9]+ [0-9]+$' '$work/server/out'" || fail "server: play did not begin"
  wait_for 10 sh -c "grep -q -E '^-?[0-9]+ -?[0-9]+ [0-9]+$' '$work/client/out'" || fail "client: play did not begin"
fi
expect 04-play-begins

# A move each: a piece picked up and a free region clicked.
move() {
  ok || return 1
  m=$(legal_move "$1" "$2")
  [ -n "$m" ] || { fail "$1: piece $2 has no free move"; return 1; }
  set -- "$1" $m
  click "$1" "piece $2"
  click "$1" "region $3 1"
}
move client 2
expect 05-side-0-moved
move server 11
expect 06-side-1-moved

# Chat both ways.
say server "good luck, Bob"
say client "thanks, you too"
expect 07-chat

# The server's player takes its move back: Ctrl+Z there, the accept button
# in the client's window (the offer lasts a few seconds).
key server ctrl+z 122 64
click client "button 5"
expect 08-move-taken-back
move server 12
expect 09-side-1-moved-again

# The client's player concedes with F12; both acknowledge the result and
# meet at the first-player tokens again.
key client F12 293 0
expect 10-conceded
click server nothing
click client nothing
expect 11-next-first-player-choice

# The next game starts on the same connection, sides the other way round.
srand_before=$(count_printed client '^Srand:')
click server "button 1"
click client "button 0"
if ok; then
  wait_for 10 sh -c "[ \$(grep -c '^Srand:' '$work/client/out') -gt $srand_before ]" ||
    fail "client: the next game did not start"
fi
expect 12-next-game

for role in server client; do
  if printed "$role" "WARNING"; then fail "$role refused a message: $(grep WARNING "$work/$role/out" | head -n 3)"; fi
done

# The server's player leaves; the client notices and ends normally.
if ok; then
  focus server
  server_leaves
fi

cp "$inputs" "$shots/inputs.log"
if ! ok; then
  show_outputs server client
  echo "--- inputs:"
  cat "$inputs"
  exit 1
fi
echo "two windows: a whole game by mouse and keys, chat, an undo and a concession, and the next game; pictures in $shots"
