#!/usr/bin/env python3
"""The shared library exports the host interface with plain C names and no C++ symbol."""
import subprocess
import sys

REQUIRED = {
    "KTCreateInstance", "KTReleaseInstance", "KTResetAttributes",
    "KTSetProductInfo", "KTSetUserInfo", "KTSetKanaUserInfo", "KTSetRegDataPath",
    "KTSetResourceLocation", "KTSetProductResourceValue", "KTSetUsage", "KTSetNoDynamic",
    "KTSetNoMarketingQuestion", "KTSetParentPID", "KTVoluntaryRegistration", "KTRegistrationOnly",
    "KTDetectInternet", "zelqUtilBuildInformation", "zelqUtilVersionString",
    "zelqUtilVersionModifierString", "zelqUtilFrameworkVersionString",
    # Proxy detection and the free connectivity test
    "KTGetHTTPProxySetting", "waitForProxyToBeIdentified", "proxy_type", "proxy_port",
    "proxy_address_KT", "proxy_adderss", "proxy_address_qt", "network_interface_old", "_thread",
    "hasInternetConnection", "connect_check", "get_network_interface",
}


def main(library):
    out = subprocess.run(["nm", "-D", "--defined-only", library], check=True,
                         capture_output=True, text=True).stdout
    names = {line.split()[-1].split("@")[0] for line in out.splitlines() if line.strip()}
    missing = sorted(REQUIRED - names)
    cxx = sorted(n for n in names if n.startswith("_Z"))
    extra = sorted(names - REQUIRED - set(cxx))
    for n in missing:
        print(f"missing export: {n}")
    for n in cxx:
        print(f"C++ symbol exported: {n}")
    for n in extra:
        print(f"unexpected export: {n}")
    print("exported:", " ".join(sorted(names)))
    return 1 if missing or cxx or extra else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
