#!/usr/bin/env python3
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# discover against a real knxd answering searches (started with -D), and
# against a responder of the tests' own that answers as it is told: two
# devices and a duplicate, datagrams cut short, too long or of garbage, a
# name with control characters, silence. Each case runs in a network
# namespace of its own with only loopback and a multicast route on it (it
# re-executes itself under `unshare -n`), so the search's multicast and
# UDP port 3671 stay inside.
#
#   discover_cases.py CASE --tool PROGRAM [--emulator WORD]... [--knxd PROGRAM]
#
# Exits 77 (skipped) where no namespace may be made, and for the knxd case
# when knxd is not installed.

import json
import os
import signal
import socket
import struct
import subprocess
import sys
import time

from fake_server import Receiver, datagram, hpai

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                ".."))
import case_support  # noqa: E402
import namespace  # noqa: E402
from case_support import Failure, expect  # noqa: E402

GROUP = "224.0.23.12"
PORT = 3671
SEARCH_REQUEST = 0x0201
SEARCH_RESPONSE = 0x0202
CASES = case_support.Cases()
case = CASES.add


def device_info(name, individual=0x1100, medium=0x02, serial=b"\x00\xfa\x01"
                b"\x02\x03\x04", mac=b"\x00\x24\x6d\x01\x02\x0a", status=0):
    name = name[:30].ljust(30, b"\0")
    return (bytes([54, 1, medium, status]) +
            struct.pack(">HH", individual, 0) + serial +
            socket.inet_aton(GROUP) + mac + name)


def families(*pairs):
    body = b"".join(bytes(pair) for pair in pairs)
    return bytes([2 + len(body), 2]) + body


def response(control, info, fams=None):
    fams = families((2, 1), (4, 1)) if fams is None else fams
    return datagram(SEARCH_RESPONSE, hpai(control) + info + fams)


class Responder(Receiver):
    """Answers each search request it hears on 224.0.23.12:3671 with the
    datagrams of answers(), sent from its own socket to the endpoint the
    request names; notes each request's endpoint and sender."""

    def __init__(self, answers):
        self.answers = answers
        self.requests = []  # (endpoint named, sender)
        udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        udp.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        udp.bind(("", PORT))
        udp.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP,
                       socket.inet_aton(GROUP) + socket.inet_aton("127.0.0.1"))
        super().__init__(udp)

    def received(self, data, sender):
        if len(data) != 14 or data[2:4] != b"\x02\x01":
            return
        endpoint = (socket.inet_ntoa(data[8:12]),
                    struct.unpack(">H", data[12:14])[0])
        self.requests.append((endpoint, sender))
        for answer in self.answers():
            self.socket.sendto(answer, endpoint)


def run(args, *words, timeout=30):
    return subprocess.run(args.emulator + [args.tool] + list(words),
                          capture_output=True, timeout=timeout)


def text(result):
    return result.stdout.decode("utf-8", "replace")


def lines(result):
    return [line.split("\t") for line in text(result).splitlines()]


def with_responder(args, answers, *words):
    responder = Responder(answers)
    try:
        result = run(args, *words)
    finally:
        responder.close()
    return result, responder


# --- a real knxd ---------------------------------------------------------------

@case
def knxd(args):
    try:
        daemon = namespace.start_knxd(args.knxd, prefix="morvane-discover-")
    except namespace.NotStarted as said:
        raise Failure(f"knxd did not start: {said}")
    try:
        # What knxd says of itself: its name, its address (-e), TP1, the
        # families of -T and -R, no MAC address.
        want = ["knxd", "127.0.0.1:3671", "0.0.1", "TP1",
                "core, tunnelling, routing", "00:00:00:00:00:00"]
        for words in (["discover"],
                      ["discover", "--interface", "lo", "--timeout", "1"]):
            result = run(args, *words)
            expect(result.returncode == 0 and lines(result) == [want] and
                   not result.stderr,
                   f"{words}: exit {result.returncode}, {result.stdout!r}, "
                   f"{result.stderr!r}")
        result = run(args, "--json", "discover", "--timeout", "1")
        expect(result.returncode == 0, f"--json: exit {result.returncode}")
        record = json.loads(result.stdout)
        expect(record["name"] == "knxd" and record["address"] == "127.0.0.1"
               and record["port"] == 3671 and
               record["individual_address"] == "0.0.1" and
               record["medium"] == "TP1" and
               record["multicast_address"] == GROUP and
               record["programming_mode"] is False,
               f"--json printed {record}")
        expect(record["services"] == [
            {"family": "core", "id": 2, "version": 1},
            {"family": "tunnelling", "id": 4, "version": 1},
            {"family": "routing", "id": 5, "version": 1}],
            f"--json services {record['services']}")
        result = run(args, "--csv", "discover", "--timeout", "1")
        expect(result.stdout.decode().split("\r\n") == [
            "name,address,port,individual_address,medium,services,"
            "mac_address",
            'knxd,127.0.0.1,3671,0.0.1,TP1,"core, tunnelling, routing",'
            "00:00:00:00:00:00", ""], f"--csv printed {result.stdout!r}")
    finally:
        daemon.stop()


