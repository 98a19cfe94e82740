#!/usr/bin/env python3
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# CPU time and system calls per telegram of `morvane-value monitor` beside
# `knxtool groupsocketlisten`, each listening on the same knxd while a burst
# of N telegrams (default 100,000) crosses it. Builds the tool in Release
# (build/bench-monitor, or $MORVANE_BENCH_BUILD), starts a knxd of its own
# with the dummy backend (tools/morvane-value/tests/knxd/knxd_daemon.py) and
# ends it by its process id. The burst is sent by this script on a group
# socket of its own, knxd's client protocol spoken directly, as fast as
# knxd takes it; each listener writes into a file.
#
#   bench/monitor_cpu.py [--telegrams N] [--repeat N] [--batch N]
#                        [--gap-ms MS] [--smoke]
#
# CPU is user + system time of the listener's process (wait4), the fastest
# of --repeat runs (default 3), less that of a run without the burst
# (start-up, a probe telegram, the end), divided by N. The sender hands
# knxd --batch telegrams in one write (default 1, as libeibclient's clients
# do), with --gap-ms milliseconds between writes (default none: as fast as
# knxd takes them; a gap longer than a listener needs for one telegram is a
# calm bus, where every telegram arrives alone). Then each listener runs
# once more under `perf stat` counting its system calls (where perf may
# read the kernel's tracepoints) and once under `strace -f -c` (where
# strace is installed), and so does a run without the burst: the
# difference over the difference of telegrams shown. strace stops the listener at every call and so slows
# it down: telegrams pile up meanwhile and one read takes more of them, so
# its counts in a burst are lower than an untraced run's; perf's are those
# of a listener at full speed. Target: monitor makes at most 3.0 system
# calls per telegram, to a tenth (perf's count, else strace's): on a calm
# bus a poll, a read and a write each, and a read more for the few that
# monitor woke up to between knxd's two writes of a packet (its length,
# then the rest). --smoke: 2,000 telegrams, one run each, no target check;
# skipped when knxd is not installed.
import argparse
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools", "morvane-value", "tests", "knxd"))
import knxd_daemon  # noqa: E402
import release_build  # noqa: E402
from fake_knxd import GROUP_PACKET, OPEN_GROUPCON, packet  # noqa: E402

COUNTER = 6 << 11 | 1 << 8 | 1  # 6/1/1: the burst
LAST = 6 << 11 | 1 << 8 | 2     # 6/1/2: after the burst
PROBE = 6 << 11 | 1 << 8 | 3    # 6/1/3: the listener is there
MAP = "address,dpt,name\n6/1/1,7.001,Counter\n6/1/2,1.001,End\n6/1/3,1.001,Probe\n"
WAIT = 300  # seconds a listener is given to show the last telegram


def group_write(destination, data):
    return packet(GROUP_PACKET, struct.pack(">H", destination) + b"\x00\x80" + data)


class Sender:
    """A send-only group socket on knxd."""

    def __init__(self, path):
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.connect(path)
        self.socket.sendall(packet(OPEN_GROUPCON, b"\x00\x00\xff"))
        answer = b""
        while len(answer) < 4:
            chunk = self.socket.recv(4 - len(answer))
            if not chunk:
                sys.exit("monitor_cpu: knxd closed the sender's connection")
            answer += chunk
        if struct.unpack(">HH", answer) != (2, OPEN_GROUPCON):
            sys.exit(f"monitor_cpu: knxd answered the open request with {answer.hex()}")

    def send(self, destination, data):
        self.socket.sendall(group_write(destination, data))

    def burst(self, count, batch, gap):
        for start in range(0, count, batch):
            self.socket.sendall(b"".join(
                group_write(COUNTER, struct.pack(">H", i & 0xFFFF))
                for i in range(start, min(count, start + batch))))
            if gap:
                time.sleep(gap)
        self.send(LAST, b"\x01")

    def close(self):
        self.socket.close()


def shows(path, address):
    """True once the file's tail names the group address."""
    text = address.encode()
    try:
        with open(path, "rb") as f:
            f.seek(max(0, os.path.getsize(path) - 4096))
            return text in f.read()
    except OSError:
        return False


