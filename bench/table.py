#!/usr/bin/env python3
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
"""Prints the benchmark results of morvane_bench (JSON) as one table of
ratios: each case's library time beside its baseline's.

Usage: table.py RESULTS.json
"""

import json
import sys


def size_text(size):
    for unit, shift in (("MiB", 20), ("KiB", 10)):
        if size >= 1 << shift and size % (1 << shift) == 0:
            return "%d %s" % (size >> shift, unit)
    return "%d B" % size


def time_text(ns):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= scale:
            return "%.3g %s" % (ns / scale, unit)
    return "%.3g ns" % ns


TO_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def load(path):
    """Returns {(case, side, size): (ns, target, order)}, taking the fastest
    of repeated runs (the aggregate "min") when there are any; order is that
    of registration."""
    with open(path) as f:
        benchmarks = json.load(f)["benchmarks"]
    repeated = any(b.get("run_type") == "aggregate" for b in benchmarks)
    runs = {}
    for b in benchmarks:
        if repeated and b.get("aggregate_name") != "min":
            continue
        if b.get("error_occurred"):
            raise SystemExit("table.py: %s failed: %s"
                             % (b["run_name"], b.get("error_message")))
        parts = b["run_name"].split("/")
        case, side = parts[0], parts[1]
        size = int(parts[2]) if len(parts) > 2 else None
        ns = b["real_time"] * TO_NS[b["time_unit"]]
        runs[(case, side, size)] = (ns, b.get("target"),
                                    b.get("family_index", 0))
    return runs


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    try:
        runs = load(argv[1])
    except (OSError, ValueError, KeyError) as e:
        sys.stderr.write("table.py: cannot read %s: %s\n" % (argv[1], e))
        return 1

    rows = []
    spread = {}
    for (case, side, size), (ns, target, _) in sorted(
            runs.items(), key=lambda item: item[1][2]):
        if side != "lib" or (case, "base", size) not in runs:
            continue
        base = runs[(case, "base", size)][0]
        ratio = ns / base
        if target is None:
            verdict = "-"
        else:
            verdict = "yes" if ratio <= target else "NO"
        rows.append((case, "-" if size is None else size_text(size),
                     time_text(ns), time_text(base), "%.2f" % ratio,
                     "-" if target is None else "%.1f" % target, verdict))
        if size is not None and size >= 4096:
            spread.setdefault(case, []).append(ratio)
    if not rows:
        sys.stderr.write("table.py: no results in %s\n" % argv[1])
        return 1

    header = ("case", "size", "library", "baseline", "ratio", "target",
              "within target")
    widths = [max(len(r[i]) for r in rows + [header])
              for i in range(len(header))]
    line = "  ".join("%%-%ds" % w for w in widths)
    print(line % header)
    print(line % tuple("-" * w for w in widths))
    for r in rows:
        print(line % r)
    spread = {case: r for case, r in spread.items() if len(r) > 1}
    if spread:
        print()
        print("Ratio from 4 KiB to 64 MiB, largest over smallest (1.00 = "
              "the library grows as its baseline does):")
        print("  " + ", ".join("%s %.2f" % (case, max(r) / min(r))
                               for case, r in spread.items()))
    print()
    print("%d of %d rows with a target are within it."
          % (sum(1 for r in rows if r[-1] == "yes"),
             sum(1 for r in rows if r[-1] != "-")))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
