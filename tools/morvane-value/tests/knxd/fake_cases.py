#!/usr/bin/env python3
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# monitor, write and read against a knxd that misbehaves (fake_knxd.py):
# one that never answers or never takes the connection, sends its packets
# in pieces, sends what is no group telegram, announces absurd lengths,
# closes at odd moments, floods the bus, or hands over a burst in one
# block. Each case is a table; each row runs the tool once and checks its
# status, output and the one line it writes to standard error. A wait that
# must end by a deadline is checked as "returned, with the timeout message"
# within the harness's own generous limit (OUTER), never by measuring it.
#
#   fake_cases.py CASE --tool PROGRAM [--emulator WORD]... --data DIR

import fcntl
import os
import re
import signal
import subprocess
import sys
import termios
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(1, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                ".."))
import case_support  # noqa: E402
from bus_cases import shown as record_shown  # noqa: E402
from case_support import Failure, Lines, expect, fields  # noqa: E402
from fake_knxd import (GROUP_PACKET, OPENED, FakeKnxd, address,  # noqa: E402
                       group, packet)

CASES = case_support.Cases()
case = CASES.add

# The harness's limit for one run of the tool: far above every deadline the
# tool has (2 s --timeout here, 5 s to open), far below the 60 s a fake
# knxd floods or holds a connection.
OUTER = 30

SOURCE = 0x1101  # 1.1.1

# Telegrams the fake knxd sends, and what monitor --map bus.csv shows of
# them: destination, service, value, name.
TELEGRAMS = [
    (group(SOURCE, address("1/1/1"), [0x00, 0x81]),
     ["1/1/1", "write", "on", "Hall light"]),
    (group(SOURCE, address("1/1/2"), [0x00, 0x80, 0x0C, 0x1A]),
     ["1/1/2", "write", "21.00 °C", "Hall temperature"]),
    (group(SOURCE, address("1/1/3"), [0x00, 0x80, 0x80]),
     ["1/1/3", "write", "50.2 %", "Hall blind"]),
]
RESPONSE = group(SOURCE, address("1/1/2"), [0x00, 0x40, 0x0C, 0x1A])
RESPONSE_SHOWN = ["1/1/2", "response", "21.00 °C", "Hall temperature"]


class Env:
    def __init__(self, args):
        self.args = args
        self.tool = args.emulator + [args.tool]
        self.map = os.path.join(args.data, "bus.csv")

    def start(self, words, text=True):
        return subprocess.Popen(self.tool + words, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=text)

    def run(self, words, label):
        process = self.start(words)
        out, err = case_support.communicated(
            process, OUTER, f"{label}: {words} had not returned after "
            f"{OUTER} s")
        return process.returncode, out, err


def command(name, url, env, timeout="2"):
    """The words of each command the tables run, on url; read with
    --timeout timeout."""
    return {
        "monitor": ["--map", env.map, "monitor", url],
        "read": ["--map", env.map, "read", url, "1/1/2", "--timeout",
                 timeout],
        "write": ["write", url, "1/1/1", "1.001", "on"],
    }[name]


def check_end(label, result, status, message, shown=()):
    """The run ended with status, printed the records shown (destination,
    service, value and name) and said message on one line."""
    code, out, err = result
    got = [record_shown(line) for line in out.splitlines()]
    expect(got == list(shown), f"{label}: printed {out!r}, expected "
           f"records {list(shown)}")
    want = f"morvane-value: {message}\n" if message else ""
    expect(err == want, f"{label}: said {err!r}, expected {want!r}")
    expect(code == status, f"{label}: exited {code}, expected {status}")


def check_fake(label, knxd):
    expect(not knxd.failures, f"{label}: the fake knxd failed: "
           f"{knxd.failures}")


# --- scripts of the fake knxd ------------------------------------------------

def silent(peer):
    """Takes the open request and never answers."""
    peer.take_open()
    peer.hold()


