#!/bin/sh
# The long self-play stress: random games of two instances in one process,
# in both delivery modes (every line delivered before anyone acts again,
# and players acting before the other's lines arrive), with divergences,
# broken invariants and stuck games counted (tools/selfplay_stress.cpp).
# Exits non-zero when in-order play ever parts, an invariant breaks, a game
# gets stuck (neither player has anything left to do, or it has no end),
# or concurrent play parts in any other way than the one crossing left (an
# undo answer that arrives after the requester's hold ended, see
# docs/lockstep.md) or that one more often than allowed.
#
#   ./selfplay.sh [GAMES [SEEDS [ALLOWED]]]
#
# GAMES per mode and seed (default 10000); SEEDS, one run each, separated
# by commas (default: the date and the seeds that found the last
# crossings); ALLOWED times per run the crossing left may be met (default
# GAMES / 1000; it was met once or twice in 10000 games). A failure prints
# its session; play it again alone with
#   build/selfplay_stress --seed SEED --session K --delivery concurrent
TOP=$(cd "$(dirname "$0")" && pwd)
. "$TOP/.ci/setup.sh"

GAMES="${1:-10000}"
SEEDS="${2:-$(date +%Y%m%d),424242,777002}"
ALLOWED="${3:-$((GAMES / 1000))}"

ensure_packages $BUILD_PACKAGES || exit 1
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S "$TOP" -B "$BUILD_DIR" -G Ninja || exit 1
fi
cmake --build "$BUILD_DIR" -j"$(nproc)" --target selfplay_stress || exit 1
say "self-play: $GAMES games per delivery mode and seed, seeds $SEEDS"
time "$BUILD_DIR/selfplay_stress" --games "$GAMES" --seed "$SEEDS" --allow-divergences "$ALLOWED"
