#!/usr/bin/env bash
# Installs what is needed, builds the library and runs the demo host on the sample resource folder.
#   scripts/demo.sh [--online] [demo host options...]
# --online starts the stand-in registration server on 127.0.0.1:8080 (where the sample
# Deployment.ini points) and lets the run's registration data file send the wizard there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target kantrel kantrel-demo-host

online=0
if [ "${1:-}" = "--online" ]; then
    online=1
    shift
fi
regdata=$(mktemp -d "${TMPDIR:-/tmp}/kantrel-demo-XXXXXX")
host=("$build/tools/host/kantrel-demo-host" --resources "$PWD/resources/sample/en_US"
      --product-name "Kantrel Demo" --product-code KD --release 9 --locale en_US
      --regdata "$regdata/")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: printing the version data only (run from a desktop session to see the wizard)." >&2
    exec "${host[@]}" --print-version "$@"
fi
if [ "$online" = 1 ]; then
    python3 tests/e2e/regserver.py --port 8080 --scenario success &
    server=$!
    trap 'kill $server 2>/dev/null' EXIT
    printf '[User Data]\nOploURL=http://reg.localhost:8080/prodreg/kantrel/beginKantrel.action\n' \
        > "$regdata/KD9en_USRegData.ini"
fi
status=0
"${host[@]}" "$@" || status=$?
exit "$status"