def wait_shows(process, path, address, what):
    deadline = time.monotonic() + WAIT
    while not shows(path, address):
        if process.poll() is not None:
            sys.exit(f"monitor_cpu: {what} ended with status {process.returncode} "
                     f"before it showed {address}")
        if time.monotonic() > deadline:
            process.kill()
            sys.exit(f"monitor_cpu: {what} did not show {address} within {WAIT} s")
        time.sleep(0.01)


def child_pid(parent):
    """The process a counter (strace, perf) started: its child."""
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        try:
            with open(f"/proc/{parent}/task/{parent}/children") as f:
                children = f.read().split()
            if children:
                return int(children[0])
        except OSError:
            pass
        time.sleep(0.01)
    sys.exit("monitor_cpu: the counter started no process")


# The system calls perf counts one by one (the rest are in the total).
PERF_CALLS = ["read", "recvfrom", "write", "writev", "poll", "ppoll",
              "pselect6", "select"]


def perf_works(perf):
    """True when perf may count system calls here (tracepoints readable)."""
    if not perf:
        return False
    return subprocess.call([perf, "stat", "-e", "raw_syscalls:sys_enter",
                            "-o", os.devnull, "--", "true"],
                           stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL) == 0


def counter_words(counter, program, summary):
    if counter == "strace":
        return [program, "-f", "-c", "-o", summary, "--"]
    if counter == "perf":
        events = ["raw_syscalls:sys_enter"] + [
            f"syscalls:sys_enter_{name}" for name in PERF_CALLS]
        return [program, "stat", "-x", ",", "-o", summary, "-e",
                ",".join(events), "--"]
    return []


def read_counts(counter, summary):
    """Calls by system call name, and "total"."""
    calls = {}
    with open(summary) as f:
        for line in f:
            fields = line.split(",") if counter == "perf" else line.split()
            if counter == "perf" and len(fields) > 2 and fields[0].isdigit():
                event = fields[2]
                name = ("total" if event == "raw_syscalls:sys_enter"
                        else event.rpartition("sys_enter_")[2])
                calls[name] = int(fields[0])
            elif (counter == "strace" and len(fields) >= 5 and
                  fields[0][0].isdigit() and fields[3].isdigit()):
                calls[fields[-1]] = int(fields[3])
    return calls


def listen(command, daemon, count, folder, pace, counter=None, program=None):
    """One burst into the listener command: (CPU seconds of the listener,
    calls by system call name, "total" among them, or None). The listener
    shows a probe first, so that the burst starts once it is there; it is
    ended by SIGTERM after the last, and must have shown every telegram."""
    out_path = os.path.join(folder, "out.txt")
    summary = os.path.join(folder, "counts.txt")
    words = counter_words(counter, program, summary) + command
    with open(out_path, "wb") as out:
        process = subprocess.Popen(words, stdin=subprocess.DEVNULL, stdout=out,
                                   stderr=subprocess.PIPE)
    target = child_pid(process.pid) if counter else process.pid
    sender = Sender(daemon.socket_path)
    try:
        deadline = time.monotonic() + 20
        while not shows(out_path, "6/1/3"):
            if time.monotonic() > deadline or process.poll() is not None:
                process.kill()
                sys.exit(f"monitor_cpu: {' '.join(command)} showed no probe: "
                         f"{process.stderr.read().decode(errors='replace')[:500]}")
            sender.send(PROBE, b"\x01")
            time.sleep(0.05)
        sender.burst(count, *pace)
        wait_shows(process, out_path, "6/1/2", " ".join(command))
    finally:
        sender.close()
    os.kill(target, signal.SIGTERM)
    _, status, usage = os.wait4(process.pid, 0)
    process.stderr.close()
    lines = sum(1 for line in open(out_path, "rb") if b"6/1/1" in line)
    if lines != count:
        sys.exit(f"monitor_cpu: {' '.join(command)} showed {lines} of "
                 f"{count} telegrams")
    if counter:
        calls = read_counts(counter, summary)
        # Every line shown is a telegram received: the burst, the probes
        # and the last one.
        calls["telegrams"] = sum(1 for line in open(out_path, "rb"))
        return None, calls
    return usage.ru_utime + usage.ru_stime, None


