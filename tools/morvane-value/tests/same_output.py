#!/usr/bin/env python3
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# A host build's morvane-value and an ARM build's, under the emulator, print
# the same bytes: project (text and JSON) on every ETS project of the
# fixtures, and log (text and JSON) of every recording of tests/data
# without a map and with map.csv. Exit status, standard output and standard
# error are compared. So that two tools failing alike cannot pass, the
# projects with an expected listing (tests/data/projects/NAME.txt) must be
# listed and each recording must give records.
#
#   same_output.py --host PROGRAM [--emulator WORD]... --data DIR
#                  --fixtures DIR PROGRAM

import argparse
import difflib
import glob
import os
import subprocess
import sys

RECORDINGS = ["frames.hex", "knxd_vbusmonitor1.txt", "knxd_vbusmonitor1time.txt",
              "ets_group_monitor.xml", "ets_bus_monitor.xml"]


def cases(data, fixtures):
    password = os.path.join(data, "password.txt")
    projects = sorted(glob.glob(os.path.join(fixtures, "*.knxproj")))
    if not projects:
        raise SystemExit(f"same_output: no .knxproj in {fixtures}")
    listed = {os.path.splitext(os.path.basename(p))[0]
              for p in glob.glob(os.path.join(data, "projects", "*.txt"))}
    for path in projects:
        name = os.path.splitext(os.path.basename(path))[0]
        for json in ([], ["--json"]):
            yield (json + ["project", "--password-file", password, path],
                   "listed" if name in listed else None)
    for recording in RECORDINGS:
        path = os.path.join(data, recording)
        for json in ([], ["--json"]):
            yield json + ["log", path], "records"
            yield json + ["log", "--map", os.path.join(data, "map.csv"), path], "records"


def run(command):
    result = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True,
                            timeout=120)
    return result.returncode, result.stdout, result.stderr


def difference(name, a, b):
    lines = difflib.unified_diff(a.decode(errors="replace").splitlines(),
                                 b.decode(errors="replace").splitlines(),
                                 f"host {name}", f"target {name}", lineterm="", n=1)
    return "\n".join(list(lines)[:20])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--emulator", action="append", default=[])
    parser.add_argument("--data", required=True)
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("target")
    args = parser.parse_args()
    if not os.access(args.host, os.X_OK):
        print(f"same_output: the host tool {args.host} is not built")
        return 1
    target = args.emulator + [args.target]
    failed = 0
    for words, expect in cases(args.data, args.fixtures):
        shown = " ".join(os.path.basename(w) if os.sep in w else w for w in words)
        host = run([args.host] + words)
        other = run(target + words)
        # A recording may hold a bad record (exit 1), never nothing good.
        useless = {"listed": host[0] != 0 or not host[1],
                   "records": host[0] not in (0, 1) or not host[1]}.get(expect, False)
        if useless:
            print(f"{shown}: the host tool exited {host[0]}, "
                  f"{len(host[1])} bytes on standard output:\n"
                  f"{host[2].decode(errors='replace')}")
            failed += 1
            continue
        if host == other:
            continue
        failed += 1
        print(f"{shown}: host and target differ")
        if host[0] != other[0]:
            print(f"  exit status: host {host[0]}, target {other[0]}")
        for name, a, b in (("stdout", host[1], other[1]), ("stderr", host[2], other[2])):
            if a != b:
                print(difference(name, a, b))
    if failed:
        print(f"same_output: {failed} runs differ or failed")
        return 1
    print("same_output: host and target print the same on every project and recording")
    return 0


if __name__ == "__main__":
    sys.exit(main())
