#!/usr/bin/env bash
# Runs every benchmark executable once, briefly, and fails when one fails:
# each must run to its end (a refused or unconverged solve is reported as
# skipped by the benchmark itself, never as a crash).
# Usage: bash scripts/run_benchmarks.sh [BUILD_DIR]   (default: build-rel; its
# bench/ folder, where CMake puts them, is searched too)
set -uo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-rel}
shopt -s nullglob
benches=("$dir"/bench_* "$dir"/bench/bench_*)
if [ ${#benches[@]} -eq 0 ]; then
  echo "no bench_* executables in $dir" >&2
  exit 1
fi
failed=0
for b in "${benches[@]}"; do
  [ -x "$b" ] || continue
  if ! "$b" --benchmark_min_time=0.01 > /dev/null; then
    echo "FAILED: $b" >&2
    failed=1
  fi
done
exit $failed