def opened(peer, reading):
    """Takes the open request, answers it and, for read, takes the group
    read."""
    peer.take_open()
    peer.send(OPENED)
    peer.note("answered")
    if reading:
        peer.take_group()


# --- no answer ---------------------------------------------------------------

# command, transport, whether the fake takes the connection, message.
NO_ANSWER = [
    ("read", "unix", True,
     "knxd at {url} did not answer the open request within 2000 ms"),
    ("read", "tcp", True,
     "knxd at {url} did not answer the open request within 2000 ms"),
    ("monitor", "unix", True,
     "knxd at {url} did not answer the open request within 5000 ms"),
    ("write", "tcp", True,
     "knxd at {url} did not answer the open request within 5000 ms"),
    ("read", "unix", False, "knxd at {url} took no connection within 2000 ms"),
    ("read", "tcp", False, "knxd at {url} took no connection within 2000 ms"),
    ("monitor", "unix", False,
     "knxd at {url} took no connection within 5000 ms"),
]


@case
def no_answer(env):
    """A knxd that takes the connection but never answers the open request,
    or never takes the connection: each command returns by its deadline."""
    for name, transport, accept, message in NO_ANSWER:
        label = f"{name} on {transport}, " + (
            "open unanswered" if accept else "connection not taken")
        with FakeKnxd(silent, transport, accept) as knxd:
            result = env.run(command(name, knxd.url, env), label)
        check_end(label, result, 1, message.format(url=knxd.url))
        check_fake(label, knxd)


# --- wrong ends --------------------------------------------------------------

# What the fake knxd sends in place of the answer to the open request
# (then it holds the connection, or closes it at a None), and what the
# commands say of it.
BEFORE_OPEN = [
    ([None], "closed the connection before it opened a group socket"),
    ([OPENED[:3], None], "closed the connection in the middle of a packet "
                         "before it opened a group socket"),
    ([packet(0x0000)], "did not open a group socket: it answered the open "
                       "request with message type 0x0000"),
    ([packet(0x0001)], "did not open a group socket: it answered the open "
                       "request with message type 0x0001"),
    ([TELEGRAMS[0][0]], "did not open a group socket: it answered the open "
                        "request with message type 0x0027"),
    ([b"\xff\xff" + bytes(10)], "announced a packet of 65535 bytes before it "
                                "opened a group socket; a group telegram "
                                "takes at most 261"),
    ([b"\x00\x01\x00"], "sent a packet of 1 byte before it opened a group "
                        "socket; a message type takes 2"),
]

# What the fake knxd sends after a good telegram, once the group socket is
# open (then it holds the connection, or closes it after a None), and what
# ended the connection.
AFTER_OPEN = [
    ([None], "closed the connection"),
    ([TELEGRAMS[1][0][:7], None],
     "closed the connection in the middle of a packet"),
    ([packet(0x0099)], "sent a message of unexpected type 0x0099"),
    ([packet(0x0026)], "sent a message of unexpected type 0x0026"),
    ([packet(0x0003, b"\x00")], "sent a message of unexpected type 0x0003"),
    ([b"\xfe\x0a"], "announced a packet of 65034 bytes; a group telegram "
                    "takes at most 261"),
    ([b"\x00\x00"], "sent a packet of 0 bytes; a message type takes 2"),
    ([packet(GROUP_PACKET, b"\x11\x01")],
     "sent a group telegram of 4 bytes; its type and addresses take 6"),
]


def before_open(then):
    """Sends each of then in place of the answer to the open request;
    closes the connection at a None, holds it after the last."""
    def script(peer):
        peer.take_open()
        for data in then:
            if data is None:
                return
            peer.send(data)
        peer.hold()
    return script


def after_open(then, reading):
    """Opens, sends a good telegram, then each of then; closes the
    connection at a None, holds it after the last."""
    def script(peer):
        opened(peer, reading)
        peer.send(TELEGRAMS[0][0])
        for data in then:
            if data is None:
                return
            peer.send(data)
        peer.hold()
    return script


