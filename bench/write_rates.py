#!/usr/bin/env python3
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# Group writes per second through a knxd of its own (the dummy backend, a
# Unix socket in a temporary folder; ended by its process id):
#
#   (a) knxtool groupwrite local:SOCK 1/2/3 01   one process per write
#   (b) bench/write_sender_baseline.c             knxd's client library, one
#                                                 connection, EIBSendGroup in
#                                                 a loop
#   (c) morvane-value write local:SOCK -          N lines of the same write
#   (c') the same, N lines of four types          1.001, 5.001, 9.001, 7.001
#   (d) morvane-value write tunnel:127.0.0.1 -    a KNXnet/IP tunnel to knxd
#                                                 (-S) in a network namespace
#                                                 of its own (`unshare -n`;
#                                                 left out where none may be
#                                                 made); each write waits for
#                                                 its acknowledgement and
#                                                 confirmation
#
# Each rate is the writes over the wall time of the sending process(es),
# connecting included, the fastest of --repeat runs. A sender ends once
# knxd's socket has taken its telegrams, and knxd passes them on after, so
# (b), (c) and (c') run once more with knxd's bus monitor (knxtool
# vbusmonitor1) watching: "seen/s" is the writes over the time until it
# has shown the last one (the monitor costs knxd time too). Builds the tool and
# the baseline in Release (build/bench-write, or $MORVANE_BENCH_BUILD).
#
#   bench/write_rates.py [--writes N] [--processes N] [--tunnel-writes N]
#                        [--repeat N] [--smoke]
#
# Targets: (c) at least 100 times (a), and at least half of (b). Exit
# status 1 when one is missed (not with --smoke, which only checks that
# everything builds and runs). Without knxd (Debian: knxd, knxd-tools,
# knxd-dev) it says so and exits 0.
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools", "morvane-value", "tests", "knxd"))
sys.path.insert(1, os.path.join(ROOT, "tools", "morvane-value", "tests", "knxnetip"))
import knxd_daemon  # noqa: E402
import namespace  # noqa: E402
import release_build  # noqa: E402

ADDRESS = "1/2/3"
SAME_LINE = f"{ADDRESS} 5.010 1\n"  # 00 80 01, as knxtool groupwrite ... 01


def mixed_line(i):
    kind = i % 4
    if kind == 0:
        return f"1/2/1 1.001 {'on' if i & 4 else 'off'}\n"
    if kind == 1:
        return f"1/2/2 5.001 {i % 101}\n"
    if kind == 2:
        return f"1/2/3 9.001 {(i % 4000) / 100 - 10:.2f}\n"
    return f"1/2/4 7.001 {i % 65536}\n"


def find_knxd():
    for path in ("/usr/sbin/knxd", "/usr/bin/knxd", shutil.which("knxd") or ""):
        if path and os.access(path, os.X_OK):
            return path
    return None


def build():
    folder = release_build.build("write_rates", "bench-write",
                                 ["morvane-value", "write_sender_baseline"],
                                 ["-DMORVANE_BENCH=ON"])
    return (release_build.tool(folder),
            os.path.join(folder, "bench", "write_sender_baseline"))


def timed(command, stdin_path=None):
    """Wall seconds of one run; it must succeed."""
    stdin = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
    start = time.perf_counter()
    result = subprocess.run(command, stdin=stdin, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE)
    taken = time.perf_counter() - start
    if stdin_path:
        stdin.close()
    if result.returncode != 0:
        sys.exit(f"write_rates: {' '.join(command)} exited {result.returncode}: "
                 f"{result.stderr.decode(errors='replace')[:500]}")
    return taken


PROBE = "31/7/255"


