#!/usr/bin/env python3
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# Throughput and memory of `morvane-value log` against batch `decode` of
# the same payloads. Builds the tool in Release (build/bench-log, or
# $MORVANE_BENCH_BUILD), writes recordings of N telegrams (default one
# million) of four datapoint types as knxd bus monitor text, frame hex lines
# and an ETS group monitor export, and the same payloads one per line for
# `decode DPT -`; then times each (the fastest of three runs) and reports
# the peak memory of log at N/10 and N telegrams, which must be the same
# within a few MiB (log streams the recording).
#
#   bench/log_throughput.py [--telegrams N] [--addresses N] [--repeat N]
#                           [--smoke]
#
# --addresses spreads the telegrams over that many group addresses of the
# map (default 4, one per type; the types take turns), as a project with
# many addresses gives them. --repeat takes the fastest of N runs (default
# 3): on a busy machine more runs give a figure that repeats better.
#
# Target: log takes at most twice the time of the batch decodes together.
# The peak memory shown is at least this script's own (about 15 MiB): the
# children's figure counts the process they were started from.
import argparse
import os
import subprocess
import sys
import tempfile
import time
import release_build  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TYPES = [  # address, dpt, payload maker, APCI value?
    (0x0A01, "1.001", lambda i: bytes([i & 1]), True),
    (0x0A02, "5.001", lambda i: bytes([i & 0xFF]), False),
    (0x0A03, "9.001", lambda i: bytes([(i >> 8) & 0x07, i & 0xFF]), False),
    (0x0A04, "14.056", lambda i: (0x41A40000 + (i & 0xFFFF)).to_bytes(4, "big"), False),
]


def tp1(source, destination, payload, in_apci):
    apdu = bytes([0x00, 0x80 | payload[0]]) if in_apci else bytes([0x00, 0x80]) + payload
    frame = bytes([0xBC, source >> 8, source & 0xFF, destination >> 8,
                   destination & 0xFF, 0xE0 | (len(apdu) - 1)]) + apdu
    check = 0
    for b in frame:
        check ^= b
    return frame + bytes([check ^ 0xFF])


def cemi(source, destination, payload, in_apci):
    apdu = bytes([0x00, 0x80 | payload[0]]) if in_apci else bytes([0x00, 0x80]) + payload
    return bytes([0x29, 0x00, 0xBC, 0xE0, source >> 8, source & 0xFF,
                  destination >> 8, destination & 0xFF, len(apdu) - 1]) + apdu


