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
}


def main(library):
    out = subprocess.run(["nm", "-D", "--defined-only", library], check=True,
                         capture_output=True, text=True).stdout
    names = {line.split()[-1].split("@")[0] for line in out.splitlines() if line.strip()}
    missing = sorted(REQUIRED - names)
    cxx = sorted(n for n in names if n.startswith("_Z"))
    for n in missing:
        print(f"missing export: {n}")
    for n in cxx:
        print(f"C++ symbol exported: {n}")
    print("exported:", " ".join(sorted(names)))
    return 1 if missing or cxx else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
