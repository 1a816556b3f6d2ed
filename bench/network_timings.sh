#!/bin/sh
# How long the game takes to notice network faults (a killed peer, a
# silent or babbling client or server, an endless greeting), several runs
# each, against goals: bench/network_timings.py, which plays the rows of
# tests/scripts/network_faults.py. Fails when a goal is missed.
#
# Usage: bench/network_timings.sh [BUILD_DIR [RUNS]]   (defaults: build/, 5)
# Runs under its own virtual display when DISPLAY is not set, and in a
# network namespace of its own when it may make one (the game's port 5555
# is fixed; elsewhere the port must be free). Takes a few minutes: the
# game's reply time alone is 20 s.
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd) || exit 1
runs=${2:-5}
src=$top
. "$top/tests/scripts/lib/common.sh"
own_network "$0" "$build" "$runs"
if [ -z "$DISPLAY" ]; then
  SDL_VIDEODRIVER=x11 LIBGL_ALWAYS_SOFTWARE=1 \
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$build" "$runs"
fi
needs_tools "xdotool, imagemagick, python3" xdotool import python3
needs_executables "$build/dravolinth"
exec python3 "$top/bench/network_timings.py" "$build" "$top" "$runs"
