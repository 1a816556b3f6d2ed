#!/bin/sh
# Sets up what is missing, builds, and starts the game in run/.
#
#   ./play.sh                 a game against the computer: the window is the
#                             server and the computer opponent connects to it
#   ./play.sh --level LEVEL   the same against the computer at this level:
#                             easy, normal (the default) or hard
#   ./play.sh --two           two windows on this machine, for two people
#   ./play.sh [game options]  the game with these options (e.g. -s -n:Ann)
TOP=$(cd "$(dirname "$0")" && pwd)

level=normal
if [ "$1" = --level ]; then
  case "$2" in
  easy | normal | hard) level=$2 ;;
  *)
    echo "Usage: ./play.sh --level easy|normal|hard" >&2
    exit 2
    ;;
  esac
  shift 2
  [ $# -eq 0 ] || { echo "Usage: ./play.sh --level easy|normal|hard" >&2; exit 2; }
fi

. "$TOP/.ci/setup.sh"

ensure_packages $BUILD_PACKAGES || exit 1
build_all || exit 1
assemble_run_dir || exit 1
cd "$RUN_DIR" || exit 1

case "$1" in
"")
  # The computer opponent keeps trying to connect until the window listens,
  # and leaves when the window closes; its log is run/bot.log.
  "$BUILD_DIR/dravolinth-bot" -c:127.0.0.1 -n:Computer -l:"$level" > bot.log 2>&1 &
  bot_pid=$!
  "$BUILD_DIR/dravolinth" -s -n:Player
  status=$?
  kill "$bot_pid" 2> /dev/null
  exit $status
  ;;
--two)
  # The second window has the address filled in: press Return there.
  "$BUILD_DIR/dravolinth" -s -n:Player1 &
  server_pid=$!
  "$BUILD_DIR/dravolinth" -c:127.0.0.1 -n:Player2 &
  client_pid=$!
  wait "$server_pid"
  wait "$client_pid"
  ;;
*)
  exec "$BUILD_DIR/dravolinth" "$@"
  ;;
esac
