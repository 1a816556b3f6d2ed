#!/bin/sh
# Sets up what is missing, builds in build/ and runs every test: the unit
# tests directly, the window and network tests under a virtual display with
# Mesa's software renderer (on the classic SDL 1.2, then on sdl12-compat),
# the unit tests again under the sanitizers (build-sanitize/), the fuzz
# targets on their corpora (build-fuzz/), and the Debian package (built in
# build/package/, checked, installed, played and removed).
# Exits non-zero when any stage fails.
#
# Stages run in order; a failed set-up or build stops, a failed test stage
# is reported and the remaining test stages still run.
TOP=$(cd "$(dirname "$0")" && pwd)
. "$TOP/.ci/setup.sh"

failed=""

stage_setup() {
  ensure_packages $BUILD_PACKAGES $TEST_PACKAGES $FUZZ_PACKAGES $PACKAGE_PACKAGES
}

stage_build() {
  build_all && assemble_run_dir
}

stage_unit() {
  (cd "$BUILD_DIR" && ctest -L unit -j"$(nproc)" --output-on-failure --no-tests=ignore --timeout 300)
}

# Tests labelled gui or net share one virtual 1280x1024 display; CTest's
# resource lock keeps the display tests from running side by side. The
# display must not reset when a test closes the last connection (the next
# test would find no display for a moment), and SDL must fail rather than
# fall back to a terminal video driver when it cannot reach it.
# on_display [LIBRARY_DIR] COMMAND...: COMMAND on such a display, with the
# SDL 1.2 of LIBRARY_DIR when given.
on_display() {
  library_dir=$1
  shift
  env ${library_dir:+LD_LIBRARY_PATH="$library_dir"} SDL_VIDEODRIVER=x11 LIBGL_ALWAYS_SOFTWARE=1 \
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"
}
display_tests() {
  (cd "$BUILD_DIR" &&
    on_display "$1" ctest -L 'gui|net' -j"$(nproc)" --output-on-failure --no-tests=ignore --timeout 300)
}
stage_display() {
  display_tests ""
}

# The same tests on SDL 1.2 over SDL2 (sdl12-compat), the SDL 1.2 of current
# distributions, which Debian 12 installs beside the classic library.
stage_compat() {
  if ! LD_LIBRARY_PATH=$SDL12_COMPAT_DIR ldd "$BUILD_DIR/dravolinth" | grep -q "$SDL12_COMPAT_DIR/libSDL-1.2.so"; then
    echo "the programs do not take SDL 1.2 from $SDL12_COMPAT_DIR"
    return 1
  fi
  display_tests "$SDL12_COMPAT_DIR"
}

# The core library and the unit tests again, built with AddressSanitizer
# and UndefinedBehaviorSanitizer: any report (a memory fault, undefined
# behaviour, a leak) ends the test that made it with a failure.
stage_sanitize() {
  build_sanitized &&
    (cd "$SANITIZE_DIR" &&
      ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest -L unit -j"$(nproc)" --output-on-failure --no-tests=ignore --timeout 900)
}

# Every fuzz target replays its corpus (tests/fuzz/corpus/<target>) and
# fuzzes on for FUZZ_SECONDS (20 s each by default).
stage_fuzz() {
  build_fuzz && (cd "$FUZZ_DIR" && ctest -L fuzz --output-on-failure --no-tests=error --timeout 600)
}

# The Debian package, built from a copy of the tree in build/package/ and
# checked (lintian, menu entries, metainfo, icons, font link, version); then
# installed, played from an empty directory on a display of its own, and
# removed again.
stage_package() {
  "$TOP/tests/package/check_package.sh" "$BUILD_DIR" "$TOP" &&
    on_display "" "$TOP/tests/package/play_installed.sh" "$BUILD_DIR" "$TOP"
}

# Each stage reports how long it took (CI allows 90 minutes in all).
run_required() {
  say "stage: $1"
  started=$(date +%s)
  "stage_$1" || { say "stage $1 failed"; exit 1; }
  say "stage $1: $(($(date +%s) - started)) s"
}

# A test stage's output also goes to $STAGE_LOGS/<stage>.log, so that a
# failed run ends by repeating what failed (the start of a long run's
# output may be out of sight).
STAGE_LOGS="$BUILD_DIR/stage-logs"
run_tests() {
  say "stage: $1"
  started=$(date +%s)
  mkdir -p "$STAGE_LOGS"
  { "stage_$1"; echo $? > "$STAGE_LOGS/$1.status"; } 2>&1 | tee "$STAGE_LOGS/$1.log"
  if [ "$(cat "$STAGE_LOGS/$1.status")" != 0 ]; then
    say "stage $1 failed"
    failed="$failed $1"
  fi
  say "stage $1: $(($(date +%s) - started)) s"
}

run_required setup
run_required build
run_tests unit
run_tests display
run_tests compat
run_tests sanitize
run_tests fuzz
run_tests package

if [ -n "$failed" ]; then
  for stage in $failed; do
    say "what failed in stage $stage:"
    "$TOP/.ci/failed_tests.sh" "$STAGE_LOGS/$stage.log"
  done
  say "FAILED:$failed"
  exit 1
fi
say "all tests passed"
