#!/bin/sh
# The real program with damaged data files beside it. A drav.dat cut in its
# object records ends start-up with -5 (251) and the end-of-file message,
# one cut in its texts with -6 (250); a mutated or binary one with one of
# those, never a crash. Damaged, empty or odd-sized pictures give plain
# colours or smaller textures, and a myaddresses.txt with very long lines,
# binary bytes and no line end still gives a usable connection screen: in
# each of those cases the program reaches the connection screen, browses
# the address history, and ends with 0 on Escape.
# Usage: damaged_files.sh BUILD_DIR SOURCE_DIR
build=$(cd "${1:?build dir}" && pwd) || exit 1
src=$(cd "${2:?source dir}" && pwd) || exit 1
. "$src/tests/scripts/lib/common.sh"
exe="$build/dravolinth"
font=$FONT
needs_executables "$exe"
needs_tools "xdotool, imagemagick, python3" xdotool convert python3

CLEANUP_PIDS=pid
pid=""
start_work

# A fresh run directory with the shipped files: prepare NAME.
prepare() {
  dir="$work/$1"
  mkdir "$dir" || exit 1
  cp "$src/assets/drav.dat" "$src/assets/Texture1.png" "$src/assets/Texture2.png" "$dir/"
  cp "$font" "$dir/arial.ttf"
}

# refused NAME STATUS [TEXT]: start-up must end with STATUS, printing TEXT.
refused() {
  name=$1 want=$2 text=$3
  (cd "$work/$name" && timeout 300 "$exe" < /dev/null > out 2> err)
  status=$?
  [ "$status" -eq "$want" ] || fail "$name: status $status, expected $want"
  if [ -n "$text" ] && ! grep -q -F -- "$text" "$work/$name/out"; then
    fail "$name: \"$text\" not printed"
  fi
}

# starts NAME [TEXT]: the program must reach the connection screen (its
# window), print TEXT, take a few history keys, and end with 0 on Escape.
starts() {
  name=$1 text=$2
  (cd "$work/$name" && exec "$exe" < /dev/null > out 2> err) &
  pid=$!
  if ! wait_for "$HANG" window_or_end "$pid" || ended "$pid"; then
    fail "$name: no window"
    kill "$pid" 2> /dev/null
    wait "$pid"
    pid=""
    return
  fi
  window=$(window_of "$pid")
  focus_window "$window"
  # Browse the history both ways, then leave: Escape clears a shown
  # address, a second one on the empty line ends the program. Only when it
  # has not ended is Escape pressed again.
  xdotool key --delay 100 Up Up Up Down Escape Escape
  if ! wait_for 20 ended "$pid"; then
    echo "$name: still running after Escape; pressed again"
    focus_window "$window"
    xdotool key Escape
  fi
  if ! wait_for "$HANG" ended "$pid"; then
    fail "$name: still running after Escape"
    kill "$pid"
  fi
  wait "$pid"
  status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "$name: status $status, expected 0; stderr: $(head -c 300 "$work/$name/err")"
  if [ -n "$text" ] && ! grep -q -F -- "$text" "$work/$name/out"; then
    fail "$name: \"$text\" not printed"
  fi
}
window_or_end() { has_window "$1" || ended "$1"; }

size=$(wc -c < "$src/assets/drav.dat")
end_message='Unexpected end of file! Use ";"'

prepare cut_in_objects
head -c 3000 "$src/assets/drav.dat" > "$work/cut_in_objects/drav.dat"
refused cut_in_objects 251 "$end_message"

# The last status text is cut short of its ';' (the texts after it, which
# the game reads when present, go with it).
prepare cut_in_texts
python3 - "$src/assets/drav.dat" "$work/cut_in_texts/drav.dat" << 'EOF'
import re, sys
data = open(sys.argv[1], "rb").read()
# Item ends: every ';' but those closing a directive (\text, \back, \TEXT).
directive_ends = {m.end() - 1 for m in re.finditer(rb"\\(text|back|TEXT):[^;]*;", data)}
ends = [i for i, c in enumerate(data) if c == ord(";") and i not in directive_ends]
last_status_end = ends[62 + 21 + 24 - 1]  # 62 records, 21 named and 24 status texts
open(sys.argv[2], "wb").write(data[:last_status_end - 5])
EOF
refused cut_in_texts 250 "$end_message"

# A fourth '|' in the first record: that record fails, and so does the last
# one (its ';' was taken by the record before).
prepare fourth_bar
python3 - "$src/assets/drav.dat" "$work/fourth_bar/drav.dat" << 'EOF'
import sys
data = open(sys.argv[1], "rb").read()
first_end = data.index(b";", data.index(b"|"))
open(sys.argv[2], "wb").write(data[:first_end] + b"|x|y" + data[first_end:])
EOF
refused fourth_bar 251

# Random bytes of the same size, a seeded draw.
prepare binary
python3 -c "
import random, sys
random.seed(5)
sys.stdout.buffer.write(bytes(random.randrange(256) for _ in range($size)))" > "$work/binary/drav.dat"
(cd "$work/binary" && timeout 300 "$exe" < /dev/null > out 2> err)
status=$?
[ "$status" -eq 251 ] || [ "$status" -eq 250 ] || fail "binary drav.dat: status $status"

prepare pictures_cut
head -c 1000 "$src/assets/Texture1.png" > "$work/pictures_cut/Texture1.png"
starts pictures_cut "Switching to POOR GRAPHIC MODE"

prepare pictures_empty
: > "$work/pictures_empty/Texture2.png"
starts pictures_empty "Switching to POOR GRAPHIC MODE"

prepare pictures_garbage
head -c 50000 "$work/binary/drav.dat" > "$work/pictures_garbage/Texture1.png"
cat "$src/assets/drav.dat" > "$work/pictures_garbage/Texture2.png"
starts pictures_garbage "Switching to POOR GRAPHIC MODE"

# Pictures of another size are scaled; the small board picture cannot hold
# the icon and cursor cells, so the system's stay.
prepare pictures_small
convert -size 16x16 xc:red "$work/pictures_small/Texture1.png"
convert -size 3000x7 xc:blue "$work/pictures_small/Texture2.png"
starts pictures_small "Textures found!"

prepare history_damaged
python3 - "$work/history_damaged/myaddresses.txt" << 'EOF'
import random, sys
random.seed(7)
with open(sys.argv[1], "wb") as f:
    f.write(b"h" * 200000 + b"\n")                      # far too long
    f.write(b"good.example\n")
    f.write(bytes([1, 2, 200, 255, 9, 127]) + b"host\r\n")  # binary bytes
    f.write(b"x" * 511 + b"\n")                          # the longest kept
    f.write(b"with\0nul\n")
    f.write(bytes(random.randrange(256) for _ in range(30000)))  # no line end
EOF
starts history_damaged

prepare history_no_line_end
head -c 100000 /dev/zero | tr '\0' 'a' > "$work/history_no_line_end/myaddresses.txt"
starts history_no_line_end

[ "$failures" -eq 0 ] || exit 1
echo "damaged files: 4 refused cleanly, 6 started and ended with 0"
