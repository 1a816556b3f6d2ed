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
echo "core headers clean"
