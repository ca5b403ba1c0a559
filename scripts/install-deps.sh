#!/usr/bin/env bash
# Installs the Debian packages the build, the demo and the tests need, with every program a test
# runs: node (the page scripts), openssl (a local HTTPS server), xmllint (the e-mail document's
# document type), nm (the exported symbols), clang with its fuzzer runtime (fuzz/run.sh).
# Under scripts/test.sh a test whose program is missing fails instead of skipping.
set -euo pipefail
packages=(cmake g++ binutils pkg-config python3 qt6-base-dev qt6-webengine-dev qt6-tools-dev qt6-tools-dev-tools
          qt6-l10n-tools libgl1-mesa-dri xdg-utils cups-client xvfb xauth libxml2-utils nodejs openssl
          clang libclang-rt-14-dev iproute2 util-linux)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
