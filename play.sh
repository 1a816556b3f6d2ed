#!/bin/sh
# Sets up what is missing, builds, and starts the game in run/ with the
# given game options (for example: ./play.sh -s -n:Ann).
TOP=$(cd "$(dirname "$0")" && pwd)
. "$TOP/.ci/setup.sh"

ensure_packages $BUILD_PACKAGES || exit 1
build_all || exit 1
assemble_run_dir || exit 1
cd "$RUN_DIR" || exit 1
exec "$BUILD_DIR/dravolinth" "$@"
