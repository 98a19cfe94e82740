#!/usr/bin/env python3
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# monitor, write and read over KNXnet/IP routing with a router of the
# tests' own: a socket joined to 224.0.23.12:3671 that sends what the case
# tells it (bursts, datagrams cut short or of other services, ROUTING_BUSY,
# ROUTING_LOST_MESSAGE) and records what the tool sends. Each case runs in
# a network namespace of its own with only loopback (it re-executes itself
# under `unshare -n`), so the multicast stays inside.
#
#   fake_router_cases.py CASE --tool PROGRAM [--emulator WORD]...
#
# Exits 77 (skipped) when ip or unshare is missing or no namespace may be
# made.

import os
import queue
import signal
import socket
import struct
import subprocess
import sys
import time

from fake_server import Receiver, datagram

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                ".."))
import case_support  # noqa: E402
import namespace  # noqa: E402
from case_support import Failure, Lines, expect, fields  # noqa: E402

GROUP = "224.0.23.12"
PORT = 3671
URL = "routing:"
PROBE = 0xFFFF  # 31/7/255
CASES = case_support.Cases()
case = CASES.add

ROUTING_INDICATION = 0x0530
ROUTING_LOST_MESSAGE = 0x0531
ROUTING_BUSY = 0x0532


def indication(destination, apdu, source=0x1105, control2=0xE0):
    """A ROUTING_INDICATION of a cEMI L_Data.ind from source (1.1.5)."""
    cemi = bytes([0x29, 0, 0xBC, control2]) + struct.pack(
        ">HHB", source, destination, len(apdu) - 1) + apdu
    return datagram(ROUTING_INDICATION, cemi)


def busy(wait_ms, state=0, control=0):
    return datagram(ROUTING_BUSY, struct.pack(">BBHH", 6, state, wait_ms,
                                              control))


def lost(count, state=0):
    return datagram(ROUTING_LOST_MESSAGE, struct.pack(">BBH", 4, state,
                                                      count))


class Router(Receiver):
    """Joined to the group on loopback; records what others send."""

    def __init__(self):
        udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        udp.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        udp.bind((GROUP, PORT))
        index = socket.if_nametoindex("lo")
        udp.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP,
                       struct.pack("4s4si", socket.inet_aton(GROUP),
                                   socket.inet_aton("0.0.0.0"), index))
        udp.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_IF,
                       struct.pack("4s4si", socket.inet_aton("0.0.0.0"),
                                   socket.inet_aton("0.0.0.0"), index))
        self.got = queue.Queue()  # (bytes, sender) of the others
        super().__init__(udp)

    def send(self, data):
        self.socket.sendto(data, (GROUP, PORT))

    def received(self, data, sender):
        if sender[1] != PORT:  # not its own, looped back
            self.got.put((data, sender))

    def next(self, timeout):
        try:
            return self.got.get(timeout=timeout)[0]
        except queue.Empty:
            return None


def tool(args, *words):
    return args.emulator + [args.tool] + list(words)


def start_monitor(args, router, *options):
    """monitor routing:, once a probe the router sends shows."""
    return case_support.start_monitor(
        tool(args, *options, "monitor", URL),
        lambda: router.send(indication(PROBE, b"\x00\x80")),
        lambda line: "31/7/255" in line)


def stop_monitor(process, out):
    """SIGTERM; the status, the lines but the probes, standard error."""
    process.send_signal(signal.SIGTERM)
    status = process.wait(timeout=10)
    out.wait_for(lambda line: False, 1)
    err = process.stderr.read().decode()
    return status, [line for line in out.lines if "31/7/255" not in line], err


BURST = 10000


@case
def burst(args, router):
    """10,000 telegrams as fast as the router sends them reach monitor
    complete and in order."""
    process, out = start_monitor(args, router)
    start = time.monotonic()
    for value in range(BURST):
        router.send(indication(0x3101, b"\x00\x80" +
                               struct.pack(">H", value)))
    sent = time.monotonic()
    last = out.wait_for(lambda line: fields(line)[2:6] == [
        "6/1/1", "write", "-", "%02X %02X" % divmod(BURST - 1, 256)], 60)
    arrived = time.monotonic()
    status, lines, err = stop_monitor(process, out)
    expect(last, f"monitor did not print the last telegram of the burst "
           f"({len(lines)} lines; {err!r})")
    values = [fields(line)[5] for line in lines]
    want = ["%02X %02X" % divmod(i, 256) for i in range(BURST)]
    expect(values == want,
           f"monitor printed {len(values)} telegrams of {BURST}, first "
           f"difference at "
           f"{next((i for i, (v, w) in enumerate(zip(values, want)) if v != w), None)}")
    expect(status == 0 and not err, f"monitor exited {status}: {err!r}")
    print(f"burst: {BURST} telegrams through routing into monitor in "
          f"{arrived - start:.3f} s, {BURST / (arrived - start):.0f} "
          f"telegrams per second (sent in {sent - start:.3f} s)")