@case
def wrong_ends(env):
    """Each way a knxd can end the connection wrongly has its own message,
    says so at once (never waiting for bytes an absurd length announces),
    and monitor prints every telegram that came before it."""
    rows = [(lambda reading, then=then: before_open(then), message, False)
            for then, message in BEFORE_OPEN]
    rows += [(lambda reading, then=then: after_open(then, reading), message,
              True) for then, message in AFTER_OPEN]
    for make_script, message, open_before in rows:
        for name in ("monitor", "read"):
            label = f"{name}: {message}"
            with FakeKnxd(make_script(name == "read")) as knxd:
                result = env.run(command(name, knxd.url, env), label)
            said = f"knxd at {knxd.url} {message}"
            shown = []
            if open_before and name == "monitor":
                shown = [TELEGRAMS[0][1]]
            if open_before and name == "read":
                said = "no response to the read of 1/1/2: " + said
            check_end(label, result, 1, said, shown)
            check_fake(label, knxd)


# --- packets in pieces --------------------------------------------------------

@case
def pieces(env):
    """Packets that arrive in pieces, one byte a millisecond or half a
    length field and a pause, over a Unix socket or TCP, are whole
    telegrams like any others."""
    for transport in ("unix", "tcp"):
        for how in ("bytes", "half-header"):
            def script(peer, reading=False):
                peer.take_open()
                peer.send(OPENED, how)
                if reading:
                    peer.take_group()
                    peer.send(TELEGRAMS[0][0], how)
                    peer.send(RESPONSE, how)
                    peer.hold()
                    return
                for data, _ in TELEGRAMS:
                    peer.send(data, how)

            label = f"monitor, {how} over {transport}"
            with FakeKnxd(script, transport) as knxd:
                result = env.run(command("monitor", knxd.url, env), label)
            check_end(label, result, 1,
                      f"knxd at {knxd.url} closed the connection",
                      [shown for _, shown in TELEGRAMS])
            check_fake(label, knxd)

            # Pauses of 0.3 s add up: a timeout they cannot reach.
            label = f"read, {how} over {transport}"
            with FakeKnxd(lambda peer: script(peer, True), transport) as knxd:
                result = env.run(command("read", knxd.url, env, "20"), label)
            check_end(label, result, 0, "", [RESPONSE_SHOWN])
            check_fake(label, knxd)


# --- long APDUs ---------------------------------------------------------------

@case
def long_apdu(env):
    """An APDU of the longest length a group telegram has is shown whole;
    one byte more, or 65,000 bytes, is refused as too long, not cut."""
    for length, message in [
            (255, None),
            (256, "announced a packet of 262 bytes; a group telegram takes "
                  "at most 261"),
            (65000, "announced a packet of 65006 bytes; a group telegram "
                    "takes at most 261")]:
        apdu = bytes([0x00, 0x80]) + bytes(i % 256 for i in range(length - 2))
        sent = group(SOURCE, address("1/1/4"), apdu)

        def script(peer):
            peer.take_open()
            peer.send(OPENED)
            peer.send(sent)
            peer.send(TELEGRAMS[0][0])
            if message:
                peer.hold()

        label = f"monitor, an APDU of {length} bytes"
        with FakeKnxd(script) as knxd:
            result = env.run(["monitor", knxd.url], label)
        if message:
            check_end(label, result, 1, f"knxd at {knxd.url} {message}")
        else:
            data = " ".join("%02X" % byte for byte in apdu[2:])
            check_end(label, result, 1,
                      f"knxd at {knxd.url} closed the connection",
                      [["1/1/4", "write", data, "-"],
                       ["1/1/1", "write", "01", "-"]])
        check_fake(label, knxd)


# --- floods --------------------------------------------------------------------

FLOOD_LIMIT = 60  # seconds a fake knxd floods at most
FLOOD_TO = address("6/1/1")


