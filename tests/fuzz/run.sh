#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs each for a bounded time. Any crash,
# leak, sanitizer report or broken property fails the run; the input that
# caused it is left under <build>/artifacts/<target>/ and printed, so it can
# be kept as a regression case in tests/fuzz/corpus/<target>/.
#
#   tests/fuzz/run.sh                    all targets, 30 s each
#   FUZZ_SECONDS=300 tests/fuzz/run.sh csv_import
#
# Environment: FUZZ_SECONDS (default 30), FUZZ_BUILD (default build/fuzz),
# FUZZ_JOBS (targets run at once, default 2), FUZZ_RSS_MB (default 2048).
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD

seconds=${FUZZ_SECONDS:-30}
build=${FUZZ_BUILD:-build/fuzz}
jobs=${FUZZ_JOBS:-2}
rss=${FUZZ_RSS_MB:-2048}
all=(data_file split_fields decipher_text base64_record csv_import between_marks foreign_csv)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")

cc=$(command -v clang++ || command -v clang++-14)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cc" \
    -DBM_SANITIZE=ON -DBM_FUZZ=ON -DBM_BUILD_TESTS=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link -fno-sanitize-recover=all" >"$build.configure.log" 2>&1 ||
    { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j 2 --target $(printf 'fuzz_%s ' "${targets[@]}")

rm -rf "$build/artifacts"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_one() {
    local t=$1
    local work=$build/corpus/$t art=$build/artifacts/$t/
    mkdir -p "$work" "$art"
    # New inputs go to the working corpus in the build folder; the stored
    # corpus (seeds and kept findings) is only read.
    "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -rss_limit_mb="$rss" -timeout=10 \
        -artifact_prefix="$art" -print_final_stats=1 "$work" "tests/fuzz/corpus/$t" \
        >"$build/fuzz_$t.log" 2>&1
}

failed=()
pids=()
names=()
wait_some() {
    local i=0
    for pid in "${pids[@]}"; do
        if ! wait "$pid"; then failed+=("${names[$i]}"); fi
        i=$((i + 1))
    done
    pids=()
    names=()
}
for t in "${targets[@]}"; do
    run_one "$t" &
    pids+=($!)
    names+=("$t")
    [ ${#pids[@]} -lt "$jobs" ] || wait_some
done
wait_some

for t in "${targets[@]}"; do
    line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$build/fuzz_$t.log" | tail -1 || true)
    printf 'fuzz %-14s %s\n' "$t" "${line:-(no summary)}"
done
if [ ${#failed[@]} -gt 0 ]; then
    for t in "${failed[@]}"; do
        echo "=== fuzz_$t FAILED; log $root/$build/fuzz_$t.log"
        grep -E 'ERROR|runtime error|property broken|SUMMARY|Test unit written' "$build/fuzz_$t.log" | head -20 || true
        ls -1 "$build/artifacts/$t/" 2>/dev/null | sed "s|^|  finding: $root/$build/artifacts/$t/|"
    done
    echo "Keep each finding as tests/fuzz/corpus/<target>/regression-<what>, fix it, run again."
    exit 1
fi
echo "fuzz: all ${#targets[@]} targets clean (${seconds} s each)"
