#!/usr/bin/env bash
# Installs what is needed, builds the library and runs the demo host on the sample resource folder.
#   scripts/demo.sh [--online] [demo host options...]
# --online starts the stand-in registration server on 127.0.0.1:8080 (where the sample
# Deployment.ini points) and lets the run's registration data file send the wizard there.
# Without a display the wizard runs under xvfb-run instead and walks the local path by itself
# (start, country, details, confirmation, the e-mail handed to a stand-in mail program), saving a
# picture of each page; the script prints the pictures' folder and the result code.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=(kantrel kantrel-demo-host)
headless=0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    headless=1
    targets+=(kantrel-demo-walk)
fi
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

online=0
if [ "${1:-}" = "--online" ]; then
    online=1
    shift
fi
regdata=$(mktemp -d "${TMPDIR:-/tmp}/kantrel-demo-XXXXXX")
host=("$build/tools/host/kantrel-demo-host" --resources "$PWD/resources/sample/en_US"
      --product-name "Kantrel Demo" --product-code KD --release 9 --locale en_US
      --regdata "$regdata/")
if [ "$headless" = 1 ]; then
    echo "No display: the wizard walks the local path by itself in a virtual X server." >&2
    "${host[@]}" --print-version
    pictures="$regdata/pages"
    status=0
    # The virtual server has no GPU; the web engine's start-up report is left out.
    PATH="$PWD/tests/e2e/bin:$PATH" KANTREL_STANDIN_LOG="$regdata/mail-program.log" \
        QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu}" \
        QT_LOGGING_RULES="${QT_LOGGING_RULES:-qt.webenginecontext=false}" \
        xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tools/walk/kantrel-demo-walk" \
        --resources "$PWD/resources/sample/en_US" --regdata "$regdata/" --shots "$pictures" || status=$?
    echo "Pictures of the pages: $pictures"
    echo "Handed to the stand-in mail program: $(cat "$regdata/mail-program.log" 2>/dev/null || echo nothing)"
    echo "Result code: $status"
    exit "$status"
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
