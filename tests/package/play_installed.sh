#!/bin/sh
# Installs the package that check_package.sh built (BUILD_DIR/package/),
# plays the installed programs from an empty directory far from the source
# tree, and removes the package again (also after a failure):
# - a whole game: the installed game as server, the installed computer
#   player as client for one game (-g:1). The window's player (xdotool)
#   takes the token to move second, deploys five pieces and declares ready;
#   the computer player, side 0, makes the first move; the window's player
#   concedes (F12). The computer player reports the game won by side 0 and
#   leaves; the window, its peer gone, ends with status 0;
# - the address history: the installed game as client (the address given
#   with -c:, Return pressed on the connection screen) reaches the computer
#   player as server and writes its history into $XDG_STATE_HOME/dravolinth/,
#   a directory it makes;
# - the menu entry of a game against the computer: its command opens the
#   window and starts the computer player, which connects; Escape closes
#   the window, and the computer player ends with it.
# The programs read the installed data and never write into their working
# directory. Needs root (apt-get), a display, xdotool, ImageMagick and the
# snapshot tool of BUILD_DIR (where to click).
# The game always uses TCP port 5555: when it can, the script runs in a
# network namespace of its own.
# Usage: play_installed.sh BUILD_DIR SOURCE_DIR
build=$(cd "${1:?build dir}" && pwd) || exit 1
src=$(cd "${2:?source dir}" && pwd) || exit 1

. "$src/tests/scripts/lib/common.sh"
. "$src/tests/scripts/lib/window_clicks.sh"
own_network "$0" "$build" "$src"

snapshot="$build/snapshot"
needs_executables "$snapshot"
needs_tools "xdotool, imagemagick" xdotool import convert compare
[ "$(id -u)" -eq 0 ] || { echo "installing the package needs root"; exit 1; }
deb=$(ls "$build"/package/dravolinth_*.deb 2> /dev/null | head -n 1)
[ -n "$deb" ] || { echo "no package in $build/package (check_package.sh builds it)"; exit 1; }
if dpkg-query -W -f='${Status}' dravolinth 2> /dev/null | grep -q 'install ok installed'; then
  echo "dravolinth is installed on this machine already; remove it first (apt-get purge dravolinth)"
  exit 1
fi
game=/usr/games/dravolinth
bot=/usr/games/dravolinth-bot

CLEANUP_PIDS="game_pid bot_pid menu_pid menu_game menu_bot"
game_pid="" bot_pid="" menu_pid="" menu_game="" menu_bot=""
start_work
# Removes the package (and the work directory) however the script ends.
remove_package() {
  cleanup_work
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -q -o DPkg::Lock::Timeout=600 dravolinth > /dev/null 2>&1
}
trap remove_package EXIT

if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=600 "$deb" > "$work/install.log" 2>&1; then
  tail -n 20 "$work/install.log"
  echo "FAIL: the package did not install"
  exit 1
fi
for program in "$game" "$bot"; do
  [ -x "$program" ] || fail "not installed: $program"
done

# The programs start here; their outputs go to $work/ROLE/.
empty="$work/empty"
mkdir "$empty" "$work/game" "$work/bot" "$work/menu" "$work/home" || exit 1
run_dir "$work/snap"
export HOME="$work/home"
unset XDG_STATE_HOME

not_shown() { ! shown "$@"; }
count_printed() { grep -c -E -- "$2" "$work/$1/out"; }
still_empty() { [ -z "$(ls -A "$empty")" ] || fail "$1 wrote into its working directory: $(ls -A "$empty")"; }
# finished PID_VARIABLE WHAT: the process ends with status 0.
finished() {
  eval "finished_pid=\$$1"
  ends_with 30 "$finished_pid" 0 "$2"
  eval "$1=''"
}

# ---- a whole game: the installed game as server, the computer player as client ----

(cd "$empty" && exec "$game" -s -n:Ann > "$work/game/out" 2> "$work/game/err") &
game_pid=$!
wait_for 30 has_window "$game_pid" || fail "the installed game opened no window"
window=$(window_of "$game_pid")
if ok; then
  scenario tokens && scenario lineup && scenario deployment
  (cd "$empty" && exec "$bot" -c:127.0.0.1 -n:Computer -d:100 -g:1 -r:7 -v > "$work/bot/out" 2> "$work/bot/err") &
  bot_pid=$!
  wait_for 60 printed game "permission granted" || fail "the game accepted no client"
  wait_for 30 printed bot "All OK I'm accepted" || fail "the computer player was not accepted"
fi
if ok; then
  click_on tokens button 0  # move second: the window's player takes side 1
  wait_for 30 printed bot "bot: token token 1" || fail "the computer player did not complete the tokens"
  wait_for 30 sh -c "[ \$(grep -c '^Srand:' '$work/game/out') -ge 2 ]" || fail "the game did not begin"
fi
region=1
for piece in 9 10 11 12 13; do
  click_on lineup piece $piece
  # Picked up: the piece leaves its place in the lineup, and the regions
  # where it may go are marked.
  ok && { wait_for 30 not_shown lineup piece $piece || fail "piece $piece was not picked up"; }
  click_now lineup region $region
  region=$((region + 1))