def flooding(respond_after=None):
    """Answers the open request, then sends group writes of 0, 1, ... to
    6/1/1 until the client goes or FLOOD_LIMIT passes; with respond_after,
    the response to 1/1/2 after that many."""
    def script(peer):
        peer.take_open()
        peer.send(OPENED)
        peer.note("answered")
        end = time.monotonic() + FLOOD_LIMIT
        value = 0
        respond_at = respond_after
        while time.monotonic() < end and not peer.knxd.stopping.is_set():
            batch = b"".join(
                group(SOURCE, FLOOD_TO, [0x00, 0x80, (value + i) >> 8 & 255,
                                         (value + i) & 255])
                for i in range(500))
            peer.send(batch)
            value += 500
            if respond_at is not None and value >= respond_at:
                peer.send(RESPONSE)
                respond_at = None
            if value == 5000:
                peer.note("flooding")
    return script


@case
def flood(env):
    """read --timeout 2 returns with its timeout message while telegrams
    to other addresses keep coming, and with the response when it comes
    among them; monitor ends on SIGTERM in a flood."""
    label = "read in a flood"
    with FakeKnxd(flooding()) as knxd:
        result = env.run(command("read", knxd.url, env), label)
    check_end(label, result, 1,
              "no response to the read of 1/1/2 within 2000 ms")
    check_fake(label, knxd)

    label = "read with the response in a flood"
    with FakeKnxd(flooding(respond_after=1000)) as knxd:
        result = env.run(command("read", knxd.url, env), label)
    check_end(label, result, 0, "", [RESPONSE_SHOWN])
    check_fake(label, knxd)

    label = "monitor in a flood, SIGTERM"
    with FakeKnxd(flooding()) as knxd:
        process = env.start(command("monitor", knxd.url, env), text=False)
        out = Lines(process.stdout)
        expect(knxd.wait_for("flooding"), f"{label}: no flood began")
        process.send_signal(signal.SIGTERM)
        status = case_support.ended(process, OUTER, f"{label}: monitor had "
                                    f"not ended {OUTER} s after SIGTERM")
        err = process.stderr.read().decode()
    values = [fields(line)[5] for line in out.rest()]
    expect(status == 0 and err == "",
           f"{label}: exited {status}, said {err!r}")
    expect(values == [str(i) for i in range(len(values))],
           f"{label}: printed {len(values)} values, not 0, 1, ... in order")


# --- bursts that arrive in one read -----------------------------------------

def counting(first, count):
    """Group writes of first, first + 1, ... to FLOOD_TO as one block, the
    way they lie in the socket when knxd delivered them faster than they
    were read."""
    return b"".join(
        group(SOURCE, FLOOD_TO, [0x00, 0x80, value >> 8 & 255, value & 255])
        for value in range(first, first + count))


# transport, telegrams sent in one block with the answer to the open
# request, the bytes of the next telegram (of 12) that end the block, the
# telegrams sent with its rest once the block's last one is shown. 12,000
# telegrams are more than one read takes, so that a packet lies across the
# end of what one read brought too.
BURSTS = [
    ("unix", 3, 1, 3),
    ("unix", 1000, 2, 10),
    ("tcp", 1000, 7, 10),
    ("unix", 12000, 11, 1000),
    ("tcp", 12000, 4, 1),
]