def seen_seconds(knxtool, url, command, stdin_path, count):
    """Wall seconds from the start of command until knxd's bus monitor
    (knxtool vbusmonitor1, connected first) has shown all count telegrams
    to 1/2/*: what reached the bus, not only what knxd's socket took."""
    monitor = subprocess.Popen([knxtool, "vbusmonitor1", url], stdout=subprocess.PIPE)
    seen = [0, None]  # telegrams to 1/2/* shown; the count when timing began
    probed = threading.Event()
    done = threading.Event()

    def read():
        for line in monitor.stdout:
            if b" to 1/2/" in line:
                seen[0] += 1
                if seen[1] is not None and seen[0] - seen[1] == count:
                    done.set()
            elif PROBE.encode() in line:
                probed.set()
        done.set()
    threading.Thread(target=read, daemon=True).start()
    try:
        for _ in range(100):
            subprocess.run([knxtool, "groupswrite", url, PROBE, "0"], check=True,
                           stdout=subprocess.DEVNULL)
            if probed.wait(0.1):
                break
        else:
            sys.exit("write_rates: knxd's bus monitor showed no probe within 10 s")
        # What an earlier case sent may still be on its way through knxd.
        while True:
            before = seen[0]
            time.sleep(0.3)
            if seen[0] == before:
                break
        seen[1] = seen[0]
        start = time.perf_counter()
        timed(command, stdin_path)
        if not done.wait(300) or seen[0] - seen[1] != count:
            sys.exit(f"write_rates: the bus monitor showed {seen[0] - seen[1]} of "
                     f"{count} telegrams of {' '.join(command)}")
        return time.perf_counter() - start
    finally:
        monitor.kill()
        monitor.wait()


