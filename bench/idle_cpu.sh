#!/bin/sh
# Idle CPU of a connected game: a server and a client on loopback, both
# sitting in their main loops with nothing moving, may each use at most 2%
# of one core (CPU time from /proc over 10 s). A loop that spins without
# ever giving the processor back uses about 100%.
#
# Usage: bench/idle_cpu.sh [BUILD_DIR [RUN_DIR]]   (defaults: build/, run/)
# Runs under its own virtual display when DISPLAY is not set, and in a
# network namespace of its own when it may make one (the game's port 5555
# is fixed; elsewhere the port must be free).
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd) || exit 1
run=$(cd "${2:-$top/run}" && pwd) || exit 1

if [ -z "$DRAV_OWN_NETWORK" ] && command -v unshare > /dev/null && command -v ip > /dev/null &&
  unshare -n sh -c 'ip link set lo up' 2> /dev/null; then
  exec unshare -n env DRAV_OWN_NETWORK=1 sh -c 'ip link set lo up && exec sh "$0" "$@"' \
    "$0" "$build" "$run"
fi
exe="$build/dravolinth"
limit_percent=2
measure_seconds=10
settle_seconds=5

if [ -z "$DISPLAY" ]; then
  SDL_VIDEODRIVER=x11 LIBGL_ALWAYS_SOFTWARE=1 \
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$build" "$run"
fi

[ -x "$exe" ] || { echo "no executable $exe (run ./test.sh or ./play.sh first)"; exit 1; }
[ -f "$run/drav.dat" ] || { echo "no $run/drav.dat (run ./test.sh or ./play.sh first)"; exit 1; }

work=$(mktemp -d)
server_pid="" client_pid=""
cleanup() {
  for p in $server_pid $client_pid; do kill "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# Each instance gets its own copy of the run directory, so the client's
# address history in run/ stays untouched.
for role in server client; do
  mkdir "$work/$role" && cp -p "$run"/* "$work/$role/" 2>/dev/null
  rm -f "$work/$role/myaddresses.txt"
done

window_ids() { xdotool search --onlyvisible --name '^Dravolinth$' 2>/dev/null | sort; }

# new_window OLD_IDS: waits for a Dravolinth window not among OLD_IDS.
new_window() {
  i=0
  while [ $i -lt 300 ]; do
    for w in $(window_ids); do
      echo "$1" | grep -qx "$w" || { echo "$w"; return 0; }
    done
    sleep 0.1
    i=$((i + 1))
  done
  return 1
}

# tcp_sockets STATE: inodes of the TCP sockets with local port 5555
# (0x15B3) in STATE (01 established, 0A listening), IPv4 and IPv6.
tcp_sockets() {
  cat /proc/net/tcp /proc/net/tcp6 2>/dev/null |
    awk -v state="$1" '$2 ~ /:15B3$/ && $4 == state { print $10 }'
}

# connected PID: the process holds an established connection on port 5555.
connected() {
  own=$(ls -l "/proc/$1/fd" 2>/dev/null | sed -n 's/.*socket:\[\([0-9]*\)\].*/\1/p')
  for inode in $(tcp_sockets 01); do
    echo "$own" | grep -qx "$inode" && return 0
  done
  return 1
}

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

if [ -n "$(tcp_sockets 0A)" ]; then
  echo "port 5555 is already in use by another program; stop it first"
  exit 2
fi

before=$(window_ids)
(cd "$work/server" && exec "$exe" -s -n:BenchServer > "$work/server.out" 2>&1) &
server_pid=$!
new_window "$before" > /dev/null || { echo "the server's window did not open"; exit 1; }

before=$(window_ids)
(cd "$work/client" && exec "$exe" -n:BenchClient > "$work/client.out" 2>&1) &
client_pid=$!
client_window=$(new_window "$before") || { echo "the client's window did not open"; exit 1; }

xdotool windowfocus --sync "$client_window" 2>/dev/null || xdotool windowfocus "$client_window"
xdotool type --delay 50 127.0.0.1
xdotool key Return

i=0
until connected "$server_pid"; do
  i=$((i + 1))
  [ $i -lt 300 ] || { echo "the two instances did not connect"; tail -5 "$work/client.out"; exit 1; }
  sleep 0.1
done
# The success animation and the opening animations of the game finish.
sleep "$settle_seconds"

for p in $server_pid $client_pid; do
  [ -d "/proc/$p" ] || { echo "an instance ended early"; tail -5 "$work/server.out" "$work/client.out"; exit 1; }
done

hz=$(getconf CLK_TCK)
s0=$(cpu_ticks "$server_pid")
c0=$(cpu_ticks "$client_pid")
sleep "$measure_seconds"
s1=$(cpu_ticks "$server_pid")
c1=$(cpu_ticks "$client_pid")

result=0
report() {
  percent=$(awk -v d="$2" -v hz="$hz" -v s="$measure_seconds" 'BEGIN { printf "%.2f", d * 100 / hz / s }')
  verdict=ok
  if awk -v p="$percent" -v l="$limit_percent" 'BEGIN { exit !(p > l) }'; then
    verdict="OVER THE LIMIT"
    result=1
  fi
  echo "idle_cpu: $1 used $percent% of one core over ${measure_seconds}s (limit ${limit_percent}%): $verdict"
}
report server $((s1 - s0))
report client $((c1 - c0))
exit $result
