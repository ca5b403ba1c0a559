#!/usr/bin/env bash
# Installs what is needed, builds the library and runs the demo host on the sample resource folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target kantrel kantrel-demo-host
exec "$build/tools/host/kantrel-demo-host" --resources "$PWD/resources/sample" "$@"
