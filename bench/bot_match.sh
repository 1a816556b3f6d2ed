#!/bin/sh
# The computer player in two matches over the real protocol, two processes
# on loopback (the server takes a free port): against a player that makes
# any pick the game allows at random, and against itself. Each process
# prints every game's result with its lockstep digest; the two must agree
# game by game.
#
# The computer player must win at least 90% of the games against the
# random player; against itself the figures say how often each side wins
# (the game's balance). Fails when the bar is missed or a digest differs.
#
# Usage: bench/bot_match.sh [BUILD_DIR] [GAMES]   (defaults: build, 200)
# BOT_SEED sets the players' own seeds (default 1).
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd) || exit 1
games=${2:-200}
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
match random "-r:$seed" "-r:$((seed + 1)) --random" || exit 1
won=$(wins_of "$work/random.server")
as0=$(played_as "$work/random.server" 0)
as1=$(played_as "$work/random.server" 1)
won0=$(wins_of "$work/random.server" 0)
won1=$(wins_of "$work/random.server" 1)
echo "against the random player: won $won of $games ($((100 * won / games))%);" \
  "as side 0 $won0 of $as0, as side 1 $won1 of $as1"
if [ $((100 * won)) -lt $((90 * games)) ]; then
  echo "FAIL: below 90%"
  status=1
fi

match itself "-r:$((seed + 2)) -t:2" "-r:$((seed + 3))" || exit 1
side0=$(side_won "$work/itself.server" 0)
side1=$(side_won "$work/itself.server" 1)
echo "against itself: side 0 won $side0 of $games ($((100 * side0 / games))%)," \
  "side 1 won $side1 ($((100 * side1 / games))%)"
echo "($(($(date +%s) - started)) s; digests agree after every line of both matches)"
exit $status