@case
def burst_in_one_read(env):
    """Many telegrams in one block (the answer to the open request among
    them) and the first bytes of one more are each printed, in order, before
    the rest of that one comes: none waits for the half packet behind it.
    Then the rest and the telegrams after it, until knxd closes."""
    for transport, first, split, then in BURSTS:
        label = (f"monitor, {first} telegrams and {split} bytes in one "
                 f"block over {transport}, then {then} more")
        release = threading.Event()

        def script(peer, first=first, split=split, then=then):
            peer.take_open()
            cut = counting(first, 1)
            peer.send(OPENED + counting(0, first) + cut[:split])
            release.wait(OUTER)
            peer.send(cut[split:] + counting(first + 1, then))

        with FakeKnxd(script, transport) as knxd:
            process = env.start(command("monitor", knxd.url, env), text=False)
            out = Lines(process.stdout)
            shown = out.wait_for(
                lambda line: fields(line)[5:6] == [str(first - 1)], OUTER)
            release.set()
            status = case_support.ended(process, OUTER, f"{label}: monitor "
                                        f"had not ended after {OUTER} s")
            err = process.stderr.read().decode()
        expect(shown, f"{label}: the block's last telegram was not printed "
               f"while the next was still in pieces")
        values = [fields(line)[5] for line in out.rest()]
        total = first + 1 + then
        expect(values == [str(i) for i in range(total)],
               f"{label}: printed {len(values)} values, not 0 to {total - 1} "
               f"in order")
        said = f"morvane-value: knxd at {knxd.url} closed the connection\n"
        expect(status == 1 and err == said,
               f"{label}: exited {status}, said {err!r}, expected {said!r}")
        check_fake(label, knxd)


# What the fake knxd sends before the stop signal, in one block after the
# answer to the open request, and the value whose line shows the tool is
# amid it: a block and half a packet, the stop once the block's last one
# is shown (all of it is then printed); a block of 400,000 telegrams
# (4.8 MB, far more than a socket holds), the stop once the first is shown.
STOP_IN_BURST = [
    ("after a block, half a packet held", 5000, True),
    ("amid a block of 400,000", 400000, False),
]


def bytes_read(pid):
    """What the process has read so far, files and sockets (/proc/PID/io)."""
    with open(f"/proc/{pid}/io") as io:
        for line in io:
            if line.startswith("rchar:"):
                return int(line.split()[1])
    raise Failure(f"no rchar in /proc/{pid}/io")


def stop_with_output_held(env, number):
    """The signal comes while monitor cannot write: the pipe it writes to
    is full and not read, so it holds telegrams it has read and not yet
    printed. Once the pipe is read again, every telegram it had read by the
    signal is printed, in order, and it ends with status 0."""
    label = f"monitor, {number.name} while its output pipe is full"
    release = threading.Event()

    def script(peer):
        peer.take_open()
        peer.send(OPENED + counting(0, 1))
        release.wait(OUTER)
        peer.send(counting(1, 100000))
        peer.hold()

    with FakeKnxd(script) as knxd:
        process = env.start(command("monitor", knxd.url, env), text=False)
        try:
            first = process.stdout.readline()
            expect(fields(first.decode())[5:6] == ["0"],
                   f"{label}: printed {first!r} first")
            # From here on monitor reads nothing but knxd's 12-byte packets.
            before = bytes_read(process.pid)
            release.set()
            pipe = process.stdout.fileno()
            size = fcntl.fcntl(pipe, 1032)  # F_GETPIPE_SZ
            end = time.monotonic() + OUTER
            held = bytearray(4)
            while time.monotonic() < end:
                fcntl.ioctl(pipe, termios.FIONREAD, held)
                # Full: less than a page free, where the next write waits.
                if int.from_bytes(held, sys.byteorder) > size - 4096:
                    break
                time.sleep(0.01)
            else:
                raise Failure(f"{label}: the pipe never filled")
            process.send_signal(number)
            telegrams = (bytes_read(process.pid) - before) // 12
            out = process.stdout.read()
            status = process.wait(timeout=OUTER)
        except subprocess.TimeoutExpired:
            raise Failure(f"{label}: monitor had not ended {OUTER} s after "
                          f"the signal")
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
        err = process.stderr.read().decode()
    lines = (first + out).decode().splitlines()
    expect(status == 0 and err == "", f"{label}: exited {status}, said "
           f"{err!r}")
    values = [fields(line)[5] for line in lines]
    expect(values == [str(i) for i in range(len(values))],
           f"{label}: printed {len(values)} values, not 0, 1, ... in order")
    expect(telegrams > 0 and len(values) >= 1 + telegrams,
           f"{label}: printed {len(values) - 1} of the {telegrams} telegrams "
           f"it had read by the signal")
    check_fake(label, knxd)


