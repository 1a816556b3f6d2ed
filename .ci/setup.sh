# Set-up shared by ./play.sh and ./test.sh (sourced, not run): Debian
# packages, the build in build/, and the run directory run/.
#
# Callers set TOP to the repository root before sourcing.

# DRAV_BUILD_DIR moves the builds elsewhere (several people on one tree).
BUILD_DIR="${DRAV_BUILD_DIR:-$TOP/build}"
# The core library and its unit tests with AddressSanitizer and
# UndefinedBehaviorSanitizer; the libFuzzer targets (clang).
SANITIZE_DIR="$BUILD_DIR-sanitize"
FUZZ_DIR="$BUILD_DIR-fuzz"
RUN_DIR="$TOP/run"

# What building and playing need (libx11-dev: the game takes over Xlib's
# handler for a lost display).
BUILD_PACKAGES="build-essential cmake ninja-build pkg-config
  libsdl1.2-dev libsdl-image1.2-dev libsdl-ttf2.0-dev libx11-dev
  libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
  libasio-dev googletest libgtest-dev fonts-liberation2"
# What the window and network tests add: a virtual display with an X
# authority file for xvfb-run, simulated key presses and window queries,
# window screenshots, `ip` to give the two-instance tests a network of
# their own (port 5555 is fixed), python3 for the fake peers, and SDL 1.2
# over SDL2 (sdl12-compat, installed beside the classic library), which the
# window and network tests run on a second time.
TEST_PACKAGES="xvfb xauth xdotool imagemagick iproute2 python3 libsdl1.2-compat"
# The fuzz targets: clang and its runtime (libFuzzer and the sanitizers).
FUZZ_PACKAGES="clang libclang-rt-14-dev"
# The Debian package: dpkg-buildpackage and debhelper to build it (its
# other build dependencies are among the packages above), lintian to check
# it, desktop-file-validate for its menu entries and appstreamcli for its
# AppStream metainfo.
PACKAGE_PACKAGES="dpkg-dev debhelper lintian desktop-file-utils appstream"
# sdl12-compat's SDL 1.2, beside the classic library.
SDL12_COMPAT_DIR=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2> /dev/null || echo x86_64-linux-gnu)/sdl12-compat

FONT_FILE=/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
FONT_LICENCE=/usr/share/doc/fonts-liberation2/copyright

say() { printf '== %s\n' "$*"; }

package_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# Installs the missing packages among "$@" (as root), or prints the command
# that would and fails.
ensure_packages() {
  missing=""
  for p in "$@"; do
    package_installed "$p" || missing="$missing $p"
  done
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages:$missing"
    echo "Install them as root with:"
    echo "  apt-get update && apt-get install -y$missing"
    return 1
  fi
  say "installing:$missing"
  apt-get update || return 1
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive apt-get install -y $missing
}

# Configures build/ once and builds every target.
build_all() {
  if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    say "configuring $BUILD_DIR"
    cmake -S "$TOP" -B "$BUILD_DIR" -G Ninja || return 1
  fi
  say "building"
  cmake --build "$BUILD_DIR" -j"$(nproc)"
}

# Configures and builds the sanitizer build: only the core library, the
# test helpers and the unit tests (no window, no sockets).
build_sanitized() {
  if [ ! -f "$SANITIZE_DIR/build.ninja" ]; then
    say "configuring $SANITIZE_DIR"
    cmake -S "$TOP" -B "$SANITIZE_DIR" -G Ninja -DDRAV_SANITIZE=ON || return 1
  fi
  say "building $SANITIZE_DIR"
  cmake --build "$SANITIZE_DIR" -j"$(nproc)"
}

# Configures and builds the libFuzzer targets with clang.
build_fuzz() {
  if [ ! -f "$FUZZ_DIR/build.ninja" ]; then
    say "configuring $FUZZ_DIR"
    CC=clang CXX=clang++ cmake -S "$TOP" -B "$FUZZ_DIR" -G Ninja -DDRAV_FUZZ=ON \
      -DCMAKE_CXX_COMPILER=clang++ || return 1
  fi
  say "building $FUZZ_DIR"
  targets=$(for f in "$TOP"/tests/fuzz/*.cpp; do basename "$f" .cpp; done)
  # shellcheck disable=SC2086
  cmake --build "$FUZZ_DIR" -j"$(nproc)" --target $targets
}

# The game reads its data files from its working directory: run/ holds the
# shipped data (when present) and the font with its licence.
assemble_run_dir() {
  say "assembling $RUN_DIR"
  mkdir -p "$RUN_DIR" || return 1
  for f in drav.dat Texture1.png Texture2.png; do
    if [ -f "$TOP/assets/$f" ]; then
      cp -p "$TOP/assets/$f" "$RUN_DIR/$f" || return 1
    fi
  done
  if [ ! -f "$FONT_FILE" ]; then
    echo "font not found: $FONT_FILE (package fonts-liberation2)"
    return 1
  fi
  cp -p "$FONT_FILE" "$RUN_DIR/arial.ttf" || return 1
  cp -p "$FONT_LICENCE" "$RUN_DIR/arial.ttf.LICENSE" || return 1
}
