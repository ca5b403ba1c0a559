#!/bin/sh
# Runs a test in a network namespace of its own, whose loopback interface also holds 10.213.0.1:
# an address the web engine does not take for loopback (so it uses the proxy) and that no packet
# can leave the namespace for.
if unshare -rn true 2>/dev/null; then
    exec unshare -rn sh -c 'ip link set lo up && ip addr add 10.213.0.1/32 dev lo && exec "$@"' sh "$@"
fi
# As everywhere in the tests: under CI (or KANTREL_REQUIRE_ALL_TOOLS) nothing may be skipped.
required() {
    case "$1" in ""|0|false|FALSE|False) return 1 ;; *) return 0 ;; esac
}
if required "${KANTREL_REQUIRE_ALL_TOOLS:-}" || required "${CI:-}"; then
    echo "FAIL: no network namespace can be made here (unshare -rn)" >&2
    exit 1
fi
echo "SKIP: no network namespace can be made here (unshare -rn)" >&2
exit 77
