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
# game's own picking. After every input each window's picture must match
# that frame, message log included, before the next input: this waits for
# both programs to have applied everything and checks that they show the
# same game as the model. A key that a busy machine held down long enough
# to repeat is repeated in the model as often as the window shows; a key is
# pressed again only when its effect does not show. The undo offer, which
# shows for a few seconds only, is accepted once the window shows it, and
# asked for again when the machine was too slow to click it in time. Both
# programs' standard output must show the handshake, each game's start
# ("Srand:" with the seed the server sent) and no refused message
# ("WARNING").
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
# model: what each window must show after the inputs so far (a picture)
# and where its clickable objects are (points).
model() {
  for role in server client; do
    view "$role" --points --out "$work/expected-$role.png" > "$work/points-$role" 2> "$work/view.err" ||
      { fail "e2e_view: $(cat "$work/view.err")"; return 1; }
  done
}
# point ROLE TARGET: "X Y" of a pixel of TARGET ("piece 3", "region 4 0",
# "button 5", "nothing") in ROLE's window as the model has it now.
point() {
  awk -v t="$2" '{ n = NF - 2; k = $1; for (i = 2; i <= n; i++) k = k " " $i } k == t { print $(NF - 1), $NF; exit }' \
    "$work/points-$1"
}
# input ROLE INPUT: one more input of ROLE's player for the model.
input() {
  echo "$(role_tag "$1") $2" >> "$inputs"
  model
}

differing() { compare -metric AE -fuzz 12% "$1" "$2" null: 2>&1 | sed 's/[^0-9].*//'; }
# matches ROLE: ROLE's window shows the model's picture now (its screenshot
# in $work/actual-ROLE.png, the number of differing pixels in $n).
matches() {
  import -window "$(window "$1")" "$work/actual-$1.png" 2> /dev/null || return 1
  n=$(differing "$work/actual-$1.png" "$work/expected-$1.png")
  [ -n "$n" ] && [ "$n" -le "$MAX_DIFFERING" ]
}
# both_match: both windows show the model's pictures now.
both_match() { matches server && matches client; }
# settle [NAME]: waits until both windows show the model's pictures, which
# means both programs have applied everything and show the same game as
# the model. NAME keeps the pictures as NAME-server.png and NAME-client.png.
settle() {
  ok || return 1
  if wait_for "$HANG" both_match; then
    [ -n "$1" ] || return 0
    echo "$1: $(differing "$work/actual-server.png" "$work/expected-server.png"), $n pixels differ"
    for role in server client; do cp "$work/actual-$role.png" "$shots/$1-$role.png"; done
    return 0
  fi
  for role in server client; do
    matches "$role" && continue
    cp "$work/actual-$role.png" "$shots/${1:-after-$(wc -l < "$inputs")-inputs}-$role-actual.png"
    cp "$work/expected-$role.png" "$shots/${1:-after-$(wc -l < "$inputs")-inputs}-$role-expected.png"
    fail "$role: the window does not show the expected game after '$(tail -n 1 "$inputs")' ($n pixels differ)"
  done
  return 1
}
expect() { settle "$1"; }

# click ROLE TARGET: a left click on TARGET in ROLE's window, then the
# pointer rests where nothing lies (no information panel in the picture);
# both windows must then show the model's pictures.
click() {
  ok || return 1
  at=$(point "$1" "$2")
  [ -n "$at" ] || { fail "$1: no $2 to click on"; return 1; }
  rest=$(point "$1" nothing)
  w=$(window "$1")
  xdotool mousemove --window "$w" $at click 1
  xdotool mousemove --window "$w" $rest
  input "$1" "$2"
  settle
}
# focus ROLE: keys go to the focused window (no window manager runs).
focus() { focus_window "$(window "$1")"; }
# press ROLE XDOTOOL_KEY SYM MOD: a key in ROLE's window, whose effect
# shows there (the model's picture). A key whose release reaches the
# display more than half a second after its press (xdotool or the display
# server starved of the processor between the two) is a key held down,
# and the game's key repeat acts on it again every 30 ms: when the picture
# does not match, the model is given up to MAX_REPEATS repeats of the key,
# and the window must match one of them. Only when none shows is the key
# pressed again, in place of the first in the model.
MAX_REPEATS=8
press() {
  cp "$inputs" "$work/inputs.before-key"
  presses=0
  while [ $presses -lt 2 ]; do
    presses=$((presses + 1))
    cp "$work/inputs.before-key" "$inputs"
    focus "$1"
    xdotool key --clearmodifiers "$2"
    input "$1" "key $3 $4"
    wait_for 10 matches "$1" && return 0
    cp "$inputs" "$work/inputs.one-key"
    repeats=0
    while [ $repeats -lt $MAX_REPEATS ]; do
      repeats=$((repeats + 1))
      input "$1" "key $3 $4"
      if matches "$1"; then
        echo "$1: $2 was held down on a busy machine and repeated $repeats times"
        return 0
      fi
    done
    cp "$work/inputs.one-key" "$inputs"
    model
    echo "$1: no effect of $2 yet; pressed again"
  done
  return 1
}
# key ROLE XDOTOOL_KEY SYM MOD: a key in ROLE's window; both windows must
# then show the model's pictures.
key() {
  ok || return 1
  press "$@"
  settle
}
# say ROLE TEXT: a chat line typed and sent with Return; it shows in both
# message logs.
say() {
  ok || return 1
  focus "$1"
  xdotool type --delay 20 "$2"
  xdotool key Return
  input "$1" "type $2"
  settle
}
# legal_move ROLE PIECE: "PIECE REGION" of a move of the piece into an
# empty region, or nothing.
legal_move() { view "$1" --moves 2> /dev/null | awk -v p="$2" '$1 == "move" && $2 == p { print $2, $3; exit }'; }