@case
def stop_in_burst(env):
    """SIGINT or SIGTERM while a burst comes ends monitor with status 0 and
    every telegram read before it printed whole, in order."""
    for what, count, half in STOP_IN_BURST:
        for number in (signal.SIGINT, signal.SIGTERM):
            label = f"monitor, {number.name} {what}"

            def script(peer, count=count, half=half):
                peer.take_open()
                peer.send(OPENED + counting(0, count) +
                          (counting(count, 1)[:5] if half else b""))
                peer.hold()

            with FakeKnxd(script) as knxd:
                process = env.start(command("monitor", knxd.url, env),
                                    text=False)
                out = Lines(process.stdout)
                awaited = str(count - 1) if half else "0"
                shown = out.wait_for(
                    lambda line: fields(line)[5:6] == [awaited], OUTER)
                if not shown:
                    process.kill()
                    raise Failure(f"{label}: value {awaited} was never shown")
                process.send_signal(number)
                status = case_support.ended(
                    process, OUTER, f"{label}: monitor had not ended {OUTER} "
                    "s after the signal")
                err = process.stderr.read().decode()
            lines = out.rest()
            expect(status == 0 and err == "",
                   f"{label}: exited {status}, said {err!r}")
            expect(all(len(fields(line)) == 7 for line in lines),
                   f"{label}: a line was not a whole record")
            values = [fields(line)[5] for line in lines]
            expect(values == [str(i) for i in range(len(values))],
                   f"{label}: printed {len(values)} values, not 0, 1, ... in "
                   f"order")
            if half:
                expect(len(values) == count,
                       f"{label}: printed {len(values)} of the {count} "
                       f"telegrams read")
            check_fake(label, knxd)
    for number in (signal.SIGINT, signal.SIGTERM):
        stop_with_output_held(env, number)


# --- SIGINT and SIGTERM in every wait ------------------------------------------

def blocks_stop_signals(pid):
    """True once the process has SIGINT and SIGTERM blocked: from then on
    they reach the tool's stop descriptor."""
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("SigBlk:"):
                    mask = int(line.split()[1], 16)
                    return mask & (1 << 1) and mask & (1 << 14)
    except OSError:
        pass
    return False


def waiting(reading):
    """Opens (taking read's group read) and sends nothing more."""
    def script(peer):
        opened(peer, reading)
        peer.note("waiting")
        peer.hold()
    return script


# phase: how the fake knxd keeps the tool waiting (a script of a command
# that reads or not, or None for a knxd that takes no connection), and the
# event that shows the tool waits there (None: it blocks the signals).
PHASES = {
    "connect": (lambda reading: None, None),
    "open": (lambda reading: silent, "open"),
    "receive": (waiting, "waiting"),
}

STOPPED = {
    "monitor": (0, ""),
    "read": (1, "stopped before a response to the read of 1/1/2 came"),
    "write": (1, "stopped before knxd took the telegram"),
}


@case
def stop_signals(env):
    """SIGINT and SIGTERM end each command wherever it waits on knxd:
    for the connection to be taken, for the answer to the open request, for
    telegrams. monitor ends with status 0, read and write say they were
    stopped."""
    for phase, (make_script, event) in PHASES.items():
        for name, (status, message) in STOPPED.items():
            if phase == "receive" and name == "write":
                continue  # write receives nothing
            if phase == "connect" and env.args.emulator:
                continue  # no signal mask of the emulated process to read
            for number in (signal.SIGINT, signal.SIGTERM):
                label = f"{name} waiting for {phase}, {number.name}"
                script = make_script(name == "read")
                with FakeKnxd(script, "unix", phase != "connect") as knxd:
                    words = command(name, knxd.url, env, "60")
                    process = env.start(words)
                    if event == "open" and name == "write":
                        ready = knxd.wait_for("open send-only")
                    elif event:
                        ready = knxd.wait_for(event)
                    else:
                        end = time.monotonic() + 20
                        while (not blocks_stop_signals(process.pid) and
                               time.monotonic() < end):
                            time.sleep(0.01)
                        ready = blocks_stop_signals(process.pid)
                    if not ready:
                        process.kill()
                        raise Failure(f"{label}: the tool never waited there")
                    process.send_signal(number)
                    out, err = case_support.communicated(
                        process, OUTER, f"{label}: still running {OUTER} s "
                        "after the signal")
                check_end(label, (process.returncode, out, err), status,
                          message)
                check_fake(label, knxd)


