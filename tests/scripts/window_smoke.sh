#!/bin/sh
# The program opens its window in the requested mode before it reads its
# data: 500 x 500 by default, the desktop size with -f. drav.dat is a pipe
# here, so the window can be measured while start-up waits to read it;
# releasing the pipe empty ends start-up with status 251 (-5), as a start
# with no usable drav.dat must. Needs a display (1280 x 1024 under test.sh).
# Usage: window_smoke.sh BUILD_DIR SOURCE_DIR
build=$(cd "${1:?build dir}" && pwd) || exit 1
src=$(cd "${2:?source dir}" && pwd) || exit 1
. "$src/tests/scripts/lib/common.sh"
exe="$build/dravolinth"
needs_executables "$exe"

CLEANUP_PIDS=pid
pid=""
start_work
cp "$FONT" "$work/arial.ttf" || exit 1

# window_sized W H: a window named Dravolinth has that size (the sizes of
# all such windows in $seen).
window_sized() {
  seen=""
  for wid in $(xdotool search --name '^Dravolinth$' 2> /dev/null); do
    WIDTH="" HEIGHT=""
    eval "$(xdotool getwindowgeometry --shell "$wid" 2> /dev/null)"
    seen="$seen ${WIDTH}x${HEIGHT}"
  done
  case " $seen " in *" ${1}x${2} "*) return 0 ;; esac
  return 1
}

# window_size EXPECTED_W EXPECTED_H ARGS...
window_size() {
  want_w=$1 want_h=$2
  shift 2
  rm -f "$work/drav.dat"
  mkfifo "$work/drav.dat" || exit 1
  (cd "$work" && exec timeout 300 "$exe" "$@" < /dev/null > "$work/out" 2> "$work/err") &
  pid=$!
  # A window may be mapped (or made again) before it gets its mode's size:
  # wait until a window of that name has the expected size.
  wait_for "$HANG" window_sized "$want_w" "$want_h" ||
    fail "[$*] windows named Dravolinth:${seen:- none}; expected ${want_w}x${want_h}; stderr: $(head -c 300 "$work/err")"
  # Opening the pipe for writing and closing it gives the reader an empty file.
  timeout "$HANG" sh -c ': > "$1"' _ "$work/drav.dat" || fail "[$*] start-up never opened drav.dat"
  wait "$pid"
  status=$?
  pid=""
  [ "$status" -eq 251 ] || fail "[$*] status $status, expected 251"
}

window_size 500 500
window_size 1280 1024 -f

[ "$failures" -eq 0 ] || exit 1
echo "window smoke: passed"
