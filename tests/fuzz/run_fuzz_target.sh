#!/bin/sh
# Replays a fuzz target's corpus (every file once, as libFuzzer reads its
# corpus at start), then fuzzes on for a bounded time. Inputs found on the
# way are kept apart (the corpus in the repository is not changed); an
# input that crashes, breaks an invariant or trips a sanitizer is saved
# beside the target as crash-<hash> and fails the run.
# Usage: run_fuzz_target.sh TARGET CORPUS_DIR [SECONDS]
target=${1:?fuzz target}
corpus=${2:?corpus directory}
seconds=${3:-20}
[ -x "$target" ] || { echo "no fuzz target $target"; exit 1; }
[ -d "$corpus" ] || { echo "no corpus $corpus"; exit 1; }

found=$(mktemp -d)
trap 'rm -rf "$found"' EXIT

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 \
  -artifact_prefix="$(dirname "$target")/" -print_final_stats=1 \
  "$found" "$corpus" > "$found/log" 2>&1
status=$?
# The progress lines are many; the start, the end and any report are kept.
grep -v -e '^#[0-9]*[[:space:]]*\(NEW\|REDUCE\|pulse\)' "$found/log"
exit $status
