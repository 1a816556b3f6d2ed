#!/bin/sh
# Network faults between real processes on loopback, as one table (see
# network_faults.py beside this script): lost peers, silent and babbling
# peers, half and over-long lines, a flood, a refused connection.
#
# The game always uses TCP port 5555: when it can, the script runs in a
# network namespace of its own, so that nothing else on the machine can
# answer on that port; CTest also holds the port5555 lock for it. Needs a
# display, xdotool and python3.
# Usage: network_faults.sh BUILD_DIR SOURCE_DIR
build=$(cd "${1:?build dir}" && pwd) || exit 1
src=$(cd "${2:?source dir}" && pwd) || exit 1

. "$src/tests/scripts/lib/common.sh"
own_network "$0" "$build" "$src"

needs_tools "xdotool, python3" xdotool python3
needs_executables "$build/dravolinth"
exec python3 "$src/tests/scripts/network_faults.py" "$build" "$src"
