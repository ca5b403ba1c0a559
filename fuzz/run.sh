#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs them side by side, each for FUZZ_SECONDS (20 unless
# told; CI uses the default, run as long as you like by hand). Names as arguments pick targets:
#   FUZZ_SECONDS=600 fuzz/run.sh regdata documents
# The corpora grow in the build folder (FUZZ_BUILD_DIR, default build-fuzz beside fuzz/), findings
# land there as crash-*/timeout-*/leak-* files and the run fails.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${FUZZ_BUILD_DIR:-$here/../build-fuzz}
seconds=${FUZZ_SECONDS:-20}
cxx=${FUZZ_CXX:-$(command -v clang++ || command -v clang++-14)}
targets=${*:-text validators regdata documents}

cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
cmake --build "$build" -j"${FUZZ_JOBS:-6}" >/dev/null

declare -A pids
for t in $targets; do
    corpus=$build/corpus/$t
    mkdir -p "$corpus"
    if [ -d "$here/seeds/$t" ]; then
        cp -n "$here/seeds/$t"/* "$corpus"/ 2>/dev/null || true
    fi
    "$build/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$build/fuzz_$t-" "$corpus" >"$build/fuzz_$t.log" 2>&1 &
    pids[$t]=$!
done

status=0
for t in $targets; do
    if wait "${pids[$t]}"; then
        runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz_$t.log" | grep -o '[0-9]*$' || echo '?')
        echo "fuzz_$t: no finding in ${seconds} s, $runs executions"
    else
        status=1
        echo "fuzz_$t: FINDING (log: $build/fuzz_$t.log)"
        grep -E -A3 'FUZZ CHECK FAILED|ERROR: AddressSanitizer|runtime error|ERROR: libFuzzer' "$build/fuzz_$t.log" | head -20 || true
    fi
done
exit $status
