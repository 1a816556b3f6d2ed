#!/bin/sh
# Sets up what is missing, builds in build/ and runs every test: the unit
# tests directly, the window and network tests under a virtual display with
# Mesa's software renderer. Exits non-zero when any stage fails.
#
# Stages run in order; a failed set-up or build stops, a failed test stage
# is reported and the remaining test stages still run.
TOP=$(cd "$(dirname "$0")" && pwd)
. "$TOP/.ci/setup.sh"

failed=""

stage_setup() {
  ensure_packages $BUILD_PACKAGES $TEST_PACKAGES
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

run_required() {
  say "stage: $1"
  "stage_$1" || { say "stage $1 failed"; exit 1; }
}

run_tests() {
  say "stage: $1"
  "stage_$1" || { say "stage $1 failed"; failed="$failed $1"; }
}

run_required setup
run_required build
run_tests unit
run_tests display

if [ -n "$failed" ]; then
  say "FAILED:$failed"
  exit 1
fi
say "all tests passed"