done
click_on deployment button 4  # ready
if ok; then
  wait_for 30 sh -c "grep -q -E '^-?[0-9]+ -?[0-9]+ [0-9]+$' '$work/game/out'" || fail "play did not begin"
  wait_for 30 sh -c "grep -q -E '^bot: (move|special card)' '$work/bot/out'" || fail "the computer player made no first move"
fi
if ok; then
  focus_window "$window"
  xdotool key F12
  wait_for 30 printed bot "Game 1 over: side 0 won, this player played side 0" ||
    fail "the computer player did not see the game end by the concession"
  finished bot_pid "the computer player, after its one game,"
  finished game_pid "the game, its peer gone,"
  printed bot "WARNING" && fail "the computer player refused a message: $(grep WARNING "$work/bot/out" | head -n 3)"
  # When the computer player's first move begins a fight, its card may
  # cross the concession: the game, its game already over, drops that card
  # as stale, which is the protocol's answer to the crossing. Any other
  # warning is a refused message.
  refused=$(grep WARNING "$work/game/out" | grep -v -E '^WARNING!!! Stale message dropped: "C [0-9]+"$')
  printed bot "bot: fight card" || refused=$(grep WARNING "$work/game/out")
  [ -z "$refused" ] || fail "the game refused a message: $(echo "$refused" | head -n 3)"
fi
still_empty "the game or the computer player"
ok || { show_outputs game bot; ls "$work/snap"; exit 1; }
echo "the installed game and computer player played a game to its end"

# ---- the address history, in the state directory ----

export XDG_STATE_HOME="$work/state"
: > "$work/bot/out"
(cd "$empty" && exec "$bot" -s -n:Host -d:100 > "$work/bot/out" 2> "$work/bot/err") &
bot_pid=$!
wait_for 30 printed bot "Listening on port" || fail "the computer player does not listen"
(cd "$empty" && exec "$game" -c:127.0.0.1 -n:Bob > "$work/game/out" 2> "$work/game/err") &
game_pid=$!
wait_for 30 has_window "$game_pid" || fail "the installed game opened no window"
window=$(window_of "$game_pid")
history="$XDG_STATE_HOME/dravolinth/myaddresses.txt"
if ok; then
  focus_window "$window"
  xdotool key Return
  wait_for 30 test -s "$history" || fail "no address history in $history"
  [ "$(cat "$history" 2> /dev/null)" = 127.0.0.1 ] || fail "the history holds '$(cat "$history")', not 127.0.0.1"
  mode=$(stat -c %a "$XDG_STATE_HOME/dravolinth" 2> /dev/null)
  [ "$mode" = 700 ] || fail "the state directory has mode '$mode', not 700"
  xdotool key Escape
  finished game_pid "the game, after Escape,"
  finished bot_pid "the computer player, its peer gone,"
fi
still_empty "the game as client"
ok || { show_outputs game bot; exit 1; }
echo "the installed game as client kept its address history in the state directory"
unset XDG_STATE_HOME

# ---- the menu entry of a game against the computer ----

entry=/usr/share/applications/org.dravolinth.dravolinth.desktop
command=$(sed -n 's/^Exec=//p' "$entry")
[ -n "$command" ] || { fail "no command in $entry"; exit 1; }
(cd "$empty" && exec $command > "$work/menu/out" 2> "$work/menu/err") &
menu_pid=$!
wait_for 30 sh -c "[ -n \"\$(xdotool search --onlyvisible --name '^Dravolinth\$' 2> /dev/null)\" ]" ||
  fail "the menu entry opened no window"
window=$(xdotool search --onlyvisible --name '^Dravolinth$' 2> /dev/null | tail -n 1)
menu_game=$(xdotool getwindowpid "$window" 2> /dev/null)
menu_bot=$(ps -o pid= -o comm= --ppid "$menu_pid" | awk '$2 == "dravolinth-bot" { print $1 }')
[ -n "$menu_bot" ] || fail "the menu entry started no computer player"
wait_for 60 printed menu "permission granted" || fail "the computer player did not connect to the window"
# Keys count once the game shows its first-player tokens (the connection
# screen's farewell drops them).
wait_for 30 shown tokens button 0 || fail "the menu entry's game did not reach the first-player tokens"
if ok; then
  focus_window "$window"
  xdotool key Escape
  finished menu_pid "the menu entry's game, after Escape,"
  wait_for 30 ended "$menu_bot" || fail "the computer player outlived the window"
fi
still_empty "the menu entry's programs"
ok || { show_outputs menu; exit 1; }
echo "the menu entry started a game against the computer"

# ---- and away again ----

trap - EXIT
remove_package
for f in "$game" "$bot" /usr/share/games/dravolinth /usr/share/applications/org.dravolinth.dravolinth.desktop; do
  [ -e "$f" ] && { echo "FAIL: $f is left after the package was removed"; exit 1; }
done
echo "installed, played and removed: $(basename "$deb")"
