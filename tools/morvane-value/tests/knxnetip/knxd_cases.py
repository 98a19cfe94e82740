#!/usr/bin/env python3
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# monitor, write and read over a KNXnet/IP tunnel and over KNXnet/IP
# routing (multicast) to a real knxd serving KNXnet/IP (Debian packages
# knxd and knxd-tools). The case runs in a
# network namespace of its own with only loopback (it re-executes itself
# under `unshare -n`), so knxd's UDP port 3671 and multicast stay inside;
# knxd's Unix socket is where knxtool and knxd_peer send and listen.
#
#   knxd_cases.py CASE --tool PROGRAM [--emulator WORD]... --knxd PROGRAM
#                 --knxtool PROGRAM --peer PROGRAM --data DIR
#
# Exits 77 (skipped) when knxd is not installed or no namespace may be
# made.

import json
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                ".."))
sys.path.insert(1, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "knxd"))
from bus_values import MONITOR_CASES  # noqa: E402
import case_support  # noqa: E402
import namespace  # noqa: E402
from case_support import Failure, Lines, expect, fields  # noqa: E402

URL = "tunnel:127.0.0.1"
ROUTING = "routing:"
PROBE = "31/7/255"
CASES = case_support.Cases()
case = CASES.add


class Env:
    def __init__(self, args, socket_path):
        self.args = args
        self.tool = args.emulator + [args.tool]
        self.local = "local:" + socket_path

    def run_tool(self, *words, timeout=20, input=None):
        return subprocess.run(self.tool + list(words), capture_output=True,
                              text=True, timeout=timeout, input=input)

    def knxtool(self, *words):
        subprocess.run([self.args.knxtool] + list(words), check=True,
                       capture_output=True, timeout=10)

    def data(self, name):
        return os.path.join(self.args.data, name)


def start_monitor(env, *options, url=URL):
    """monitor on url, once a probe written on knxd's socket shows."""
    return case_support.start_monitor(
        env.tool + list(options) + ["monitor", url],
        lambda: env.knxtool("groupswrite", env.local, PROBE, "0"),
        lambda line: PROBE in line)


@case
def monitor(env, url=URL):
    for json_mode in (False, True):
        options = (["--json"] if json_mode else []) + [
            "--map", env.data("bus.csv")]
        process, out = start_monitor(env, *options, url=url)
        for words, *_ in MONITOR_CASES:
            env.knxtool(words[0], env.local, *words[1:])
        last = MONITOR_CASES[-1][0][1]
        expect(out.wait_for(lambda line: last in line, 5),
               f"monitor printed no telegram to {last}")
        process.send_signal(15)  # SIGTERM
        status = process.wait(timeout=10)
        err = process.stderr.read().decode()
        expect(status == 0 and not err, f"monitor exited {status}: {err}")
        lines = [line for line in out.lines if PROBE not in line]
        expect(len(lines) == len(MONITOR_CASES), f"monitor printed {lines}")
        for line, (words, dpt, value, name) in zip(lines, MONITOR_CASES):
            want = [words[1], "write", dpt, value, name]
            if json_mode:
                record = json.loads(line)
                got = [record[k] for k in ("destination", "service", "dpt",
                                           "text", "name")]
                expect(record.get("message_code") == "L_Data.ind",
                       f"no control fields in {line!r}")
            else:
                got = fields(line)[2:]
            expect(got == want, f"monitor printed {line!r}, expected {want}")


WRITE_CASES = [
    # address, DPT and value words, what vbusmonitor1 shows of the frame
    # after its control field and source: destination, length, APDU
    ("2/1/1", ["1.001", "on"], "11 01 E1 00 81"),
    ("2/1/3", ["9.001", "21"], "11 03 E3 00 80 0C 1A"),
    ("2/1/5", ["16.000", "KNX", "is", "fine"],
     "11 05 EF 00 80 4B 4E 58 20 69 73 20 66 69 6E 65 00 00 00"),
]


@case
def routing_monitor(env):
    monitor(env, ROUTING)


def start_listener(env, url=URL, options=()):
    """knxtool vbusmonitor1 on knxd's socket, once a probe written by the
    tool on url shows."""
    listener = subprocess.Popen([env.args.knxtool, "vbusmonitor1", env.local],
                                stdout=subprocess.PIPE)
    out = Lines(listener.stdout)
    for _ in range(50):
        env.run_tool("write", url, PROBE, "1.001", "on", *options)
        if out.wait_for(lambda line: f"to {PROBE} " in line, 0.2):
            return listener, out
    listener.kill()
    listener.wait()
    raise Failure("vbusmonitor1 saw no probe within 10 s")


