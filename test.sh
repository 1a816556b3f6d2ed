#!/bin/sh
# Sets up what is missing, builds in build/ and runs every test: the unit
# tests directly, the window and network tests under a virtual display with
# Mesa's software renderer, the unit tests again under the sanitizers
# (build-sanitize/), and the fuzz targets on their corpora (build-fuzz/).
# Exits non-zero when any stage fails.
#
# Stages run in order; a failed set-up or build stops, a failed test stage
# is reported and the remaining test stages still run.
TOP=$(cd "$(dirname "$0")" && pwd)
. "$TOP/.ci/setup.sh"

failed=""

stage_setup() {
  ensure_packages $BUILD_PACKAGES $TEST_PACKAGES $FUZZ_PACKAGES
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
stage_display() {
  (cd "$BUILD_DIR" &&
    SDL_VIDEODRIVER=x11 LIBGL_ALWAYS_SOFTWARE=1 \
      xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
      ctest -L 'gui|net' -j"$(nproc)" --output-on-failure --no-tests=ignore --timeout 300)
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

# Each stage reports how long it took (CI allows 90 minutes in all).
run_required() {
  say "stage: $1"
  started=$(date +%s)
  "stage_$1" || { say "stage $1 failed"; exit 1; }
  say "stage $1: $(($(date +%s) - started)) s"
}

run_tests() {
  say "stage: $1"
  started=$(date +%s)
  "stage_$1" || { say "stage $1 failed"; failed="$failed $1"; }
  say "stage $1: $(($(date +%s) - started)) s"
}

run_required setup
run_required build
run_tests unit
run_tests display
run_tests sanitize
run_tests fuzz

if [ -n "$failed" ]; then
  say "FAILED:$failed"
  exit 1
fi
say "all tests passed"
