#!/usr/bin/env python3
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# Files the tool may not read: each command that opens a file names the
# system's reason, "Permission denied", in its one line of standard error
# and exits 1. The files are made unreadable in a temporary folder. Run as
# root, the tool runs as the user nobody (setpriv), for whom they are
# unreadable; exit 77 (skipped) where that cannot be.
#
#   unreadable_files.py TOOL...   (TOOL: the tool, after any emulator words)

import os
import shutil
import subprocess
import sys
import tempfile

NOBODY = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"]

# The arguments of each run; FILE stands for the unreadable file.
CASES = [
    ["log", "FILE"],
    ["log", "--map", "FILE", "-"],
    ["project", "FILE"],
    ["project", "--password-file", "FILE", "FILE"],
    ["keyring", "FILE"],
    ["keyring", "--keyring-password-file", "FILE", "FILE"],
]


def main():
    tool = sys.argv[1:]
    if os.geteuid() == 0:
        if shutil.which("setpriv") is None:
            print("run as root without setpriv: skipped")
            return 77
        tool = NOBODY + tool
        probe = subprocess.run(tool + ["--version"], capture_output=True)
        if probe.returncode != 0:
            print("the user nobody cannot run the tool here: skipped")
            return 77
    with tempfile.TemporaryDirectory(prefix="morvane-unreadable-") as folder:
        os.chmod(folder, 0o755)
        path = os.path.join(folder, "secret.txt")
        with open(path, "w") as f:
            f.write("1/2/3,1.001\n")
        os.chmod(path, 0)
        if os.geteuid() != 0 and os.access(path, os.R_OK):
            print("the file stays readable: skipped")
            return 77
        failures = []
        for case in CASES:
            words = [path if w == "FILE" else w for w in case]
            result = subprocess.run(tool + words, stdin=subprocess.DEVNULL,
                                    capture_output=True, text=True)
            lines = result.stderr.splitlines()
            if "this build has no" in result.stderr:
                continue
            if (result.returncode != 1 or result.stdout or len(lines) != 1 or
                    not lines[0].endswith(path + ": Permission denied")):
                failures.append(f"{case}: exit {result.returncode}, "
                                f"said {result.stderr!r}")
        for failure in failures:
            print(failure)
        return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