@case
def write(env, url=URL, options=()):
    listener, out = start_listener(env, url, options)
    try:
        for address, words, shown in WRITE_CASES:
            result = env.run_tool("write", url, address, *words, *options)
            expect(result.returncode == 0 and not result.stdout and
                   not result.stderr, f"write {address} exited "
                   f"{result.returncode}: {result.stderr}")
            frame = out.wait_for(lambda line: f"to {address} " in line, 5)
            expect(frame, f"vbusmonitor1 saw no frame to {address}")
            raw = frame.split(":", 2)[1].split(":")[0].split()
            # The control field, the source (the tunnel's address, or
            # routing's 15.15.250), then the rest up to the check byte.
            expect(raw[0] == "BC" and " ".join(raw[3:-1]) == shown and
                   (url == URL or raw[1:3] == ["FF", "FA"]),
                   f"write {address}: vbusmonitor1 saw {frame!r}")
    finally:
        listener.kill()
        listener.wait()


@case
def write_lines(env):
    """write URL - over the tunnel: the lines of WRITE_CASES, a bad line
    among them, on one connection in order; the bad one reported."""
    listener, out = start_listener(env)
    try:
        lines = [" ".join([address] + words)
                 for address, words, _ in WRITE_CASES]
        lines.insert(2, "2/1/9 9.001 warm")
        result = env.run_tool("write", URL, "-", input="\n".join(lines))
        expect(result.returncode == 1 and not result.stdout and
               result.stderr == "morvane-value: line 3: 'warm' is not a "
               "number\n", f"write - exited {result.returncode}: "
               f"{result.stderr!r}")
        frames = []
        for address, _, shown in WRITE_CASES:
            frame = out.wait_for(lambda line: " to 2/1/" in line, 5)
            expect(frame, f"vbusmonitor1 saw no frame to {address}")
            frames.append(frame.split(":", 2)[1].split(":")[0].split())
    finally:
        listener.kill()
        listener.wait()
    got = [" ".join(raw[3:-1]) for raw in frames]
    want = [shown for _, _, shown in WRITE_CASES]
    expect(got == want, f"write - sent {got}, expected {want}")
    expect(len({" ".join(raw[1:3]) for raw in frames}) == 1,
           f"the telegrams came from more than one address: {frames}")


@case
def routing_write(env):
    write(env, ROUTING)


def read_answered(env, url, *options):
    """read of 1/1/2 on url, knxd_peer answering 21.00 °C: the record with
    the type and name of bus.csv."""
    peer = subprocess.Popen(env.args.emulator + [
        env.args.peer, "respond", env.local, "1/1/2", "0C1A"])
    try:
        time.sleep(0.3)  # knxd_peer prints nothing once it listens
        result = env.run_tool("--map", env.data("bus.csv"), "read", url,
                              "1/1/2", *options)
        peer.wait(timeout=10)
    finally:
        if peer.poll() is None:
            peer.kill()
    expect(result.returncode == 0 and fields(result.stdout)[2:] ==
           ["1/1/2", "response", "9.001", "21.00 °C", "Hall temperature"],
           f"{' '.join(('read',) + options)} exited {result.returncode}: "
           f"{result.stdout!r} {result.stderr!r}")


@case
def read(env, url=URL):
    read_answered(env, url)
    # Nobody answers 1/1/3: the timeout, and the tunnel is closed cleanly.
    result = env.run_tool("read", url, "1/1/3", "5.001", "--timeout", "0.5")
    expect(result.returncode == 1 and "no response to the read of 1/1/3 "
           "within 500 ms" in result.stderr,
           f"read exited {result.returncode}: {result.stderr!r}")


@case
def nat(env):
    """monitor, write and read with --nat: knxd answers where the
    datagrams come from."""
    process, out = start_monitor(env, "--nat", "--map", env.data("bus.csv"))
    try:
        result = env.run_tool("--nat", "write", URL, "1/1/2", "9.001", "21.5")
        expect(result.returncode == 0 and not result.stderr,
               f"write --nat exited {result.returncode}: {result.stderr}")
        line = out.wait_for(lambda line: "\t1/1/2\t" in line, 5)
        expect(line and fields(line)[3:] == ["write", "9.001", "21.50 °C",
                                             "Hall temperature"],
               f"monitor --nat printed {line!r}")
    finally:
        process.send_signal(15)  # SIGTERM
        status = process.wait(timeout=10)
    err = process.stderr.read().decode()
    expect(status == 0 and not err, f"monitor --nat exited {status}: {err}")
    read_answered(env, URL, "--nat")


