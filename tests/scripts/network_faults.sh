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

if [ -z "$DRAV_OWN_NETWORK" ] && command -v unshare > /dev/null && command -v ip > /dev/null; then
  for flags in -n -rn; do
    if unshare $flags sh -c 'ip link set lo up' 2> /dev/null; then
      exec unshare $flags env DRAV_OWN_NETWORK=1 sh -c 'ip link set lo up && exec sh "$0" "$@"' "$0" "$build" "$src"
    fi
  done
fi

for tool in xdotool python3; do
  command -v $tool > /dev/null || { echo "needs $tool (packages xdotool, python3)"; exit 1; }
done
[ -x "$build/dravolinth" ] || { echo "no executable $build/dravolinth"; exit 1; }
exec python3 "$src/tests/scripts/network_faults.py" "$build" "$src"
