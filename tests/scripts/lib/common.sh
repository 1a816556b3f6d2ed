# Shared by the script tests (sourced, never run as a test of its own).
#
# A script sets build and src first; it reports with fail, asks ok, and
# lists its processes' pid variables in CLEANUP_PIDS ("server_pid
# client_pid"): on exit those still running are killed and $work goes.

FONT=/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf

# own_network SCRIPT ARGS...: the game always uses TCP port 5555. Where the
# system allows it, the calling script starts again in a network namespace
# of its own (loopback only), so that nothing else on the machine can
# answer on that port; DRAV_OWN_NETWORK marks the second start.
own_network() {
  [ -z "$DRAV_OWN_NETWORK" ] && command -v unshare > /dev/null && command -v ip > /dev/null || return 0
  for flags in -n -rn; do
    if unshare $flags sh -c 'ip link set lo up' 2> /dev/null; then
      exec unshare $flags env DRAV_OWN_NETWORK=1 sh -c 'ip link set lo up && exec sh "$0" "$@"' "$@"
    fi
  done
}

# needs_tools PACKAGES TOOL...: stops the script when a tool is missing.
needs_tools() {
  packages=$1
  shift
  for tool in "$@"; do
    command -v "$tool" > /dev/null || { echo "needs $tool (packages $packages)"; exit 1; }
  done
}

# needs_executables FILE...: stops the script when a program is not built.
needs_executables() {
  for f in "$@"; do
    [ -x "$f" ] || { echo "no executable $f"; exit 1; }
  done
}

# start_work: a fresh $work directory, removed on exit together with the
# processes named in CLEANUP_PIDS.
start_work() {
  work=$(mktemp -d)
  trap cleanup_work EXIT
}
cleanup_work() {
  for var in $CLEANUP_PIDS; do
    eval pid_value=\$$var
    [ -n "$pid_value" ] && kill "$pid_value" 2> /dev/null
  done
  rm -rf "$work"
}

# run_dir DIR: DIR made a run directory holding the shipped data files
# and the font, as the game expects in its working directory.
run_dir() {
  mkdir -p "$1" || exit 1
  for f in drav.dat Texture1.png Texture2.png; do
    [ -f "$src/assets/$f" ] && cp "$src/assets/$f" "$1/"
  done
  cp "$FONT" "$1/arial.ttf" || exit 1
}

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { [ "$failures" -eq 0 ]; }

# How long a script waits for what must come: a bound that only catches a
# hang (a busy machine may take long; bench/ measures how long things take).
HANG=120

# wait_for SECONDS COMMAND...: runs the command until it succeeds (true),
# every 0.1 s, or until SECONDS have passed (false).
wait_for() {
  wait_end=$(($(date +%s) + $1))
  shift
  while :; do
    "$@" && return 0
    [ "$(date +%s)" -lt "$wait_end" ] || return 1
    sleep 0.1
  done
}

# The game windows of a process, and whether it has ended.
window_of() { xdotool search --all --onlyvisible --pid "$1" --name '^Dravolinth$' 2> /dev/null | tail -n 1; }
has_window() { [ -n "$(window_of "$1")" ]; }
ended() { ! kill -0 "$1" 2> /dev/null; }

# start_game ROLE EXE ARGS...: EXE started with ARGS in $work/ROLE (its
# standard output to out, error to err); sets ROLE_pid and, once the
# window shows, ROLE_window.
start_game() {
  started_role=$1 started_program=$2
  shift 2
  (cd "$work/$started_role" && exec "$started_program" "$@" > out 2> err) &
  started_pid=$!
  eval "${started_role}_pid=$started_pid"
  wait_for "$HANG" has_window "$started_pid" || fail "$started_role: no window opened"
  eval "${started_role}_window=$(window_of "$started_pid")"
}

# printed ROLE TEXT: TEXT (fixed) in the standard output of $work/ROLE.
printed() { grep -q -F -- "$2" "$work/$1/out"; }

# focus_window WINDOW: keys go to the window under the pointer or to the
# focus; no window manager runs on the test display, so both are moved
# there, and the focus must be seen there before a key is sent.
focus_window() {
  xdotool mousemove --window "$1" 2 2
  xdotool windowfocus --sync "$1" 2> /dev/null
  wait_for "$HANG" has_focus "$1" || fail "cannot focus window $1"
}
has_focus() { [ "$(xdotool getwindowfocus 2> /dev/null)" = "$1" ]; }

# shows_tokens WINDOW: the game window shows the first-player choice (the
# game is laid out and takes keys): three runs of lit pixels, at least 10
# high, down the middle column above the message-log panel.
shows_tokens() { "$src/tests/scripts/lib/shows_tokens.sh" "$1"; }

# server_leaves: Escape (to the focused server window) must end the server
# with status 0, and then the client, without its peer, with 0 too. True
# when both ended so.
server_leaves() {
  xdotool key Escape
  if ! wait_for "$HANG" ended "$server_pid"; then
    fail "server: Escape did not end it"
    return 1
  fi
  wait "$server_pid"; left_status=$?; server_pid=""
  [ "$left_status" -eq 0 ] || fail "server: status $left_status after Escape"
  if ! wait_for "$HANG" ended "$client_pid"; then
    fail "client: still running without its peer"
    return 1
  fi
  wait "$client_pid"; left_status=$?; client_pid=""
  [ "$left_status" -eq 0 ] || { fail "client: status $left_status after the peer left"; return 1; }
}

# show_outputs ROLE...: the end of each role's standard output (without
# the lines of drawn numbers) and error, after a failure.
show_outputs() {
  for role in "$@"; do
    echo "--- $role standard output (without draws):"
    grep -v '^Rand\|^Srand' "$work/$role/out" 2> /dev/null | tail -n 30
    echo "--- $role standard error:"
    tail -n 10 "$work/$role/err" 2> /dev/null
  done
}

# ends_with SECONDS PID STATUS WHAT: the process (a child of this shell)
# ends within SECONDS with STATUS; one still running then is killed.
ends_with() {
  if wait_for "$1" ended "$2"; then
    wait "$2"
    ended_status=$?
    [ "$ended_status" -eq "$3" ] || fail "$4 ended with status $ended_status, expected $3"
  else
    fail "$4 still runs after $1 s"
    kill -KILL "$2" 2> /dev/null
  fi
}
