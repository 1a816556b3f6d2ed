#!/bin/sh
# Start-up failures end the program in a fixed order, each with its own
# status and text: no display (SDL) -2, no font -4, no usable drav.dat -5,
# object records without the texts after them -6.
# Usage: startup_statuses.sh BUILD_DIR SOURCE_DIR
build=$(cd "${1:?build dir}" && pwd) || exit 1
src=$(cd "${2:?source dir}" && pwd) || exit 1
. "$src/tests/scripts/lib/common.sh"
exe="$build/dravolinth"
font=$FONT
needs_executables "$exe"

start_work


# A file with all 62 object records and nothing after them.
i=0
while [ $i -lt 62 ]; do
  printf 'Thing %d|Plain.|1|0,0;\n' "$i"
  i=$((i + 1))
done > "$work/objects_only.dat"

# case NAME STATUS TEXT FONT DATA [ENV...]: runs the program in a fresh
# directory holding the font (FONT = yes) and DATA as drav.dat (- none);
# expects STATUS and a line of standard output starting with TEXT.
case_() {
  name=$1 want=$2 text=$3 with_font=$4 data=$5
  shift 5
  dir="$work/$name"
  mkdir "$dir"
  [ "$with_font" = yes ] && cp "$font" "$dir/arial.ttf"
  [ "$data" != - ] && cp "$data" "$dir/drav.dat"
  (cd "$dir" && env "$@" timeout 300 "$exe" < /dev/null > out 2> err)
  status=$?
  [ "$status" -eq "$want" ] || fail "$name: status $status, expected $want; stderr: $(head -c 300 "$dir/err")"
  if [ -n "$text" ] && ! grep -q -F -- "$text" "$dir/out"; then
    fail "$name: no line \"$text\" in: $(grep -v '^Rand' "$dir/out" | head -c 300)"
  fi
}

case_ no_display 254 "SDLInit: " yes - DISPLAY= SDL_VIDEODRIVER=x11
case_ no_font 252 "Could not load fonts" no -
case_ no_data 251 "" yes -
case_ texts_missing 250 'Unexpected end of file! Use ";"' yes "$work/objects_only.dat"

[ "$failures" -eq 0 ] || exit 1
echo "start-up statuses: all cases passed"
