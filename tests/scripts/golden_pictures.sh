#!/bin/sh
# The golden games show and send what they did when they were recorded:
# both screens at every checkpoint (animations ended) hash to the values in
# tests/golden/pictures.txt, and every line sent matches
# tests/golden/<game>.transcript. A change in how the scene is kept or drawn
# that should show nothing new must leave both as they are.
#
# The hashes are of exact pixels, so they hold only for the renderer, the
# SDL 1.2 and the processor's vector instructions (which the software
# renderer compiles its shaders for) that drew them: pictures.txt keeps one
# section for each ("renderer ..." and its hashes). Where no section matches, the pictures
# are not compared (status 77, a skip); the transcripts still are. On a
# difference the frames are kept in BUILD_DIR/golden-pictures/.
#
# Usage: golden_pictures.sh BUILD_DIR SOURCE_DIR [--record]
#   --record  writes this renderer's section of pictures.txt and the
#             transcripts anew (after an intended change of what the games
#             show or send; run it on each SDL 1.2 that test.sh uses)
build=$(cd "${1:?build dir}" && pwd) || exit 1
src=$(cd "${2:?source dir}" && pwd) || exit 1
. "$src/tests/scripts/lib/common.sh"
exe="$build/golden_pictures"
needs_executables "$exe"
golden="$src/tests/golden"
kept="$build/golden-pictures"

start_work
# The program's own start-up lines share its output; only the tool's count.
if ! "$exe" --data "$src/assets" --font "$FONT" --out "$work" "$golden"/*.inputs > "$work/all" 2> "$work/err"; then
  cat "$work/err"
  echo "FAIL: golden_pictures could not draw every checkpoint"
  exit 1
fi
cpu=$(grep -m 1 '^flags' /proc/cpuinfo 2> /dev/null | tr ' ' '\n' | grep -xE 'sse4_1|avx|avx2|fma|avx512f' | sort | tr '\n' ' ')
{
  echo "$(grep -m 1 '^renderer ' "$work/all"); cpu ${cpu% }"
  grep -E '^[a-z_]+ [0-9]+ (server|client) [0-9a-f]{16}$' "$work/all"
} > "$work/pictures.txt"

drawn=$(head -n 1 "$work/pictures.txt")
# section HEADER FILE: the hashes under that renderer line in FILE.
section() {
  awk -v header="$1" '/^renderer / { inside = ($0 == header); next } inside' "$2"
}

if [ "$3" = "--record" ]; then
  touch "$golden/pictures.txt"
  awk -v header="$drawn" '/^renderer / { inside = ($0 == header) } !inside' "$golden/pictures.txt" > "$work/others"
  cat "$work/others" "$work/pictures.txt" > "$golden/pictures.txt" || exit 1
  for t in "$work"/*.transcript; do cp "$t" "$golden/" || exit 1; done
  echo "recorded $(grep -vc '^renderer ' "$work/pictures.txt") pictures for $drawn, and the transcripts"
  exit 0
fi

for inputs in "$golden"/*.inputs; do
  name=$(basename "$inputs" .inputs)
  if ! diff -u "$golden/$name.transcript" "$work/$name.transcript" > "$work/diff"; then
    head -n 40 "$work/diff"
    fail "$name: the lines sent differ from $name.transcript"
  fi
done

if ! grep -qxF "$drawn" "$golden/pictures.txt"; then
  echo "pictures recorded with:"
  grep '^renderer ' "$golden/pictures.txt"
  echo "this machine draws with: $drawn"
  ok || exit 1
  echo "the pictures are not compared under another renderer"
  exit 77
fi
section "$drawn" "$golden/pictures.txt" > "$work/want"
tail -n +2 "$work/pictures.txt" > "$work/got"
if ! diff "$work/want" "$work/got" > "$work/diff"; then
  cat "$work/diff"
  rm -rf "$kept" && mkdir -p "$kept" && cp "$work"/*.png "$kept/"
  fail "the screens differ at the checkpoints above (recorded < > drawn now; frames in $kept)"
fi
ok && echo "$(wc -l < "$work/got") pictures and $(ls "$golden"/*.transcript | wc -l) transcripts as recorded"
ok
