#!/bin/sh
# The long local fuzz run: each target for RUNS executions (10 million by
# default) at low priority, then its corpus in the repository replaced by
# the minimised union of the old corpus and what the run found (libFuzzer's
# -merge=1, by edges covered). A crash, a broken invariant or a sanitizer
# report stops the target with its input saved in the build directory
# (crash-<hash>).
#
# Usage: long_run.sh FUZZ_BUILD_DIR [RUNS] [TARGET...]
#   (build with: CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DDRAV_FUZZ=ON)
build=$(cd "${1:?fuzz build directory}" && pwd) || exit 1
runs=${2:-10000000}
shift 2 2> /dev/null || shift $#
src=$(cd "$(dirname "$0")/../.." && pwd)
targets=$*
[ -n "$targets" ] || targets=$(for f in "$src"/tests/fuzz/*.cpp; do basename "$f" .cpp; done)

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
for t in $targets; do
  corpus="$src/tests/fuzz/corpus/$t"
  work=$(mktemp -d)
  mkdir "$work/new" "$work/merged"
  start=$(date +%s)
  if ! nice -n 10 "$build/$t" -runs="$runs" -timeout=10 -rss_limit_mb=2560 -print_final_stats=1 \
      -artifact_prefix="$build/" "$work/new" "$corpus" > "$work/log" 2>&1; then
    echo "$t: FAILED"
    grep -v -e '^#[0-9]*[[:space:]]*\(NEW\|REDUCE\|pulse\)' "$work/log" | tail -n 40
    status=1
    rm -rf "$work"
    continue
  fi
  executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
  # Edges alone, without hit counts, keep the corpora small.
  nice -n 10 "$build/$t" -merge=1 -use_counters=0 "$work/merged" "$corpus" "$work/new" > "$work/merge.log" 2>&1 &&
    rm -f "$corpus"/* && cp "$work/merged"/* "$corpus"/
  echo "$t: $executed executions in $(($(date +%s) - start)) s, no failure; corpus $(ls "$corpus" | wc -l) files"
  rm -rf "$work"
done
exit $status
