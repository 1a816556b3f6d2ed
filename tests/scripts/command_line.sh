#!/bin/sh
# The command line through the real executable: every rejected form prints
# the usage text and ends with status 255 (-1); every accepted form goes on
# with start-up, which here ends with 251 (-5) because the directory holds
# the font but no drav.dat; --help and --version print and end with 0.
# Needs a display (accepted forms open a window).
# Usage: command_line.sh BUILD_DIR SOURCE_DIR
build=$(cd "${1:?build dir}" && pwd) || exit 1
src=$(cd "${2:?source dir}" && pwd) || exit 1
. "$src/tests/scripts/lib/common.sh"
exe="$build/dravolinth"
font=$FONT
needs_executables "$exe"

start_work
cp "$font" "$work/arial.ttf" || exit 1

printf 'Usage: %s [-s|-c:<server>] [-P:<port>] [-n:<name>] [-f]\n  -s: launch server \n  -c: launch client \n      <server>: specify the server (a IP # or a computer name)\n                (default: 127.0.0.1)\n  -p: specify port (default: 5555)\n  -f: fullscreen (default: off)\n' \
  "$exe" > "$work/usage.expected"

# Usage texts are long: a failure shows the first 400 characters.
fail() { echo "FAIL: $*" | cut -c 1-400; failures=$((failures + 1)); }

# run ARGS... : runs the program in the work directory; sets status, leaves
# standard output in $work/out.
run() {
  (cd "$work" && timeout 300 "$exe" "$@" < /dev/null > "$work/out" 2> "$work/err")
  status=$?
}

rejected() {
  run "$@"
  [ "$status" -eq 255 ] || fail "[$*] status $status, expected 255"
  cmp -s "$work/out" "$work/usage.expected" || fail "[$*] output is not the usage text: $(head -c 300 "$work/out")"
}

accepted() {
  run "$@"
  [ "$status" -eq 251 ] || fail "[$*] status $status, expected 251; stderr: $(head -c 300 "$work/err")"
  if grep -q 'Usage:' "$work/out"; then fail "[$*] printed the usage text"; fi
}

# One case per line, arguments separated by '|'.
each_case() {
  while IFS= read -r line; do
    old_ifs=$IFS; IFS='|'; set -f
    # shellcheck disable=SC2086
    set -- $line
    IFS=$old_ifs; set +f
    "$check" "$@"
  done
}

check=rejected each_case <<'CASES'
-n:
-n
-nAnn
-n:,Bob
-c:
-c: host
-p:x1
-p:
-p
-p5555
-x
-
s
-s|extra
-s|-q|-n:Ann
CASES
rejected ""

long_name=$(printf '%0700d' 0)
long_host=$(printf 'h%.0s' $(seq 900))
check=accepted each_case <<CASES
-s
-S|-n:Ann
-s|-c
-c|-s
-n:Ann,Bob
-n:Ann:Bob
-cxyz
-c:somehost
-p:4000
-P:12abc
-p:99999999999999999999
-f
-s|-n:$long_name|-c:$long_host
CASES
accepted

# --help prints the usage text and --version one line with the version,
# both with status 0, before anything else starts (no display is needed),
# whatever else the line holds.
informed() {
  want=$1
  shift
  (cd "$work" && DISPLAY= timeout 60 "$exe" "$@" < /dev/null > "$work/out" 2> "$work/err")
  status=$?
  [ "$status" -eq 0 ] || fail "[$*] status $status, expected 0; stderr: $(head -c 300 "$work/err")"
  if [ "$want" = usage ]; then
    cmp -s "$work/out" "$work/usage.expected" || fail "[$*] output is not the usage text: $(head -c 300 "$work/out")"
  else
    grep -q -x -E 'dravolinth [0-9]+\.[0-9]+(\.[0-9]+)?' "$work/out" && [ "$(wc -l < "$work/out")" -eq 1 ] ||
      fail "[$*] output is not one version line: $(head -c 300 "$work/out")"
  fi
}
informed usage --help
informed usage -s -x --help
informed version --version
informed version -n:Ann --version --help

[ "$failures" -eq 0 ] || { echo "$failures command-line case(s) failed"; exit 1; }
echo "command line: all cases passed"