# --- a responder of the tests' own -----------------------------------------------

ROUTER = response(("127.0.0.1", PORT), device_info(b"Router hall", 0x1100,
                                                    mac=b"\x02" * 6),
                  families((2, 2), (3, 1), (4, 2), (5, 1), (9, 1)))
INTERFACE = response(("10.0.0.7", 3700),
                     device_info(b"IP interface", 0x1201, medium=0x20,
                                 status=1),
                     families((2, 1), (4, 1), (6, 1), (7, 1), (8, 1)))
# A control endpoint of 0.0.0.0:0: where the answer came from.
BEHIND_NAT = response(("0.0.0.0", 0), device_info(b"", 0x1305, medium=0x10),
                      families())


@case
def two_devices(args):
    # Each device twice, the second answer of the router after the others.
    result, responder = with_responder(
        args, lambda: [ROUTER, INTERFACE, BEHIND_NAT, INTERFACE, ROUTER],
        "discover", "--timeout", "1")
    expect(result.returncode == 0 and not result.stderr,
           f"exit {result.returncode}: {result.stderr!r}")
    # Sorted by address: 10.0.0.7, then the two of 127.0.0.1 by port.
    expect(lines(result) == [
        ["IP interface", "10.0.0.7:3700", "1.2.1", "IP",
         "core, tunnelling, remote logging, remote configuration, object "
         "server", "00:24:6D:01:02:0A"],
        ["Router hall", "127.0.0.1:3671", "1.1.0", "TP1",
         "core, device management, tunnelling, routing, security",
         "02:02:02:02:02:02"],
        ["-", "127.0.0.1:3671", "1.3.5", "RF", "-", "00:24:6D:01:02:0A"],
    ], f"discover printed {lines(result)}")
    # The request names the endpoint it is sent from.
    expect(len(responder.requests) == 1 and
           responder.requests[0][0] == responder.requests[0][1] and
           responder.requests[0][0][0] == "127.0.0.1",
           f"the requests were {responder.requests}")
    result, _ = with_responder(args, lambda: [INTERFACE, INTERFACE],
                               "--json", "discover", "--timeout", "1")
    records = [json.loads(line) for line in text(result).splitlines()]
    expect(len(records) == 1 and records[0]["programming_mode"] is True and
           records[0]["serial_number"] == "00FA:01020304" and
           records[0]["services"][2] == {"family": "remote logging",
                                          "id": 6, "version": 1},
           f"--json printed {records}")


GOOD = response(("127.0.0.1", PORT), device_info(b"Good"))
MALFORMED = [
    GOOD[:40],                                             # cut short
    GOOD + b"\0\0",                                        # longer than told
    datagram(SEARCH_RESPONSE, GOOD[6:], total=400),        # total length
    datagram(SEARCH_RESPONSE, GOOD[6:] + bytes([9, 0x7F, 0])),  # past the end
    datagram(SEARCH_RESPONSE, hpai(("127.0.0.1", 1)) + families((2, 1))),
    datagram(0x0206, bytes([0, 0x24])),                    # another service
    bytes(range(256)) * 230,                               # garbage, 58880
    b"\x06",
]


@case
def malformed(args):
    result, _ = with_responder(args, lambda: MALFORMED + [GOOD],
                               "discover", "--timeout", "1")
    expect(result.returncode == 0 and
           [line[0] for line in lines(result)] == ["Good"],
           f"exit {result.returncode}: {result.stdout!r}")
    err = result.stderr.decode().splitlines()
    expect(err == ["morvane-value: 8 answers were no search response and "
                   "left out (the last from 127.0.0.1: a datagram of 1 byte "
                   "is shorter than a header)"], f"discover said {err}")
    # Nothing but malformed answers: none found, and why.
    result, _ = with_responder(args, lambda: MALFORMED[:1],
                               "discover", "--timeout", "0.5")
    err = result.stderr.decode().splitlines()
    expect(result.returncode == 1 and not result.stdout and err == [
        "morvane-value: 1 answer was no search response and left out (the "
        f"last from 127.0.0.1: total length {len(GOOD)} bytes, the datagram "
        "holds 40 bytes)",
        "morvane-value: no KNXnet/IP server answered within 0.5 s (the "
        "search went out from 127.0.0.1)"],
        f"exit {result.returncode}: {err}")


