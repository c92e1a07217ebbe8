#!/usr/bin/env bash
# The libFuzzer harnesses under fuzz/ (clang only).
#   fuzz.sh build               configure and build them in build-fuzz/
#   fuzz.sh seeds               rewrite the stream seeds and reproducers (fuzz/*/stream/)
#   fuzz.sh regress             replay every corpus and reproducer file once (seconds);
#                               skipped with a message when the harnesses were not built
#   fuzz.sh run SECONDS [NAME...] fuzz each harness (program, macro, stream) for SECONDS,
#                               at most two at a time; findings go to build-fuzz/artifacts/NAME/
# The test build replays the same inputs (ctest -R '^fuzz\.'); CI runs that, not this.
# Extra libFuzzer flags for run come from LUMBRA_FUZZ_FLAGS (say "-fork=1 -ignore_crashes=1"
# to keep going past findings). Harnesses run in build-fuzz/scratch-NAME/: self-test blocks
# of fuzzed programs write files into the working directory.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/${LUMBRA_FUZZ_BUILD_DIR:-build-fuzz}
harnesses=(program macro stream)
# Every run: no input may take 2 GiB, nor longer than its harness's limit.
options=(-rss_limit_mb=2048 -malloc_limit_mb=2048)
# Seconds per input. A whole program makes every output and then runs its listing again;
# with the coverage instrumentation that takes 2 to 3 times the sanitizer test build's time
# (loci.lmb, a seed, 13.7 s of processor time), and the workers share a busy machine, so
# 10 s reported the seeds themselves. The parts stay at 10 s.
limit_of() {
    if [[ $1 == program ]]; then echo 40; else echo 10; fi
}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

have_clang() { command -v clang++ >/dev/null 2>&1 && command -v clang >/dev/null 2>&1; }

build_harnesses() {
    if ! have_clang; then
        echo "fuzz.sh: clang not found; the fuzz harnesses are not built"
        return 0
    fi
    # Assertions on (the normal forms' checks find faults the outputs would hide), line
    # tables only: the build takes half the time of a full debug one.
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" \
          -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
          -DLUMBRA_FUZZ=ON -DLUMBRA_TESTS=OFF -DLUMBRA_BENCH=OFF >/dev/null
    cmake --build "$build" -j "${LUMBRA_JOBS:-3}"
}

built() {
    for name in "${harnesses[@]}"; do [[ -x "$build/fuzz/fuzz_$name" ]] || return 1; done
}

# The seed folders of a harness: its corpus, and for whole programs the examples.
seeds_of() {
    echo "$root/fuzz/corpus/$1"
    [[ $1 == program ]] && echo "$root/examples"
    return 0
}

inputs_of() {
    find $(seeds_of "$1") "$root/fuzz/reproducers/$1" -type f ! -name '.*' 2>/dev/null | sort
}

scratch_of() {
    mkdir -p "$build/scratch-$1"
    echo "$build/scratch-$1"
}

case "${1:-}" in
build)
    build_harnesses
    ;;
seeds)
    build_harnesses
    mkdir -p fuzz/corpus/stream fuzz/reproducers/stream
    "$build/fuzz/make_stream_seeds" fuzz/corpus/stream fuzz/reproducers/stream
    ;;
regress)
    if ! built; then
        echo "fuzz.sh: fuzz harnesses not built (bash scripts/fuzz.sh build, needs clang); replay skipped"
        exit 0
    fi
    for name in "${harnesses[@]}"; do
        mapfile -t files < <(inputs_of "$name")
        ((${#files[@]})) || continue
        echo "fuzz.sh: replaying ${#files[@]} inputs of fuzz_$name"
        (cd "$(scratch_of "$name")" && "$build/fuzz/fuzz_$name" "${options[@]}" -timeout="$(limit_of "$name")" \
            "${files[@]}") \
            >"$build/replay-$name.log" 2>&1 || {
            tail -n 40 "$build/replay-$name.log"
            echo "fuzz.sh: fuzz_$name failed on its corpus" >&2
            exit 1
        }
    done
    ;;
run)
    seconds=${2:?seconds}
    shift 2
    (($#)) && harnesses=("$@")
    built || build_harnesses
    running=0
    for name in "${harnesses[@]}"; do
        work="$build/corpus-$name"
        mkdir -p "$work" "$build/artifacts/$name"
        dict=()
        [[ -f "fuzz/$name.dict" ]] && dict=(-dict="$root/fuzz/$name.dict")
        mapfile -t seeds < <(seeds_of "$name")
        echo "fuzz.sh: fuzzing fuzz_$name for $seconds s (log $build/fuzz-$name.log)"
        limit=$(limit_of "$name")
        (cd "$(scratch_of "$name")" &&
            exec "$build/fuzz/fuzz_$name" "${options[@]}" -timeout="$limit" -report_slow_units="$limit" \
                "${dict[@]}" ${LUMBRA_FUZZ_FLAGS:-} -max_total_time="$seconds" -print_final_stats=1 \
                -artifact_prefix="$build/artifacts/$name/" "$work" "${seeds[@]}") \
            >"$build/fuzz-$name.log" 2>&1 &
        running=$((running + 1))
        if ((running == 2)); then
            wait -n || true
            running=$((running - 1))
        fi
    done
    wait || true
    for name in "${harnesses[@]}"; do
        echo "== fuzz_$name"
        grep -E '^#[0-9]+.*(DONE|pulse)|stat::|ERROR|SUMMARY' "$build/fuzz-$name.log" | tail -n 8 || true
        ls "$build/artifacts/$name"
    done
    ;;
*)
    sed -n '2,8p' "$0"
    exit 2
    ;;
esac