def processes_seconds(knxtool, url, count):
    start = time.perf_counter()
    for _ in range(count):
        subprocess.run([knxtool, "groupwrite", url, ADDRESS, "01"], check=True,
                       stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def tunnel_seconds(tool, knxd, lines_path):
    """(d): seconds of write tunnel:127.0.0.1 - in a namespace of its own,
    or None where none may be made."""
    if namespace.unavailable():
        return None
    result = namespace.rerun(__file__, ["--in-namespace", tool, knxd, lines_path],
                             capture_output=True, text=True, timeout=600)
    if result.returncode != 0:
        sys.exit(f"write_rates: the tunnel run failed: {result.stderr[:500]}")
    return float(result.stdout)


def in_namespace(tool, knxd, lines_path):
    """Inside `unshare -n`: knxd serving KNXnet/IP on loopback, then one
    timed write - over a tunnel to it. Prints the seconds."""
    namespace.prepare()
    try:
        daemon = namespace.start_knxd(knxd, prefix="morvane-bench-tunnel-")
    except namespace.NotStarted:
        sys.exit("knxd did not start")
    try:
        time.sleep(0.2)  # its KNXnet/IP server a moment after the socket
        print(timed([tool, "write", "tunnel:127.0.0.1", "-"], lines_path))
    finally:
        daemon.stop()
    return 0


def main():
    if len(sys.argv) == 5 and sys.argv[1] == "--in-namespace":
        return in_namespace(*sys.argv[2:])
    parser = argparse.ArgumentParser(
        description="group writes per second: knxtool, knxd's client library, morvane-value")
    parser.add_argument("--writes", type=int, default=200_000,
                        help="writes of (b), (c) and (c') (default 200000)")
    parser.add_argument("--processes", type=int, default=300,
                        help="knxtool processes of (a) (default 300)")
    parser.add_argument("--tunnel-writes", type=int, default=2000,
                        help="writes of (d) (default 2000)")
    parser.add_argument("--repeat", type=int, default=3,
                        help="runs of each case, the fastest counts")
    parser.add_argument("--smoke", action="store_true",
                        help="2000 writes, 10 processes, 100 over the tunnel, one run "
                             "each, no target check")
    args = parser.parse_args()
    writes, processes, tunnel_writes, repeat = (
        (2000, 10, 100, 1) if args.smoke else
        (args.writes, args.processes, args.tunnel_writes, max(1, args.repeat)))

    knxd = find_knxd()
    knxtool = shutil.which("knxtool")
    if not knxd or not knxtool:
        print("write_rates: knxd or knxtool is not installed (Debian: knxd, knxd-tools): "
              "skipped")
        return 0
    tool, baseline = build()
    if not os.path.exists(baseline):
        print("write_rates: no write_sender_baseline (knxd's client library, Debian "
              "knxd-dev, was not found): skipped")
        return 0

    with tempfile.TemporaryDirectory() as folder:
        same = os.path.join(folder, "same.txt")
        mixed = os.path.join(folder, "mixed.txt")
        tunnel = os.path.join(folder, "tunnel.txt")
        with open(same, "w") as f:
            f.write(SAME_LINE * writes)
        with open(mixed, "w") as f:
            f.writelines(mixed_line(i) for i in range(writes))
        with open(tunnel, "w") as f:
            f.writelines(mixed_line(i) for i in range(tunnel_writes))

        daemon = knxd_daemon.start(knxd)
        try:
            url = daemon.url
            best = {}
            seen = {}
            for _ in range(repeat):
                for key, count, run in (
                        ("a", processes, lambda: processes_seconds(knxtool, url, processes)),
                        ("b", writes, lambda: timed([baseline, url, ADDRESS, str(writes)])),
                        ("c", writes, lambda: timed([tool, "write", url, "-"], same)),
                        ("c'", writes, lambda: timed([tool, "write", url, "-"], mixed))):
                    best[key] = min(best.get(key, (float("inf"), count)), (run(), count))
                for key, command, stdin_path in (
                        ("b", [baseline, url, ADDRESS, str(writes)], None),
                        ("c", [tool, "write", url, "-"], same),
                        ("c'", [tool, "write", url, "-"], mixed)):
                    seen[key] = min(seen.get(key, float("inf")),
                                    seen_seconds(knxtool, url, command, stdin_path, writes))
        finally:
            knxd_daemon.stop(daemon)
        d = None
        for _ in range(repeat):
            taken = tunnel_seconds(tool, knxd, tunnel)
            if taken is None:
                break
            d = taken if d is None else min(d, taken)
        if d is not None:
            best["d"] = (d, tunnel_writes)

    rate = {key: count / seconds for key, (seconds, count) in best.items()}
    labels = {
        "a": "(a) knxtool groupwrite, one process each",
        "b": "(b) libeibclient, one connection",
        "c": "(c) morvane-value write -, same line",
        "c'": "(c') morvane-value write -, four types",
        "d": "(d) morvane-value write tunnel: -",
    }
    print(f"fastest of {repeat} run{'s' if repeat > 1 else ''}")
    print(f"{'case':<42}{'writes':>8}{'seconds':>9}{'writes/s':>11}{'/ (a)':>9}{'/ (b)':>7}"
          f"{'seen/s':>10}{'/ (b)':>7}")
    seen_rate = {key: best[key][1] / seconds for key, seconds in seen.items()}
    for key in ("a", "b", "c", "c'", "d"):
        if key not in best:
            print(f"{labels[key]:<42}  left out: no network namespace may be made here")
            continue
        seconds, count = best[key]
        row = (f"{labels[key]:<42}{count:8d}{seconds:9.3f}{rate[key]:11.0f}"
               f"{rate[key] / rate['a']:9.1f}{rate[key] / rate['b']:7.2f}")
        if key in seen_rate:
            row += f"{seen_rate[key]:10.0f}{seen_rate[key] / seen_rate['b']:7.2f}"
        print(row)
    over_processes = rate["c"] / rate["a"]
    over_library = rate["c"] / rate["b"]
    ok = over_processes >= 100 and over_library >= 0.5
    print(f"targets: (c) at least 100x (a): {over_processes:.0f}x; (c) at least half of (b): "
          f"{over_library:.2f} of (b): {'met' if ok else 'MISSED'}")
    if args.smoke:
        return 0
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
