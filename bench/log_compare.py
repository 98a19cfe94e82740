#!/usr/bin/env python3
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# `morvane-value log` of several builds over the same recordings, for
# telling whether a change is faster: the recordings of
# bench/log_throughput.py (knxd text and frame hex, text and --json lines),
# each build run in turn on each case, the fastest of N runs per build and
# case. Taking turns spreads a busy machine's disturbances over every
# build alike, where one build after the other would not.
#
#   bench/log_compare.py [--telegrams N] [--addresses N,...] [--repeat N]
#                        TOOL...
#
# TOOL: a morvane-value executable (build each in Release). Prints one row
# per case, milliseconds per build.
import argparse
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import log_throughput  # noqa: E402


def main():
    parser = argparse.ArgumentParser(
        description="log of several builds over the same recordings, taking turns")
    parser.add_argument("--telegrams", type=int, default=1_000_000)
    parser.add_argument("--addresses", default="4,1000",
                        help="map sizes, separated by commas (each 4 to 4096)")
    parser.add_argument("--repeat", type=int, default=11)
    parser.add_argument("tools", nargs="+", metavar="TOOL")
    args = parser.parse_args()
    sizes = [int(n) for n in args.addresses.split(",")]
    with tempfile.TemporaryDirectory() as folder:
        cases = []
        for n in sizes:
            inputs = os.path.join(folder, str(n))
            os.makedirs(inputs)
            paths = log_throughput.write_inputs(inputs, args.telegrams, n)
            for recording in ("knxd.txt", "frames.hex"):
                for json in ([], ["--json"]):
                    cases.append((f"{n:>5} {recording:<11}{'json' if json else 'text'}",
                                  json + ["log", "--map", paths["map.csv"], paths[recording]]))
        best = {}
        for _ in range(max(1, args.repeat)):
            for name, arguments in cases:
                for number, tool in enumerate(args.tools):
                    start = time.perf_counter()
                    subprocess.run([tool] + arguments, stdout=subprocess.DEVNULL, check=True)
                    seconds = time.perf_counter() - start
                    best[name, number] = min(best.get((name, number), seconds), seconds)
    print(f"{'addresses recording':<26}" + "".join(f"{'build ' + str(i + 1):>10}"
                                               for i in range(len(args.tools))))
    for name, _ in cases:
        print(f"{name:<26}" + "".join(f"{best[name, i] * 1000:10.1f}"
                                      for i in range(len(args.tools))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
