#!/usr/bin/env python3
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# `morvane-value log` against the least a reader of the same recording has
# to do: knxd text and frame hex against log_lines_baseline.c (the file
# read in large blocks, split into lines, the hex of each line parsed),
# ETS XML against log_expat_baseline.c (expat alone with a handler that
# finds RawData). Builds the tool and the baselines in Release with
# MORVANE_BENCH (build/bench, or $MORVANE_BENCH_BUILD), writes the
# recordings of bench/log_throughput.py (N telegrams, default one million),
# runs each case and its baseline in turn, the fastest of --repeat runs,
# with the seven columns of text and with --filter keeping half the
# addresses; output goes to /dev/null. Then the peak memory of log at
# --small and --large telegrams (default 100 000 and 10 million; the large
# recordings are the small ones repeated), which must be the same. (The
# peak shown is at least this script's own size, which a child's figure
# counts from before it started the tool.)
#
#   bench/log_baselines.py [--telegrams N] [--repeat N] [--small N]
#                          [--large N] [--no-memory] [--tool PATH]
#
# Targets: knxd text and frame hex at most 2.5 times their baseline, ETS
# XML at most 1.3 times; memory flat (within 4 MiB). Exit status 1 when
# one is missed. --tool measures another build of morvane-value against
# the same baselines (an older one, for the figures before a change).
#
# Each executable runs from --copies N copies of its file (default 3), the
# fastest of all runs of all copies counting: on a virtual machine the
# same executable ran up to two fifths slower from one file than another
# (the pages the file's cache was given), tool and baselines alike.
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import release_build  # noqa: E402
import log_throughput  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FILTER = "1/2/1,1/2/3"  # two of the four addresses of the map
TARGETS = {"knxd.txt": 2.5, "frames.hex": 2.5, "ets.xml": 1.3}


def build():
    folder = release_build.build("log_baselines", "bench",
                                 ["morvane-value", "log_lines_baseline",
                                  "log_expat_baseline"], ["-DMORVANE_BENCH=ON"])
    return (release_build.tool(folder),
            os.path.join(folder, "bench", "log_lines_baseline"),
            os.path.join(folder, "bench", "log_expat_baseline"))


def seconds(command):
    with open(os.devnull, "wb") as sink:
        start = time.perf_counter()
        status = subprocess.call(command, stdout=sink, stderr=subprocess.DEVNULL)
        taken = time.perf_counter() - start
    if status != 0:
        sys.exit(f"log_baselines: {' '.join(command)} exited with {status}")
    return taken


def peak_mib(command):
    with open(os.devnull, "wb") as sink:
        process = subprocess.Popen(command, stdout=sink, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(process.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"log_baselines: {' '.join(command)} failed")
    return usage.ru_maxrss / 1024.0


def repeated(source, target, times):
    """target: the recording source with its telegrams repeated."""
    with open(source, "rb") as f:
        data = f.read()
    head = tail = b""
    if source.endswith(".xml"):
        start = data.index(b"<Telegram")
        end = data.rindex(b"</CommunicationLog>")
        head, data, tail = data[:start], data[start:end], data[end:]
    with open(target, "wb") as out:
        out.write(head)
        for _ in range(times):
            out.write(data)
        out.write(tail)


def main():
    parser = argparse.ArgumentParser(
        description="morvane-value log against minimal C readers of the same recordings")
    parser.add_argument("--telegrams", type=int, default=1_000_000)
    parser.add_argument("--repeat", type=int, default=7,
                        help="runs of each case, the fastest counts")
    parser.add_argument("--small", type=int, default=100_000)
    parser.add_argument("--large", type=int, default=10_000_000)
    parser.add_argument("--no-memory", action="store_true")
    parser.add_argument("--tool", help="the morvane-value to measure (default: the one built)")
    parser.add_argument("--copies", type=int, default=3,
                        help="files each executable runs from, the fastest counts")
    args = parser.parse_args()
    tool, lines, expat = build()
    if args.tool:
        tool = args.tool
    ok = True
    with tempfile.TemporaryDirectory() as folder:
        paths = log_throughput.write_inputs(folder, args.telegrams)
        copies = max(1, args.copies)

        def copied(executable):
            """The executable's copies, each a file of its own."""
            made = []
            for k in range(copies):
                path = os.path.join(folder, f"{k}-{os.path.basename(executable)}")
                shutil.copy2(executable, path)
                made.append(path)
            return made

        tools, liners, expats = copied(tool), copied(lines), copied(expat)
        cases = []
        for k in range(copies):
            for name, label, baseline in (
                    ("knxd.txt", "knxd text", [liners[k], "knxd", paths["knxd.txt"]]),
                    ("frames.hex", "frame hex", [liners[k], "hex", paths["frames.hex"]]),
                    ("ets.xml", "ETS XML", [expats[k], paths["ets.xml"]])):
                log = [tools[k], "log", "--map", paths["map.csv"]]
                cases.append((name, label, log + [paths[name]], baseline))
                cases.append((name, label + " --filter",
                              log + ["--filter", FILTER, paths[name]], baseline))
        best = {}
        for _ in range(max(1, args.repeat)):
            for name, label, log, baseline in cases:
                for side, command in (("log", log), ("base", baseline)):
                    key = (label, side)
                    best[key] = min(best.get(key, float("inf")), seconds(command))
        cases = cases[:len(cases) // copies]
        print(f"{args.telegrams} telegrams, fastest of {args.repeat} runs "
              f"of {copies} copies of each executable")
        print(f"{'case':<22}{'log ms':>9}{'baseline ms':>13}{'ratio':>8}{'target':>8}")
        for name, label, _, _ in cases:
            ratio = best[label, "log"] / best[label, "base"]
            met = ratio <= TARGETS[name]
            ok = ok and met
            print(f"{label:<22}{best[label, 'log'] * 1000:9.1f}"
                  f"{best[label, 'base'] * 1000:13.1f}{ratio:8.2f}"
                  f"{TARGETS[name]:7.1f}x  {'met' if met else 'MISSED'}")
        if not args.no_memory:
            small = os.path.join(folder, "small")
            large = os.path.join(folder, "large")
            os.makedirs(small)
            os.makedirs(large)
            small_paths = log_throughput.write_inputs(small, args.small)
            times = max(1, args.large // args.small)
            print(f"peak memory of log, MiB: {args.small} against "
                  f"{args.small * times} telegrams")
            for name in ("knxd.txt", "frames.hex", "ets.xml"):
                repeated(small_paths[name], os.path.join(large, name), times)
                for extra in ([], ["--filter", FILTER]):
                    command = [tool, "log", "--map", small_paths["map.csv"]] + extra
                    a = peak_mib(command + [small_paths[name]])
                    b = peak_mib(command + [os.path.join(large, name)])
                    flat = b - a < 4.0
                    ok = ok and flat
                    label = name + (" --filter" if extra else "")
                    print(f"  {label:<20}{a:8.1f}{b:8.1f}  {'flat' if flat else 'GROWS'}")
                os.remove(os.path.join(large, name))
    print(f"targets: {'met' if ok else 'MISSED'}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