@case
def ignored(args, router):
    """Datagrams that are not what they should be are counted and named in
    one line at the end; ROUTING_LOST_MESSAGE is reported there too;
    ROUTING_BUSY and telegrams to individual addresses are no record."""
    process, out = start_monitor(args, router, "--json")
    for data in [
        b"\x06\x10\x05",                                      # cut short
        indication(0x0A03, b"\x00\x81")[:-1],                 # total length
        b"\x06\x13" + indication(0x0A03, b"\x00\x81")[2:],    # version
        datagram(0x0420, bytes([4, 7, 0, 0]) +                # tunnelling
                 indication(0x0A03, b"\x00\x81")[6:]),
        datagram(ROUTING_INDICATION, b""),                    # no cEMI
        datagram(ROUTING_INDICATION, b"\x29\x00\xBC"),        # cEMI short
        datagram(ROUTING_INDICATION,                          # L_Data.req
                 b"\x11" + indication(0x0A03, b"\x00\x81")[7:]),
        busy(20)[:-1],                                        # busy short
        indication(0x0A03, b"\x00\x81"),                      # record 1
        busy(20),
        lost(5, state=1),
        indication(0x1106, b"\x00\x81", control2=0x60),       # individual
        lost(2),
        indication(0x0A04, b"\x00\x80", source=0x1107),       # record 2
        datagram(0x0201, bytes([8, 1]) + socket.inet_aton(GROUP) +
                 struct.pack(">H", PORT)),                    # a search
    ]:
        router.send(data)
    expect(out.wait_for(lambda line: '"1/2/4"' in line, 5),
           "monitor printed no telegram to 1/2/4")
    status, lines, err = stop_monitor(process, out)
    got = [line.split('"destination":')[1].split(",")[0] for line in lines]
    expect(got == ['"1/2/3"', '"1/2/4"'], f"monitor printed {lines}")
    expect('"message_code":"L_Data.ind"' in lines[0],
           f"no control fields in {lines[0]!r}")
    # The search request is the network's own traffic: passed over, not
    # counted.
    # Each lost-message report at once, then the counts at the end.
    want = ("morvane-value: KNXnet/IP routing on 224.0.23.12:3671: the router "
            "at 127.0.0.1 reports 5 telegrams lost (ROUTING_LOST_MESSAGE, "
            "device state 0x01)\n"
            "morvane-value: KNXnet/IP routing on 224.0.23.12:3671: the router "
            "at 127.0.0.1 reports 2 telegrams lost (ROUTING_LOST_MESSAGE, "
            "device state 0x00)\n"
            "morvane-value: KNXnet/IP routing on 224.0.23.12:3671: 8 "
            "datagrams that were not what they should be, ignored (the "
            "last: total length 12 bytes, the datagram holds 11 bytes); "
            "routers reported 7 "
            "telegrams lost in 2 ROUTING_LOST_MESSAGEs (the last from "
            "127.0.0.1, device state 0x00)\n")
    expect(status == 0 and err == want,
           f"monitor exited {status} and said {err!r}, not {want!r}")


@case
def read_write(args, router):
    """What write and read send, byte for byte; read passes over a busy,
    another address's response and its own request, and prints the
    response to its address."""
    result = subprocess.run(tool(args, "write", URL, "1/2/3", "9.001", "21"),
                            capture_output=True, text=True, timeout=20)
    expect(result.returncode == 0 and not result.stdout and
           not result.stderr,
           f"write exited {result.returncode}: {result.stderr!r}")
    sent = router.next(5)
    expect(sent and sent.hex(" ") == "06 10 05 30 00 13 29 00 bc e0 ff fa "
           "0a 03 03 00 80 0c 1a", f"write sent {sent and sent.hex(' ')}")

    process = subprocess.Popen(tool(args, "read", URL, "1/2/3", "9.001"),
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               text=True)
    request = router.next(10)
    expect(request and request.hex(" ") == "06 10 05 30 00 11 29 00 bc e0 "
           "ff fa 0a 03 01 00 00", f"read sent {request and request.hex(' ')}")
    router.send(busy(10))
    router.send(indication(0x0A04, b"\x00\x40\x00\x00"))  # 1/2/4
    router.send(indication(0x0A03, b"\x00\x40\x0C\x1A"))  # 1/2/3: 21.00
    out, err = process.communicate(timeout=20)
    expect(process.returncode == 0 and fields(out)[1:6] ==
           ["1.1.5", "1/2/3", "response", "9.001", "21.00 °C"] and not err,
           f"read exited {process.returncode}: {out!r} {err!r}")


@case
def stop_signals(args, router):
    for number in (signal.SIGINT, signal.SIGTERM):
        process, out = start_monitor(args, router)
        process.send_signal(number)
        status = process.wait(timeout=10)
        err = process.stderr.read().decode()
        expect(status == 0 and not err,
               f"monitor on {number}: exit {status}, {err!r}")
    process = subprocess.Popen(tool(args, "read", URL, "1/2/3", "9.001",
                                    "--timeout", "60"),
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               text=True)
    expect(router.next(10), "read sent no request")
    process.send_signal(signal.SIGINT)
    out, err = process.communicate(timeout=10)
    expect(process.returncode == 1 and not out and
           "stopped before a response to the read of 1/2/3 came" in err,
           f"read on SIGINT: exit {process.returncode}, {err!r}")


def in_namespace(args):
    namespace.prepare()
    router = Router()
    try:
        return case_support.run(args.case, CASES[args.case], args, router)
    finally:
        router.close()


def main():
    args = case_support.parser(CASES).parse_args()
    if namespace.inside():
        return in_namespace(args)
    return namespace.run_inside(__file__)


if __name__ == "__main__":
    sys.exit(main())