def write_inputs(folder, count, addresses=len(TYPES)):
    paths = {name: os.path.join(folder, name) for name in
             ("knxd.txt", "frames.hex", "ets.xml", "map.csv")}
    payload_files = {dpt: open(os.path.join(folder, f"payloads-{dpt}.txt"), "w")
                     for _, dpt, _, _ in TYPES}
    with open(paths["map.csv"], "w") as m:
        for k in range(addresses):
            address, dpt, _, _ = TYPES[k % len(TYPES)]
            address += k - k % len(TYPES)
            m.write(f"{address >> 11}/{(address >> 8) & 7}/{address & 0xFF},{dpt},value {dpt}\n")
    with open(paths["knxd.txt"], "w") as knxd, open(paths["frames.hex"], "w") as hexes, \
            open(paths["ets.xml"], "w") as ets:
        ets.write('<?xml version="1.0" encoding="utf-8"?>\n'
                  '<CommunicationLog xmlns="http://knx.org/xml/telegrams/01">\n')
        for i in range(count):
            k = i % addresses
            address, dpt, make, in_apci = TYPES[k % len(TYPES)]
            address += k - k % len(TYPES)
            payload = make(i // len(TYPES))
            frame = tp1(0x1100 | (i & 0xFF), address, payload, in_apci)
            spaced = " ".join(f"{b:02X}" for b in frame)
            knxd.write(f"L_Busmon: {spaced} :L_Data low from 1.1.{i & 0xFF}\n")
            hexes.write(frame.hex().upper() + "\n")
            ets.write(f'  <Telegram Timestamp="2026-12-23T12:00:00.{i % 1000000:06d}0+01:00" '
                      f'Service="L_Data.ind" FrameFormat="CommonEmi" '
                      f'RawData="{cemi(0x1100 | (i & 0xFF), address, payload, in_apci).hex().upper()}" />\n')
            payload_files[dpt].write(" ".join(f"{b:02X}" for b in payload) + "\n")
        ets.write("</CommunicationLog>\n")
    for f in payload_files.values():
        f.close()
    return paths


def run(command, stdin_path=None):
    """Seconds and peak resident MiB of one run; output discarded."""
    stdin = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
    start = time.perf_counter()
    process = subprocess.Popen(command, stdin=stdin, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"log_throughput: {' '.join(command)} failed: "
                 f"{process.stderr.read().decode(errors='replace')[:500]}")
    return seconds, usage.ru_maxrss / 1024.0


def fastest(command, stdin_path=None, repeat=3):
    runs = [run(command, stdin_path) for _ in range(repeat)]
    return min(r[0] for r in runs), max(r[1] for r in runs)


def main():
    parser = argparse.ArgumentParser(
        description="Throughput and memory of morvane-value log against batch decode")
    parser.add_argument("--telegrams", type=int, default=1_000_000)
    parser.add_argument("--addresses", type=int, default=len(TYPES),
                        help="group addresses in the map (at least 4)")
    parser.add_argument("--repeat", type=int, default=3,
                        help="runs of each case, the fastest counts")
    parser.add_argument("--smoke", action="store_true",
                        help="20000 telegrams, one run each, no target check")
    args = parser.parse_args()
    count = 20_000 if args.smoke else args.telegrams
    repeat = 1 if args.smoke else max(1, args.repeat)
    if args.addresses < len(TYPES) or args.addresses > 4096:
        parser.error(f"--addresses takes {len(TYPES)} to 4096")

    tool = release_build.tool(release_build.build("log_throughput", "bench-log",
                                                  ["morvane-value"]))

    with tempfile.TemporaryDirectory() as folder:
        print(f"log_throughput: {count} telegrams of {len(TYPES)} types to "
              f"{args.addresses} addresses", file=sys.stderr)
        paths = write_inputs(folder, count, args.addresses)
        decode_time, decode_memory = 0.0, 0.0
        for _, dpt, _, _ in TYPES:
            t, m = fastest([tool, "decode", dpt, "-"],
                           os.path.join(folder, f"payloads-{dpt}.txt"), repeat)
            decode_time += t
            decode_memory = max(decode_memory, m)
        print(f"{'case':<28}{'seconds':>9}{'telegrams/s':>14}{'ratio':>8}{'peak MiB':>10}"
              f"  target 2x")
        print(f"{'decode DPT - (4 types)':<28}{decode_time:9.3f}{count / decode_time:14.0f}"
              f"{1.0:8.2f}{decode_memory:10.1f}")
        worst = 0.0
        for name, label in (("knxd.txt", "log knxd text"), ("frames.hex", "log frame hex"),
                            ("ets.xml", "log ETS XML")):
            t, m = fastest([tool, "log", "--map", paths["map.csv"], paths[name]], None, repeat)
            worst = max(worst, t / decode_time)
            verdict = "met" if t / decode_time <= 2.0 else "missed"
            print(f"{label:<28}{t:9.3f}{count / t:14.0f}{t / decode_time:8.2f}{m:10.1f}"
                  f"  {verdict}")
        # Constant memory: a tenth of the recording peaks as high.
        # (Streamed: the children's peak counts this process's size.)
        with open(paths["ets.xml"]) as whole, open(os.path.join(folder, "tenth.xml"), "w") as tenth:
            for number, line in enumerate(whole):
                if number < 2 + count // 10:
                    tenth.write(line)
            tenth.write(line)
        _, small = run([tool, "log", "--map", paths["map.csv"], os.path.join(folder, "tenth.xml")])
        _, large = run([tool, "log", "--map", paths["map.csv"], paths["ets.xml"]])
        print(f"peak memory of log ETS XML: {small:.1f} MiB at {count // 10} telegrams, "
              f"{large:.1f} MiB at {count}")
    if args.smoke:
        return 0
    ok = worst <= 2.0 and large - small < 8.0
    print(f"target: log at most 2x batch decode, memory flat: "
          f"{'met' if ok else 'MISSED'} (worst ratio {worst:.2f})")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