def per_telegram(calls, idle):
    """"T (name n, ...)": the total and the largest counts per telegram,
    less those of the idle run (its telegrams too)."""
    if not calls:
        return "-", None
    less = {name: number - idle.get(name, 0) for name, number in calls.items()}
    count = max(1, less.pop("telegrams"))
    total = less.pop("total", sum(less.values())) / count
    top = sorted(((name, number) for name, number in less.items()
                  if number > 0), key=lambda kv: -kv[1])
    return f"{total:.2f} (" + ", ".join(
        f"{name} {number / count:.2f}" for name, number in top[:3]) + ")", total


def main():
    parser = argparse.ArgumentParser(
        description="CPU and system calls per telegram of monitor beside knxtool")
    parser.add_argument("--telegrams", type=int, default=100_000)
    parser.add_argument("--repeat", type=int, default=3,
                        help="runs of each case, the fastest counts")
    parser.add_argument("--batch", type=int, default=1,
                        help="telegrams the sender hands knxd in one write "
                             "(default 1, as a client of libeibclient does)")
    parser.add_argument("--gap-ms", type=float, default=0.0,
                        help="a pause after each write of the sender (default "
                             "none): a calm bus, where each telegram arrives "
                             "alone")
    parser.add_argument("--smoke", action="store_true",
                        help="2000 telegrams, one run each, no target check")
    args = parser.parse_args()
    count = 2_000 if args.smoke else args.telegrams
    repeat = 1 if args.smoke else max(1, args.repeat)
    if count < 1 or args.batch < 1:
        parser.error("--telegrams and --batch take 1 or more")
    if not 0 <= args.gap_ms <= 1000:
        parser.error("--gap-ms takes 0 to 1000")
    pace = (args.batch, args.gap_ms / 1000.0)

    knxd = shutil.which("knxd") or shutil.which("knxd", path="/usr/sbin:/usr/bin")
    knxtool = shutil.which("knxtool")
    if not knxd:
        print("monitor_cpu: knxd is not installed (Debian package knxd): skipped")
        return 0

    tool = release_build.tool(release_build.build("monitor_cpu", "bench-monitor",
                                                  ["morvane-value"],
                                                  ["-DMORVANE_KNXD=ON"]))
    strace = shutil.which("strace")
    perf = shutil.which("perf")
    if not perf_works(perf):
        perf = None

    daemon = knxd_daemon.start(knxd)
    try:
        with tempfile.TemporaryDirectory() as folder:
            map_path = os.path.join(folder, "map.csv")
            with open(map_path, "w") as m:
                m.write(MAP)
            cases = [("monitor", [tool, "monitor", daemon.url, "--map", map_path]),
                     ("monitor --json", [tool, "--json", "monitor", daemon.url,
                                         "--map", map_path])]
            if knxtool:
                cases.append(("knxtool groupsocketlisten",
                              [knxtool, "groupsocketlisten", daemon.url]))
            print(f"monitor_cpu: bursts of {count} telegrams through knxd "
                  f"(dummy backend, {args.batch} a write, {args.gap_ms} ms apart), "
                  f"CPU the fastest of "
                  f"{repeat}", file=sys.stderr)
            print(f"{'listener':<26}{'CPU s':>7}{'µs/telegram':>12}  "
                  f"system calls/telegram: perf stat | strace -f -c")
            worst = None
            for label, command in cases:
                idle_cpu = listen(command, daemon, 0, folder, pace)[0]
                cpu = min(listen(command, daemon, count, folder, pace)[0]
                          for _ in range(repeat)) - idle_cpu
                shown = {}
                for counter, program in (("perf", perf), ("strace", strace)):
                    if program:
                        idle, calls = (listen(command, daemon, n, folder, pace,
                                              counter, program)[1]
                                       for n in (0, count))
                        shown[counter] = per_telegram(calls, idle)
                print(f"{label:<26}{cpu:7.3f}{cpu / count * 1e6:12.2f}  "
                      f"{shown.get('perf', ('-',))[0]} | "
                      f"{shown.get('strace', ('-',))[0]}")
                if label == "monitor" and shown:
                    worst = (shown.get("perf") or shown["strace"])[1]
    finally:
        knxd_daemon.stop(daemon)
    if args.smoke or worst is None:
        return 0
    ok = round(worst, 1) <= 3.0
    print(f"target: monitor at most 3.0 system calls per telegram: "
          f"{'met' if ok else 'MISSED'} ({worst:.2f})")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
