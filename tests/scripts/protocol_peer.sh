#!/bin/sh
# A peer of the game's protocol alone (protocol_peer.py beside this
# script, which keeps its own copy of the game) plays whole games against
# the computer player over TCP on loopback: once as the client of the
# program started as server, once as the server the program connects to.
# Every line the program sends must be the one announcement first, then
# only lines of the protocol that its side could send at that point; each
# game's winner must be the same on both sides; when the peer leaves, the
# program reports it and ends with status 0, without a warning about the
# peer's lines. The second run concedes after a few turns of its own.
# The ports are chosen by the system (never 5555); no display is needed.
# Usage: protocol_peer.sh BUILD_DIR SOURCE_DIR
build=$(cd "${1:?build dir}" && pwd) || exit 1
src=$(cd "${2:?source dir}" && pwd) || exit 1
exe="$build/dravolinth-bot"
. "$src/tests/scripts/lib/common.sh"
needs_tools "python3" python3
needs_executables "$exe"

peer() { python3 "$src/tests/scripts/protocol_peer.py" --bot "$exe" --data "$src/assets/drav.dat" "$@"; }
peer --role client --games 2 --seed 1 --level normal || fail "the peer as client"
peer --role server --games 2 --seed 2 --level easy --concede-after 5 || fail "the peer as server"
ok || exit 1
echo "a peer of the protocol alone: whole games in both directions, only protocol lines heard"
