#!/bin/sh
# Two computer players, each a process of its own, play whole games over
# real TCP on loopback (the server takes a port the system chooses), for
# every pair of levels and a level against the random player. Each prints
# a running digest after every line it applies (the lines of both
# directions so far and its game record after them) and every game's
# result; at every point both passed the digests must agree, the results
# must agree game by game, and both must leave with status 0 once the game
# count is reached. Each greets with its name and level, which the peer
# shows. A player whose peer leaves mid-game leaves with 0.
# Usage: bot_selfplay.sh BUILD_DIR SOURCE_DIR
build=$(cd "${1:?build dir}" && pwd) || exit 1
src=$(cd "${2:?source dir}" && pwd) || exit 1
exe="$build/dravolinth-bot"
games=2
. "$src/tests/scripts/lib/common.sh"
needs_executables "$exe"

CLEANUP_PIDS="server_pid client_pid"
server_pid="" client_pid=""
start_work
cp "$src/assets/drav.dat" "$work/" || exit 1

# start_pair TAG SERVER_OPTIONS CLIENT_OPTIONS: a server on a port the
# system chooses and a client connected to it; their outputs go to
# $work/TAG.server and $work/TAG.client.
listening() { port=$(sed -n 's/^Listening on port \([0-9]*\)$/\1/p' "$1" 2> /dev/null); [ -n "$port" ]; }
start_pair() {
  tag=$1
  (cd "$work" && exec timeout 300 "$exe" -s -p:0 $2 > "$tag.server" 2>&1) &
  server_pid=$!
  wait_for "$HANG" listening "$work/$tag.server" || { fail "$tag: the server did not listen"; return 1; }
  (cd "$work" && exec timeout 300 "$exe" -c:127.0.0.1 -p:"$port" $3 > "$tag.client" 2>&1) &
  client_pid=$!
}

# run TAG SERVER_LEVEL CLIENT_OPTIONS CLIENT_SHOWN: the server (at
# SERVER_LEVEL) chooses the chance token at once; the client completes the
# pair, and the server shows its greeting name as CLIENT_SHOWN.
run() {
  tag=$1 server_level=$2 client_extra=$3 client_shown=$4
  start_pair "$tag" "-d:0 -g:$games -r:7 -t:2 -l:$server_level" "-d:0 -g:$games -r:8 $client_extra" || return
  wait "$client_pid"; client_status=$?; client_pid=""
  wait "$server_pid"; server_status=$?; server_pid=""
  [ "$client_status" -eq 0 ] || fail "$tag: client ended with status $client_status"
  [ "$server_status" -eq 0 ] || fail "$tag: server ended with status $server_status"
  for role in server client; do
    grep '^Game [0-9]* over' "$work/$tag.$role" | awk '{print $2, $13}' > "$work/$tag.$role.digests"
    n=$(wc -l < "$work/$tag.$role.digests")
    [ "$n" -eq $games ] || fail "$tag: the $role finished $n of $games games"
    grep -q 'refused: 0$' "$work/$tag.$role" || fail "$tag: the $role chose a pick the game did not act on"
    # Both announced the divergence check: digests were compared, all alike.
    grep -q '^Digests compared with the peer.s: [1-9][0-9]*, differing: 0$' "$work/$tag.$role" ||
      fail "$tag: the $role's digest check: $(grep '^Digests' "$work/$tag.$role")"
  done
  shown=$(sed -n 's/^\([^ ]*\) (from .*) wants to play\.\.\.$/\1/p' "$work/$tag.server")
  [ "$shown" = "$client_shown" ] || fail "$tag: the server shows the client as '$shown', not '$client_shown'"
  cmp -s "$work/$tag.server.digests" "$work/$tag.client.digests" ||
    fail "$tag: the results differ: $(paste -d' ' "$work/$tag.server.digests" "$work/$tag.client.digests" | tr '\n' ';')"
  compared=$(awk -f "$src/tools/compare_digests.awk" "$work/$tag.server" "$work/$tag.client") ||
    fail "$tag: $compared"
  echo "$tag: $compared"
}

# Every pair of levels, and the random player (one of each kind of play).
levels="easy normal hard"
for a in $levels; do
  for b in $levels; do
    case "$a $b" in "normal easy" | "hard easy" | "hard normal") continue ;; esac
    run "$a-$b" "$a" "-l:$b" "_Computer_($b)"
  done
done
run normal-random normal "--random" "_Computer_(random)"

# A player that leaves in the middle of a game: the other notices the
# connection's end and leaves with status 0.
lines_printed() { [ "$(grep -c '^Lines ' "$1")" -ge 30 ]; }
if start_pair lost "-d:0 -r:7 -t:2" "-d:0 -r:8"; then
  wait_for "$HANG" lines_printed "$work/lost.server" || fail "lost: the game did not go on"
  kill "$client_pid"; wait "$client_pid" 2> /dev/null; client_pid=""
  if wait_for "$HANG" ended "$server_pid"; then
    wait "$server_pid"; server_status=$?; server_pid=""
    [ "$server_status" -eq 0 ] || fail "lost: the server ended with status $server_status without its peer"
    grep -q "OPPONENT DISCONNETTED!" "$work/lost.server" || fail "lost: the server did not report its peer gone"
  else
    fail "lost: the server still runs without its peer"
  fi
fi

if [ "$failures" -ne 0 ]; then
  for f in "$work"/*.server "$work"/*.client; do
    echo "--- $(basename "$f") (last lines)"
    tail -n 8 "$f"
  done
  exit 1
fi
echo "two computer players at every pair of levels: $games games each run, the same digest after every line both applied; a lost peer noticed"
