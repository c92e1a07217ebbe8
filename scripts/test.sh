#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer, runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
trap 'echo "test.sh: $((SECONDS - started)) s in all"' EXIT
bash scripts/install-deps.sh
build=${LUMBRA_TEST_BUILD_DIR:-build-test}
# At most four jobs unless asked otherwise: the build machine is often shared.
jobs=${LUMBRA_JOBS:-$(nproc)}
if [[ -z "${LUMBRA_JOBS:-}" ]] && ((jobs > 4)); then jobs=4; fi
# No test runs a benchmark, so the benchmarks are not built here (build-rel builds them).
# The core is built as batches of sources (the unity build), which roughly halves its cold
# build; LUMBRA_UNITY_BUILD=OFF compiles one source at a time, which suits an edit-compile cycle.
# The tests' sources are compiled one at a time, so that one which compiles only beside another
# of its batch fails here, as the README's build does for the core's (.ci/run): a batch would hide
# an include it forgets, and the batches of the tests save no more than the check of each source
# alone would cost.
# Line tables only (-g1): the sanitizers' reports still name file and line, and the build is
# about a quarter shorter than with full debug information. The core is optimised as a release
# is (-O2; the tests' own code is not): its sanitized runs are the tests' time, about a tenth
# shorter than at -O1, which costs a cold build some three-quarters more of the core's compile.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O2 -g1" \
      -DLUMBRA_SANITIZE=ON -DLUMBRA_TESTS=ON -DLUMBRA_BENCH=OFF -DLUMBRA_SHARED_CORE=ON \
      -DLUMBRA_UNITY_BUILD="${LUMBRA_UNITY_BUILD:-ON}" -DLUMBRA_UNITY_TESTS=OFF
cmake --build "$build" -j "$jobs"
# Two frames of each allocation's and release's stack, which name the function that allocated or
# released: recording the default thirty took a fifth of the run time in this allocation-heavy
# code. The report of an error keeps its own whole stack. Freed
# memory waits in a quarantine of 16 MB before it is handed out again, so that a use after a
# recent release is still caught: the default 256 MB made every run touch fresh pages, and a
# fifth of the run time went to page faults and to forking the larger process.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:malloc_context_size=2:quarantine_size_mb=16}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" -j "$jobs" --output-on-failure
