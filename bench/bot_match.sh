#!/bin/sh
# The computer player's levels in matches over the real protocol, two
# processes on loopback (the server takes a free port), the sides
# alternating from game to game (the server takes the first-player token
# in odd games and the second in even ones). Each process prints every
# game's result with its lockstep digest and a running digest after every
# line; the two must agree game by game and at every point both passed.
#
# Matches and their bars (the share of games the first named wins):
#   hard against normal     at least 70%
#   normal against easy     at least 80%
#   each level against the random player: easy at least 65%, normal and
#     hard at least 90%
#   normal against itself   no bar: how often each side wins (the balance)
# The hard level's time per decision (from the moment it may act to its
# line sent; the median and the 95th percentile in each of its matches, of
# every pick and of the moves of a turn, the picks it searches): the 95th
# percentile of every pick must stay under one second.
#
# Usage: bench/bot_match.sh [BUILD_DIR] [GAMES]   (defaults: build, 400)
# BOT_SEED sets the players' own seeds (default 1). BOT_MATCHES names the
# matches to play (default: all): hard-normal normal-easy easy-random
# normal-random hard-random itself. Run it niced on a quiet machine.
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd) || exit 1
games=${2:-400}
matches=${BOT_MATCHES:-hard-normal normal-easy easy-random normal-random hard-random itself}
seed=${BOT_SEED:-1}
exe="$build/dravolinth-bot"
[ -x "$exe" ] || { echo "no executable $exe (build first)"; exit 1; }

work=$(mktemp -d)
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cp "$top/assets/drav.dat" "$work/" || exit 1

# match NAME SERVER_OPTIONS CLIENT_OPTIONS: plays $games games; the results
# are left in $work/NAME.server and $work/NAME.client.
match() {
  name=$1 server_options=$2 client_options=$3
  (cd "$work" && exec "$exe" -s -p:0 -d:0 -g:"$games" $server_options > "$name.server" 2>&1) &
  server_pid=$!
  port=""
  tries=0
  while [ -z "$port" ] && [ $tries -lt 100 ]; do
    port=$(sed -n 's/^Listening on port \([0-9]*\)$/\1/p' "$work/$name.server" 2> /dev/null)
    [ -z "$port" ] && sleep 0.1
    tries=$((tries + 1))
  done
  [ -n "$port" ] || { echo "$name: the server did not listen"; cat "$work/$name.server"; return 1; }
  (cd "$work" && "$exe" -c:127.0.0.1 -p:"$port" -d:0 -g:"$games" $client_options > "$name.client" 2>&1)
  wait "$server_pid"
  server_pid=""
  results() { grep '^Game [0-9]* over' "$work/$name.$1"; }
  if [ "$(results server | wc -l)" -ne "$games" ] || [ "$(results client | wc -l)" -ne "$games" ]; then
    echo "$name: not every game was played to its end"
    tail -n 5 "$work/$name.server" "$work/$name.client"
    return 1
  fi
  # Game number and result must agree game by game, and the running
  # digests at every point.
  results server | awk '{print $2, $5, $13}' > "$work/$name.server.digests"
  results client | awk '{print $2, $5, $13}' > "$work/$name.client.digests"
  if ! cmp -s "$work/$name.server.digests" "$work/$name.client.digests"; then
    echo "$name: the two processes' results differ"
    return 1
  fi
  if ! compared=$(awk -f "$top/tools/compare_digests.awk" "$work/$name.server" "$work/$name.client"); then
    echo "$name: $compared"
    return 1
  fi
  echo "$name: $compared"
}

# Lines "Game N over: side W won, this player played side S, digest D (how)".
wins_of() { grep '^Game [0-9]* over' "$1" | tr -d ',' | awk -v s="$2" '$5 == $11 && (s == "" || $11 == s) {n++} END {print n + 0}'; }
played_as() { grep '^Game [0-9]* over' "$1" | tr -d ',' | awk -v s="$2" '$11 == s {n++} END {print n + 0}'; }
side_won() { grep '^Game [0-9]* over' "$1" | tr -d ',' | awk -v s="$2" '$5 == s {n++} END {print n + 0}'; }

status=0
started=$(date +%s)

# bar NAME PERCENT: the server (the first named) must win at least PERCENT
# of the games; prints the figures by side.
bar() {
  won=$(wins_of "$work/$1.server")
  as0=$(played_as "$work/$1.server" 0)
  as1=$(played_as "$work/$1.server" 1)
  won0=$(wins_of "$work/$1.server" 0)
  won1=$(wins_of "$work/$1.server" 1)
  echo "$1: the first won $won of $games ($((100 * won / games))%);" \
    "as side 0 $won0 of $as0, as side 1 $won1 of $as1 (bar $2%)"
  if [ $((100 * won)) -lt $(($2 * games)) ]; then
    echo "FAIL: $1 below $2%"
    status=1
  fi
}

# Lines "Decision times: N picks, median M ms, 95th percentile P ms, longest
# L ms", and the same of the moves of a turn alone ("Move decision times").
times_of() { grep "^$2:" "$work/$1.server"; }

for m in $matches; do
  case $m in
  hard-normal) match "$m" "-l:hard -t:a -r:$seed" "-l:normal -r:$((seed + 1))" && bar "$m" 70 ;;
  normal-easy) match "$m" "-l:normal -t:a -r:$seed" "-l:easy -r:$((seed + 1))" && bar "$m" 80 ;;
  easy-random) match "$m" "-l:easy -t:a -r:$seed" "-r:$((seed + 1)) --random" && bar "$m" 65 ;;
  normal-random) match "$m" "-l:normal -t:a -r:$seed" "-r:$((seed + 1)) --random" && bar "$m" 90 ;;
  hard-random) match "$m" "-l:hard -t:a -r:$seed" "-r:$((seed + 1)) --random" && bar "$m" 90 ;;
  itself)
    match itself "-r:$((seed + 2)) -t:2" "-r:$((seed + 3))" || status=1
    side0=$(side_won "$work/itself.server" 0)
    side1=$(side_won "$work/itself.server" 1)
    echo "normal against itself: side 0 won $side0 of $games ($((100 * side0 / games))%)," \
      "side 1 won $side1 ($((100 * side1 / games))%)"
    ;;
  *) echo "no match $m"; exit 2 ;;
  esac || status=1
  case $m in hard-*)
    t=$(times_of "$m" "Decision times")
    echo "hard level, $m: $t"
    echo "hard level, $m: $(times_of "$m" "Move decision times")"
    p95=$(echo "$t" | sed -n 's/.*95th percentile \([0-9]*\)\..*/\1/p')
    if [ -z "$p95" ] || [ "$p95" -ge 1000 ]; then
      echo "FAIL: the hard level's 95th percentile is not under one second"
      status=1
    fi
    ;;
  esac
done
echo "($(($(date +%s) - started)) s; digests agree after every line of every match)"
exit $status
