#!/usr/bin/env python3
"""An installed library is found through pkg-config wherever it was installed, also after its
folder has been moved: a C host compiles and links with the flags pkg-config gives."""
import os
import shutil
import subprocess
import sys
import tempfile

HOST = r"""
#include <kantrel/kantrel.h>
int main(void) { OploAppData *r = KTCreateInstance(); KTReleaseInstance(r); return 0; }
"""


def pkg_config(prefix, libdir, *args):
    env = dict(os.environ, PKG_CONFIG_PATH=os.path.join(prefix, libdir, "pkgconfig"), PKG_CONFIG_LIBDIR="")
    return subprocess.run(["pkg-config", *args, "kantrel"], check=True, capture_output=True,
                          text=True, env=env).stdout.split()


def check(prefix, libdir, work):
    cflags = pkg_config(prefix, libdir, "--cflags")
    libs = pkg_config(prefix, libdir, "--libs")
    includes = [f[2:] for f in cflags if f.startswith("-I")]
    if not any(os.path.isfile(os.path.join(i, "kantrel", "kantrel.h")) for i in includes):
        print(f"no -I folder of {cflags} holds kantrel/kantrel.h (installed to {prefix})")
        return False
    if not any(f.startswith("-L" + prefix) for f in libs):
        print(f"the libraries {libs} are not those installed to {prefix}")
        return False
    source = os.path.join(work, "host.c")
    with open(source, "w") as f:
        f.write(HOST)
    built = subprocess.run(["cc", "-std=c11", source, "-o", os.path.join(work, "host"), *cflags, *libs],
                           capture_output=True, text=True)
    if built.returncode != 0:
        print(built.stderr)
        return False
    return True


def main(build, libdir):
    with tempfile.TemporaryDirectory() as work:
        first = os.path.join(work, "first")
        subprocess.run(["cmake", "--install", build, "--prefix", first], check=True, capture_output=True)
        moved = os.path.join(work, "moved")
        shutil.move(first, moved)
        ok = check(moved, libdir, work)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