# undo_by_request ROLE PEER: ROLE's player asks to take its move back
# (Ctrl+Z) and the peer's player accepts with the button, which shows for
# a few seconds only. The model's pictures of the request are made before
# the key goes, so that from the key to the click only the peer's window is
# looked at: the button is clicked as soon as that window shows the offer.
# Should the click come too late on a busy machine (the offer lapsed: the
# windows show the model with the clock past the offer), the request is
# made again once the requester's hold has run out.
undo_by_request() {
  tries=0
  while ok && [ $tries -lt 5 ]; do
    tries=$((tries + 1))
    input "$1" "key 122 64"
    focus "$1"
    xdotool key --clearmodifiers ctrl+z
    if wait_for 10 matches "$2"; then
      w=$(window "$2")
      xdotool mousemove --window "$w" $(point "$2" "button 5") click 1
      xdotool mousemove --window "$w" $(point "$2" nothing)
      cp "$inputs" "$work/inputs.before-accept"
      input "$2" "button 5"
      wait_for 20 both_match && return 0
      # Too late: the click came after the offer had lapsed.
      cp "$work/inputs.before-accept" "$inputs"
      echo "* clock 60000" >> "$inputs"
      input "$2" "button 5"
    else
      # The offer came and went while the window was being looked at.
      echo "* clock 60000" >> "$inputs"
      model
    fi
    settle || return 1
    echo "the offer lapsed before it was accepted; asking again"
    sleep 2  # what is left of the requester's hold (a timer of the game, 6 s from its request)
  done
  fail "$2: the undo offer was never accepted"
}

# ---- two programs, connected ----

start_game server "$exe" -s -n:Ann
start_game client "$exe" -n:Bob

if ok; then
  xdotool windowmove --sync "$server_window" 0 0
  xdotool windowmove --sync "$client_window" 540 0
  eval "$(xdotool getwindowgeometry --shell "$server_window")"
  # The pictures match to the pixel, the message log included; a moved
  # piece alone changes some 3000 pixels of a 500 x 500 window, the text
  # cursor of the input line (blinking) some 30.
  MAX_DIFFERING=$((WIDTH * HEIGHT / 500))  # 0.2 %
  focus client
  xdotool type --delay 30 "127.0.0.1"
  xdotool key Return
  wait_for "$HANG" printed server "permission granted..." || fail "server: no handshake"
  wait_for "$HANG" printed client "All OK I'm accepted!" || fail "client: no handshake"
  model
fi
expect 01-first-player-tokens

# ---- the first game ----

# The server's player moves second (side 1), the client's first (side 0).
srand_before=$(count_printed server '^Srand:')
click server "button 0"
click client "button 1"
if ok; then
  wait_for "$HANG" sh -c "[ \$(grep -c '^Srand:' '$work/server/out') -gt $srand_before ]" ||
    fail "server: no new game"
  seed=$(grep '^Srand:' "$work/server/out" | tail -n 1 | sed 's/^Srand://')
  wait_for "$HANG" printed client "Srand:$seed" || fail "client: no new game with the server's seed $seed"
  model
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
  wait_for "$HANG" sh -c "grep -q -E '^-?[0-9]+ -?[0-9]+ [0-9]+$' '$work/server/out'" || fail "server: play did not begin"
  wait_for "$HANG" sh -c "grep -q -E '^-?[0-9]+ -?[0-9]+ [0-9]+$' '$work/client/out'" || fail "client: play did not begin"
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
undo_by_request server client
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
  wait_for "$HANG" sh -c "[ \$(grep -c '^Srand:' '$work/client/out') -gt $srand_before ]" ||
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
