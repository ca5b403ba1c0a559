#!/usr/bin/env bash
# Installs what is needed, builds the library and runs the demo host on the sample resource folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target kantrel kantrel-demo-host
host=("$build/tools/host/kantrel-demo-host" --resources "$PWD/resources/sample/en_US"
      --product-name "Kantrel Demo" --product-code KD --release 9 --locale en_US)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: printing the version data only (run from a desktop session to see the wizard)." >&2
    exec "${host[@]}" --print-version "$@"
fi
exec "${host[@]}" "$@"