# --- write URL - when knxd stops taking telegrams ------------------------------

def taking(count, then):
    """Opens, takes count group telegrams, then closes ("close") or keeps
    the connection, reading nothing more, until the fake stops ("hold")."""
    def script(peer):
        opened(peer, False)
        for _ in range(count):
            peer.take_group()
        peer.note("taken")
        if then == "hold":
            peer.knxd.stopping.wait(OUTER)
    return script


# what the fake does after 10 telegrams, the message after "line N: "
# ({url}: the fake's URL).
STOPS_TAKING = [
    ("close", r"knxd at {url} did not take the telegrams?: "
              r"(Broken pipe|Connection reset by peer)"),
    ("hold", r"knxd at {url} did not take the telegrams? within 5000 ms"),
]


@case
def write_lines_not_taken(env):
    """write URL - of more lines than knxd's socket holds: knxd closing the
    connection, or no longer reading, after ten telegrams ends it with one
    message naming a line and the URL, exit 1, and no hang; so does SIGINT
    while it waits for knxd to read on."""
    lines = "".join(f"6/1/1 7.001 {i % 65536}\n" for i in range(200000))
    for then, message in STOPS_TAKING:
        with FakeKnxd(taking(10, then), "unix") as knxd:
            process = subprocess.Popen(env.tool + ["write", knxd.url, "-"],
                                       stdin=subprocess.PIPE,
                                       stdout=subprocess.PIPE,
                                       stderr=subprocess.PIPE, text=True)
            out, err = case_support.communicated(
                process, OUTER, f"write - to a knxd that does {then}: still "
                f"running after {OUTER} s", input=lines)
            expect(knxd.wait_for("taken"), f"{then}: the fake took no ten "
                   "telegrams")
        pattern = (r"^morvane-value: line (\d+): " +
                   message.format(url=re.escape(knxd.url)) + "\n$")
        found = re.match(pattern, err)
        expect(process.returncode == 1 and not out and found and
               10 < int(found.group(1)) <= 200000,
               f"write - to a knxd that does {then}: exit "
               f"{process.returncode}, {err!r}")
        check_fake(f"write - ({then})", knxd)
    # SIGINT while it waits for knxd to take more: a message naming the
    # line, exit 1.
    with FakeKnxd(taking(10, "hold"), "unix") as knxd:
        process = subprocess.Popen(env.tool + ["write", knxd.url, "-"],
                                   stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, text=True)
        writer = threading.Thread(target=_feed, args=(process.stdin, lines),
                                  daemon=True)
        writer.start()
        expect(knxd.wait_for("taken"), "the fake took no ten telegrams")
        time.sleep(0.5)
        process.send_signal(signal.SIGINT)
        case_support.ended(process, OUTER, "write - still running after SIGINT")
        out, err = process.stdout.read(), process.stderr.read()
    expect(process.returncode == 1 and not out and
           re.match(r"^morvane-value: line \d+: stopped before knxd took the "
                    r"telegram\n$", err),
           f"write - on SIGINT: exit {process.returncode}, {err!r}")


def _feed(stream, text):
    try:
        stream.write(text)
        stream.close()
    except (BrokenPipeError, ValueError):
        pass


def main():
    parser = case_support.parser(CASES)
    parser.add_argument("--data", required=True)
    args = parser.parse_args()
    return case_support.run(args.case, CASES[args.case], Env(args))


if __name__ == "__main__":
    sys.exit(main())
