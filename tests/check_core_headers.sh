#!/bin/sh
# The core library builds without a window or sockets: none of its files
# (everything in the subsystem folders except *_sdl, *_gl, *_asio and the
# program entries) may include SDL video, GL or socket headers.
top=${1:-.}
cd "$top" || exit 2
bad=$(for f in app/* rules/* data/* scene/* text/* net/* bot/*; do
  case "$f" in
    *_sdl.cpp|*_sdl.h|*_gl.cpp|*_gl.h|*_asio.cpp|*_asio.h|*/main_*) continue ;;
    *.cpp|*.h) ;;
    *) continue ;;
  esac
  [ -f "$f" ] || continue
  grep -n -E '#[[:space:]]*include[[:space:]]*[<"](SDL|GL/|asio|sys/socket|netinet|arpa/)' "$f" /dev/null
done)
if [ -n "$bad" ]; then
  echo "core files include platform headers:"
  echo "$bad"
  exit 1
fi
# The rules decide the game and nothing else: no file of rules/ includes,
# directly or through the headers it includes, a header of the scene, the
# network or the texts (they report what happened; the layer around them
# shows it and sends it).
project_includes() {
  sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$1"
}
for f in rules/*.cpp rules/*.h; do
  seen=" "
  todo=$(project_includes "$f")
  while [ -n "$todo" ]; do
    next=""
    for h in $todo; do
      case "$seen" in *" $h "*) continue ;; esac
      seen="$seen$h "
      case "$h" in
        scene/*|net/*|text/*) echo "$f includes $h (through: ${seen# })"; bad_rules=1 ;;
      esac
      [ -f "$h" ] && next="$next $(project_includes "$h")"
    done
    todo=$next
  done
done > rules_includes.$$
if [ -s rules_includes.$$ ]; then
  echo "rules include the scene, the network or the texts:"
  cat rules_includes.$$
  rm -f rules_includes.$$
  exit 1
fi
rm -f rules_includes.$$
echo "core headers clean"
