#!/bin/sh
# The display going away under the running game ends the program at once
# with status 1 and the line "Lost the connection to the display" on
# standard error, on the classic SDL 1.2 and on SDL 1.2 over SDL2
# (sdl12-compat, taken through LD_LIBRARY_PATH), whose exit handlers used
# to spin for ever on the dead display. For each library, two cases: the
# game waiting as server on the connection screen, and the game in play
# against the computer player (the window's first-player token clicked,
# the game's seed printed). Each time the X server is ended under it; the
# program must be gone within 20 s (a bound that only catches a hang), and
# the computer player, its peer gone, ends with status 0. Which library
# the program really uses is read from its memory map.
#
# Every case runs on an X server of its own (the shared test display must
# stay). The game always uses TCP port 5555: when it can, the script runs
# in a network namespace of its own; CTest also holds the port5555 lock.
# Needs Xvfb, xdotool, ImageMagick, the snapshot tool and libsdl1.2-compat.
# Usage: display_loss.sh BUILD_DIR SOURCE_DIR
build=$(cd "${1:?build dir}" && pwd) || exit 1
src=$(cd "${2:?source dir}" && pwd) || exit 1

. "$src/tests/scripts/lib/common.sh"
. "$src/tests/scripts/lib/window_clicks.sh"
own_network "$0" "$build" "$src"

game="$build/dravolinth"
bot="$build/dravolinth-bot"
snapshot="$build/snapshot"
needs_executables "$game" "$bot" "$snapshot"
needs_tools "xvfb, xdotool, imagemagick" Xvfb xdotool import convert compare
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2> /dev/null || echo x86_64-linux-gnu)
COMPAT_DIR=/usr/lib/$multiarch/sdl12-compat
[ -e "$COMPAT_DIR/libSDL-1.2.so.0" ] || { echo "needs $COMPAT_DIR/libSDL-1.2.so.0 (package libsdl1.2-compat)"; exit 1; }

CLEANUP_PIDS="xvfb_pid game_pid bot_pid"
xvfb_pid="" game_pid="" bot_pid=""
start_work
run_dir "$work/game"
run_dir "$work/snap"
mkdir "$work/bot" || exit 1
cp "$src/assets/drav.dat" "$work/bot/" || exit 1

# start_display: an X server of its own, kept when its last client leaves;
# sets xvfb_pid and DISPLAY.
start_display() {
  : > "$work/display"
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 3> "$work/display" 2> "$work/xvfb.err" &
  xvfb_pid=$!
  wait_for 30 test -s "$work/display" || { fail "Xvfb did not start: $(tail -n 3 "$work/xvfb.err")"; return 1; }
  DISPLAY=:$(cat "$work/display")
  export DISPLAY
}

# sdl_of PID: the path of the SDL 1.2 library the process runs with.
sdl_of() { grep -o '/[^ ]*/libSDL-1\.2\.so[^ ]*' "/proc/$1/maps" 2> /dev/null | head -n 1; }

# lose_display LIBRARY PHASE: LIBRARY classic or sdl12-compat; PHASE
# waiting (on the connection screen) or playing (a game against the
# computer player has started).
lose_display() {
  library=$1 phase=$2 label="$1, $2"
  ok || return 1
  start_display || return 1
  library_path=""
  [ "$library" = sdl12-compat ] && library_path=$COMPAT_DIR
  (cd "$work/game" && LD_LIBRARY_PATH=$library_path exec "$game" -s -n:Ann > out 2> err) &
  game_pid=$!
  wait_for 30 has_window "$game_pid" || { fail "$label: the game opened no window"; return 1; }
  window=$(window_of "$game_pid")
  used=$(sdl_of "$game_pid")
  case "$library:$used" in
    sdl12-compat:"$COMPAT_DIR"/*) ;;
    classic:/*) case "$used" in "$COMPAT_DIR"/*) fail "$label: runs with $used" ;; esac ;;
    *) fail "$label: runs with SDL 1.2 from '$used'" ;;
  esac

  if [ "$phase" = playing ] && ok; then
    scenario tokens || return 1
    (cd "$work/bot" && exec "$bot" -c:127.0.0.1 -n:Computer -d:100 -r:3 -v > out 2> err) &
    bot_pid=$!
    wait_for 60 printed game "permission granted" || fail "$label: the game accepted no client"
    click_on tokens button 0
    wait_for 30 printed bot "bot: token token 1" || fail "$label: the computer player did not complete the tokens"
    wait_for 30 sh -c "[ \$(grep -c '^Srand:' '$work/game/out') -ge 2 ]" || fail "$label: no game began"
  fi
  ok || return 1

  kill "$xvfb_pid"
  wait "$xvfb_pid"
  xvfb_pid=""
  ends_with 20 "$game_pid" 1 "$label: the game, its display gone,"
  game_pid=""
  grep -q -F "Lost the connection to the display :" "$work/game/err" ||
    fail "$label: no line about the lost display on standard error"
  if [ -n "$bot_pid" ]; then
    ends_with 20 "$bot_pid" 0 "$label: the computer player, its peer gone,"
    bot_pid=""
  fi
}

for library in classic sdl12-compat; do
  for phase in waiting playing; do
    lose_display "$library" "$phase"
    ok || { show_outputs game bot; exit 1; }
  done
done
echo "display lost: the game ended with status 1 on both libraries, on the connection screen and in play"
