#!/usr/bin/env bash
# The long sweep of the tables of programs: every row at every seed, where CTest runs a sample
# of the seeds (LUMBRA_TEST_SEEDS=all). Builds the tests in Release in build-rel/ (no
# sanitizers: some ten times quicker) and runs the tables, or the tests whose names match the
# regular expression given.
#   sweep_tables.sh [REGEX]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${LUMBRA_SWEEP_BUILD_DIR:-build-rel}
jobs=${LUMBRA_JOBS:-$(nproc)}
# The tables that run a sample of their seeds under CTest.
tables='^(frontend\.BranchChoice\.|frontend\.FigureAuditProcess\.|frontend\.MadeOrSaid\.|frontend\.WordKinds$|app\.LoadPagesChromium$)'
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMBRA_TESTS=ON
cmake --build "$build" -j "$jobs"
LUMBRA_TEST_SEEDS=all ctest --test-dir "$build" -j "$jobs" --output-on-failure -R "${1:-$tables}"
