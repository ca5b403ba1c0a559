#!/usr/bin/env bash
# Installs what is needed, builds everything and runs all tests headless.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/install-deps.sh
# Everything the tests use is installed now: a missing program fails its test instead of skipping it.
export KANTREL_REQUIRE_ALL_TOOLS=1
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
# Everything offscreen first, then the end-to-end tests once more in a real X server.
ctest --output-on-failure -j"$(( $(nproc) / 2 > 1 ? $(nproc) / 2 : 1 ))" --timeout 600
if ctest -N -L e2e | grep -q 'Total Tests: [1-9]'; then
    KANTREL_E2E_X11=1 xvfb-run -a -s "-screen 0 1280x1024x24" \
        ctest --output-on-failure -L e2e -j3 --timeout 600
fi
# The fuzz targets, briefly (install-deps.sh installs clang; without it only a plain local run goes on).
if [ -z "${CI:-}" ] && ! command -v clang++ >/dev/null 2>&1 && ! command -v clang++-14 >/dev/null 2>&1; then
    echo "clang is missing: the fuzz targets were not run" >&2
else
    FUZZ_BUILD_DIR="$root/build-fuzz" "$root/fuzz/run.sh"
fi