@case
def routing_read(env):
    read(env, ROUTING)


BURST = 10000
# The cases whose knxd has no routing, and so no pace.
UNPACED = {"burst"}


@case
def burst(env, url=URL):
    """10,000 telegrams as fast as knxd takes them from knxd_peer reach
    monitor over the tunnel complete and in order. (knxd's routing paces
    every link to about 50 telegrams a second, so this knxd has none; the
    burst through routing is fake_router_cases.py's.)"""
    process, out = start_monitor(env, "--map", env.data("bus.csv"), url=url)
    start = time.monotonic()
    sender = subprocess.Popen(env.args.emulator + [
        env.args.peer, "burst", env.local, "6/1/1", str(BURST)],
        stdout=subprocess.PIPE, text=True)
    last = out.wait_for(lambda line: fields(line)[2:6] == [
        "6/1/1", "write", "7", str(BURST - 1)], 60)
    arrived = time.monotonic()
    sender.wait(timeout=60)
    process.send_signal(15)  # SIGTERM
    status = process.wait(timeout=10)
    err = process.stderr.read().decode()
    out.wait_for(lambda line: False, 1)  # the rest of the lines
    expect(last, f"monitor did not print the last telegram of the burst "
           f"({len(out.lines)} lines; {err!r})")
    values = [fields(line)[5] for line in out.lines
              if fields(line)[2] == "6/1/1"]
    expect(values == [str(i) for i in range(BURST)],
           f"monitor printed {len(values)} telegrams of {BURST}, first "
           f"difference at "
           f"{next((i for i, v in enumerate(values) if v != str(i)), None)}")
    expect(status == 0 and not err, f"monitor exited {status}: {err!r}")
    print(f"{url}: {BURST} telegrams through knxd into monitor in "
          f"{arrived - start:.3f} s, {BURST / (arrived - start):.0f} "
          f"telegrams per second ({sender.stdout.read().strip()})")


@case
def routing_interface(env):
    """--interface lo joins and sends on loopback; an interface of another
    name is one message, its name escaped, and exit 1."""
    process, out = start_monitor(env, "--interface", "lo", url=ROUTING)
    env.knxtool("groupwrite", env.local, "1/1/2", "0c", "1a")
    expect(out.wait_for(lambda line: "1/1/2" in line, 5),
           "monitor --interface lo printed no telegram to 1/1/2")
    process.send_signal(15)
    status = process.wait(timeout=10)
    expect(status == 0, f"monitor --interface lo exited {status}")
    write(env, ROUTING, ("--interface", "lo"))
    result = env.run_tool("read", ROUTING, "1/1/2", "9.001", "--interface",
                          "no\x1b[31mif")
    expect(result.returncode == 1 and not result.stdout and result.stderr ==
           "morvane-value: there is no network interface 'no\\x1B[31mif' "
           "to join KNXnet/IP routing on 224.0.23.12:3671\n",
           f"read --interface with ESC exited {result.returncode}: "
           f"{result.stderr!r}")


def in_namespace(args):
    namespace.prepare()
    try:
        daemon = namespace.start_knxd(args.knxd,
                                      routing=args.case not in UNPACED,
                                      prefix="morvane-tunnel-")
    except namespace.NotStarted as said:
        print(f"knxd did not start: {said}", file=sys.stderr)
        return 1
    try:
        return case_support.run(args.case, CASES[args.case],
                                Env(args, daemon.socket_path))
    finally:
        daemon.stop()


def main():
    parser = case_support.parser(CASES)
    parser.add_argument("--knxd", default="")
    parser.add_argument("--knxtool", default="")
    parser.add_argument("--peer", default="")
    parser.add_argument("--data", required=True)
    args = parser.parse_args()
    if namespace.inside():
        return in_namespace(args)
    if not (args.knxd and os.access(args.knxd, os.X_OK) and args.knxtool and
            shutil.which("ip") and shutil.which("unshare")):
        print("knxd, knxtool, ip or unshare is not installed: skipped")
        return case_support.SKIP
    return namespace.run_inside(__file__)


if __name__ == "__main__":
    sys.exit(main())