@case
def control_name(args):
    """A name is data from the network: read as ISO 8859-1, escaped."""
    name = b"A\x1b[2J\nB\tC\x9b1m\xe9\x7f"
    answer = response(("127.0.0.1", PORT), device_info(name))
    shown = "A\\x1B[2J\\nB\\tC\\u009B1mé\\x7F"
    result, _ = with_responder(args, lambda: [answer], "discover",
                               "--timeout", "1")
    expect(result.returncode == 0 and lines(result)[0][0] == shown,
           f"discover printed {result.stdout!r}")
    expect(not any(b < 0x20 and b not in b"\t\n" or b == 0x7f
                   for b in result.stdout) and
           b"\xc2\x9b" not in result.stdout, f"raw controls: {result.stdout!r}")
    result, _ = with_responder(args, lambda: [answer], "--json", "discover",
                               "--timeout", "1")
    expect(json.loads(result.stdout)["name"] == name.decode("latin-1"),
           f"--json printed {result.stdout!r}")
    expect(b"\x1b" not in result.stdout, f"raw ESC: {result.stdout!r}")
    result, _ = with_responder(args, lambda: [answer], "--csv", "discover",
                               "--timeout", "1")
    row = result.stdout.decode().split("\r\n")[1]
    expect(row.startswith(shown + ","), f"--csv printed {row!r}")


@case
def silent(args):
    result, responder = with_responder(args, lambda: [], "discover",
                                       "--timeout", "0.5")
    expect(result.returncode == 1 and not result.stdout and
           result.stderr.decode() == "morvane-value: no KNXnet/IP server "
           "answered within 0.5 s (the search went out from 127.0.0.1)\n",
           f"exit {result.returncode}: {result.stderr!r}")
    expect(len(responder.requests) == 1, "the request did not arrive")
    # Nobody listens at all: the same.
    result = run(args, "discover", "--timeout", "0.2", "--interface", "lo")
    expect(result.returncode == 1 and result.stderr.decode() ==
           "morvane-value: no KNXnet/IP server answered within 0.2 s (the "
           "search went out from 127.0.0.1 (lo))\n",
           f"exit {result.returncode}: {result.stderr!r}")


@case
def stopped(args):
    """SIGINT ends the wait: what came is printed; nothing is an error."""
    for answers, status, want_out, want_err in [
            ([GOOD], 0, "Good", ""),
            ([], 1, "", "morvane-value: stopped before a KNXnet/IP server "
             "answered\n")]:
        responder = Responder(lambda answers=answers: answers)
        try:
            process = subprocess.Popen(
                args.emulator + [args.tool, "discover", "--timeout", "60"],
                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            case_support.poll(lambda: responder.requests, 100)
            time.sleep(0.3)
            process.send_signal(signal.SIGINT)
            out, err = process.communicate(timeout=10)
        finally:
            responder.close()
        expect(process.returncode == status and
               out.decode().split("\t")[0].strip() == want_out and
               err.decode() == want_err,
               f"exit {process.returncode}: {out!r} {err!r}")


@case
def unroutable(args):
    """Without a route to the group: a message, unless --interface names
    where the search goes."""
    subprocess.run(["ip", "route", "del", "224.0.0.0/4"], check=True)
    result = run(args, "discover", "--timeout", "0.5")
    expect(result.returncode == 1 and not result.stdout and
           result.stderr.decode() == "morvane-value: cannot search for "
           "KNXnet/IP servers: no route to 224.0.23.12: Network is "
           "unreachable (--interface NAME sends through the interface "
           "NAME)\n", f"exit {result.returncode}: {result.stderr!r}")
    result, _ = with_responder(args, lambda: [GOOD], "discover", "--timeout",
                               "0.5", "--interface", "lo")
    expect(result.returncode == 0 and lines(result)[0][:2] ==
           ["Good", "127.0.0.1:3671"],
           f"--interface lo: exit {result.returncode}: {result.stdout!r} "
           f"{result.stderr!r}")


def main():
    parser = case_support.parser(CASES)
    parser.add_argument("--knxd", default="")
    args = parser.parse_args()
    if namespace.inside():
        namespace.prepare()
        return case_support.run(args.case, CASES[args.case], args)
    if args.case == "knxd" and not (args.knxd and
                                    os.access(args.knxd, os.X_OK)):
        print("knxd is not installed: skipped")
        return case_support.SKIP
    return namespace.run_inside(__file__)


if __name__ == "__main__":
    sys.exit(main())
