#!/usr/bin/env python3
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# The tests of monitor, write and read against a real knxd: the shared one
# of the CTest fixture (knxd_fixture.py), or one of the case's own where the
# case stops the daemon. Each case sends and listens with knxd's own
# knxtool where it can, and with knxd_peer where knxtool cannot.
#
#   bus_cases.py CASE --tool PROGRAM [--emulator WORD]... --knxd PROGRAM
#                --knxtool PROGRAM --peer PROGRAM --state FILE --data DIR
#
# Exits 77 (skipped) when knxd is not installed.

import csv
import io
import json
import os
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(1, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                ".."))
import case_support  # noqa: E402
from bus_values import MONITOR_CASES  # noqa: E402
import knxd_daemon  # noqa: E402
from case_support import Failure, Lines, Skip, expect, fields  # noqa: E402

CASES = case_support.Cases()
case = CASES.add


class Env:
    def __init__(self, args):
        self.args = args
        self.tool = args.emulator + [args.tool]
        self.url = None
        self.tcp_url = None

    def run_tool(self, *words, timeout=20, input=None):
        result = subprocess.run(self.tool + list(words), capture_output=True,
                                text=True, timeout=timeout, input=input)
        skip_if_left_out(result.returncode, result.stderr)
        return result

    def knxtool(self, *words):
        subprocess.run([self.args.knxtool] + list(words), check=True,
                       stdout=subprocess.DEVNULL, timeout=20)

    def peer(self, *words):
        # An ARM knxd_peer runs under the emulator, as the tool does.
        return subprocess.Popen(self.args.emulator + [self.args.peer] + list(words),
                                stdout=subprocess.PIPE, text=True)

    def data(self, name):
        return os.path.join(self.args.data, name)


def skip_if_left_out(status, err):
    """A case needs what this build left out (ETS projects, say)."""
    if status == 1 and "this build has no " in err:
        raise Skip(err.strip())


PROBE = "31/7/255"
# The probe's address as monitor writes it in each style of a project.
PROBE_SHOWN = ("\t31/7/255\t", "\t31/2047\t", "\t65535\t",
               '"31/7/255"', '"31/2047"', '"65535"', ",31/7/255,")


def is_probe(line):
    return any(shown in line for shown in PROBE_SHOWN)


def start_monitor(env, *options, url=None):
    """Starts monitor (on url, knxd's Unix socket by default) and waits until
    it prints telegrams: probes on 31/7/255 until one comes through."""
    return case_support.start_monitor(
        env.tool + list(options) + ["monitor", url or env.url],
        lambda: env.knxtool("groupswrite", env.url, PROBE, "0"), is_probe,
        skip_if_left_out)


def stop_monitor(process, out):
    process.send_signal(2)  # SIGINT
    status = process.wait(timeout=10)
    err = process.stderr.read().decode()
    return status, [line for line in out.rest() if not is_probe(line)], err


def shown(line):
    """Destination, service, value and name of a record line."""
    f = fields(line)
    return f[2:4] + f[5:]


# --- monitor ---------------------------------------------------------------

@case
def monitor_values(env):
    for json_mode in (False, True):
        options = ["--json"] if json_mode else []
        process, out = start_monitor(env, *options, "--map",
                                     env.data("bus.csv"))
        for words, *_ in MONITOR_CASES:
            env.knxtool(words[0], env.url, *words[1:])
        last = MONITOR_CASES[-1][0][1]
        expect(out.wait_for(lambda line: last in line, 5),
               f"monitor printed no telegram to {last}")
        status, lines, err = stop_monitor(process, out)
        expect(status == 0, f"monitor ended with {status} on SIGINT: {err}")
        expect(len(lines) == len(MONITOR_CASES),
               f"monitor printed {lines}, one line per telegram expected")
        for line, (words, dpt, value, name) in zip(lines, MONITOR_CASES):
            address = words[1]
            if json_mode:
                record = json.loads(line)
                got = [record[k] for k in ("destination", "service", "dpt",
                                           "text", "name")]
                want = [address, "write", dpt, value, name]
            else:
                got = fields(line)[2:]
                want = [address, "write", dpt, value, name]
            expect(got == want, f"monitor printed {line!r}: {got}, "
                   f"expected {want}")


@case
def monitor_project(env):
    """Names, types and the address style of an ETS project export."""
    project = os.path.join(env.args.fixtures,
                           "knx-core-project-2-level-v20.knxproj")
    if not os.path.exists(project):
        raise Skip(f"{project} not found")
    process, out = start_monitor(env, "--project", project)
    env.knxtool("groupswrite", env.url, "0/0/11", "1")
    result = env.run_tool("--project", project, "write", env.url, "0/11", "0")
    expect(result.returncode == 0, f"write with --project exited "
           f"{result.returncode}: {result.stderr}")
    expect(out.wait_for(lambda line: "\t0/11\t" in line and "\t0\t" in line,
                        5), "monitor printed no second telegram to 0/11")
    # A value that does not fit 0/11's 1-bit type is a record too, its
    # address in the project's style, and counted at the end.
    env.knxtool("groupwrite", env.url, "0/0/11", "12", "34")
    expect(out.wait_for(lambda line: "\t0/11\t" in line and "12 34" in line,
                        5), "monitor printed no third telegram to 0/11")
    status, lines, err = stop_monitor(process, out)
    expect(status == 0, f"monitor exited {status}: {err}")
    expect(err == "morvane-value: 1 telegram did not fit the type of its "
           "address\n", f"monitor said {err!r} at the end")
    name = "Sub Group - DPT 1 (0x01)"
    want = [["0/11", "write", "1", value, name] for value in ("1", "0")] + [
        ["0/11", "write", "1", "12 34 (does not fit 1: value of 2 bytes "
         "after the APCI; 1 takes 1 bit in the APCI)", name]]
    got = [fields(line)[2:] for line in lines]
    expect(got == want, f"monitor --project printed {got}, expected {want}")


# --- write -----------------------------------------------------------------

MAP = ["--map", "MAP"]  # MAP stands for bus.csv

WRITE_CASES = [
    # options, address, DPT and value words, APDU knxd must carry
    ([], "2/1/1", ["1.001", "on"], "00 81"),
    ([], "2/1/6", ["3.007", "increase", "3"], "00 8B"),
    ([], "2/1/2", ["5.001", "50"], "00 80 80"),
    ([], "2/1/3", ["9.001", "21"], "00 80 0C 1A"),
    ([], "2/1/4", ["9.001", "-0.5"], "00 80 87 CE"),
    ([], "2/1/5", ["16.000", "KNX", "is", "fine"],
     "00 80 4B 4E 58 20 69 73 20 66 69 6E 65 00 00 00"),
    # bus.csv gives the type: a DPT operand is optional and, when it is not
    # the file's type, the first word of the value.
    (MAP, "1/1/2", ["21"], "00 80 0C 1A"),
    (MAP, "1/1/2", ["9.001", "21"], "00 80 0C 1A"),
    (MAP, "1/1/1", ["off"], "00 80"),
    (MAP, "1/1/3", ["100"], "00 80 FF"),
    # The file's main type alone names it too, where a value of it follows;
    # else it is the value, or its first word.
    (MAP, "1/1/2", ["9", "21"], "00 80 0C 1A"),
    (MAP, "1/1/3", ["5", "100"], "00 80 FF"),
    (MAP, "1/1/3", ["5"], "00 80 0D"),
    (MAP, "1/1/2", ["9", "°C"], "00 80 03 84"),
]


def listen(env, command="vbusmonitor1"):
    """knxtool command (vbusmonitor1, groupsocketlisten) on knxd's socket,
    and the lines it writes."""
    listener = subprocess.Popen([env.args.knxtool, command, env.url],
                                stdout=subprocess.PIPE)
    return listener, Lines(listener.stdout)


def probed(env, out):
    """True once a probe written by knxtool shows in vbusmonitor1's lines
    out, within 10 s."""
    for _ in range(50):
        env.knxtool("groupswrite", env.url, PROBE, "0")
        if out.wait_for(lambda line: f"to {PROBE} " in line, 0.2):
            return True
    return False


@case
def write_bytes(env):
    # vbusmonitor1 shows each frame raw: ... DEST LEN TPCI APCI DATA... FCS.
    listener, out = listen(env)
    time.sleep(0.3)  # knxtool prints nothing once connected
    try:
        for options, address, words, apdu in WRITE_CASES:
            options = [env.data("bus.csv") if o == "MAP" else o
                       for o in options]
            result = env.run_tool(*options, "write", env.url, address, *words)
            expect(result.returncode == 0 and not result.stdout,
                   f"write {address} {words} exited {result.returncode}: "
                   f"{result.stderr}")
            frame = out.wait_for(lambda line: f"to {address} " in line, 5)
            expect(frame, f"vbusmonitor1 saw no frame to {address}")
            raw = frame.split(":", 2)[1].split(":")[0].split()
            carried = " ".join(raw[6:-1])
            expect(carried == apdu, f"write {address} {words}: "
                   f"the frame carries {carried}, expected {apdu}")
    finally:
        listener.kill()
        listener.wait()


def frame_parts(line):
    """Source, destination and APDU (hex) of a vbusmonitor1 line."""
    raw = line.split(":", 2)[1].split(":")[0].split()
    return " ".join(raw[1:3]), line.split(" to ", 1)[1].split()[0], \
        " ".join(raw[6:-1])


# write URL - with bus.csv: the rows of WRITE_CASES as lines, then a
# counter, its type given (6/1/7, 7.001) or the map's (6/1/1, 7), among
# comments, empty lines, CR LF ends and lines that are no write; each bad
# line's number and message.
LINES_COUNT = 1000
LINES_BAD = {
    "6/1/7 7.001 70000": "70000",
    "32/0/0 1.001 on": "not a group address: '32/0/0'",
    "1/7/7": "no datapoint type for '1/7/7'",  # not in the map
    "6/1/7 9.999 1": "unknown datapoint type '9.999'",
    "6/1/1": "write needs a value",
}


def batch_lines():
    """The input, the APDUs knxd must carry in order, the messages."""
    lines, sent, said = [], [], []
    for options, address, words, apdu in WRITE_CASES:
        lines.append(" ".join([address] + words))
        sent.append((address, apdu))
    bad = iter(LINES_BAD.items())
    for i in range(LINES_COUNT):
        if i % 100 == 50:
            lines.append("# a comment" if i % 200 == 50 else "")
        if i % 200 == 150:
            text, message = next(bad)
            lines.append(text)
            said.append((len(lines), text, message))
        ending = "\r" if i % 7 == 0 else ""
        # (Not 7 to 6/1/1: a word that names the map's type is the type.)
        value = i + 1000 if i % 2 else i
        address, words = ("6/1/1", f"{value}") if i % 2 else (
            "6/1/7", f"7.001 {value}")
        lines.append(f"  {address}\t{words}{ending}" if i % 9 == 0 else
                     f"{address} {words}{ending}")
        sent.append((address, f"00 80 {value >> 8:02X} {value & 0xFF:02X}"))
    return "\n".join(lines) + "\n", sent, said


@case
def write_lines(env):
    """write URL - sends every good line on one connection, byte for byte
    and in order; each bad line is reported with its number and skipped."""
    listener, out = listen(env)
    try:
        if not probed(env, out):
            raise Failure("vbusmonitor1 saw no probe within 10 s")
        text, sent, said = batch_lines()
        result = subprocess.run(env.tool + ["--map", env.data("bus.csv"),
                                            "write", env.url, "-"],
                                input=text.encode(), capture_output=True,
                                timeout=60)
        err = result.stderr.decode()
        skip_if_left_out(result.returncode, err)
        expect(result.returncode == 1 and not result.stdout,
               f"write - exited {result.returncode}: {err}")
        messages = err.splitlines()
        expect(len(messages) == len(said),
               f"write - said {messages}, one line per bad line expected")
        for message, (number, line, words) in zip(messages, said):
            expect(message.startswith(f"morvane-value: line {number}: ") and
                   words in message, f"line {number} ({line!r}): write - "
                   f"said {message!r}")
        frames = []

        def all_seen(line):
            if f"to {PROBE} " not in line and "L_Busmon:" in line:
                frames.append(frame_parts(line))
            return len(frames) == len(sent)
        out.wait_for(all_seen, 30)
    finally:
        listener.kill()
        listener.wait()
    got = [frame[1:] for frame in frames]
    first = next((i for i, (g, w) in enumerate(zip(got, sent)) if g != w),
                 None)
    expect(got == sent, f"vbusmonitor1 saw {len(got)} telegrams of "
           f"{len(sent)}, first difference at {first}: "
           f"{got[first] if first is not None else None}")
    sources = {frame[0] for frame in frames}
    expect(len(sources) == 1, f"the telegrams came from {len(sources)} "
           "client addresses, one connection expected")
    write_lines_project(env)


def write_lines_project(env):
    """write URL - --project: the types of an ETS project, its addresses
    written in its two-level style."""
    project = os.path.join(env.args.fixtures,
                           "knx-core-project-2-level-v20.knxproj")
    if not os.path.exists(project):
        return
    listener, out = listen(env)
    try:
        probed(env, out)
        result = env.run_tool("--project", project, "write", env.url, "-",
                              input="0/11 0\n0/11 1 1\n0/11 2\n")
        expect(result.returncode == 1 and result.stderr.startswith(
               "morvane-value: line 3: ") and "\n" == result.stderr[-1] and
               result.stderr.count("\n") == 1,
               f"write - --project exited {result.returncode}: "
               f"{result.stderr!r}")
        frames = [out.wait_for(lambda line: " to 0/0/11 " in line, 5)
                  for _ in range(2)]
    finally:
        listener.kill()
        listener.wait()
    expect(all(frames) and [frame_parts(f)[2] for f in frames] ==
           ["00 80", "00 81"], f"write - --project sent {frames}")


# --- read ------------------------------------------------------------------

@case
def read_answered(env):
    # knxtool groupsresponse answers a 1-bit read once the read is seen.
    listener, out = listen(env, "groupsocketlisten")
    time.sleep(0.3)
    read = subprocess.Popen(env.tool + ["read", env.url, "4/1/1", "1.001"],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            text=True)
    try:
        expect(out.wait_for(lambda l: l.startswith("Read") and "4/1/1" in l,
                            5), "knxtool saw no read of 4/1/1")
        env.knxtool("groupsresponse", env.url, "4/1/1", "1")
        stdout, stderr = read.communicate(timeout=10)
    finally:
        listener.kill()
        listener.wait()
    expect(read.returncode == 0, f"read exited {read.returncode}: {stderr}")
    expect(fields(stdout)[2:6] == ["4/1/1", "response", "1.001", "on"],
           f"read printed {stdout!r}")
    # The type and name from bus.csv.
    peer = env.peer("respond", env.url, "1/1/2", "0C1A")
    time.sleep(0.2)
    result = env.run_tool("--map", env.data("bus.csv"), "read", env.url,
                          "1/1/2")
    peer.wait(timeout=10)
    expect(fields(result.stdout)[2:] == ["1/1/2", "response", "9.001",
                                         "21.00 °C", "Hall temperature"],
           f"read with --map printed {result.stdout!r}: {result.stderr}")
    # An address without a type: the bytes, as monitor shows them.
    peer = env.peer("respond", env.url, "4/1/3", "0C1A")
    time.sleep(0.2)
    result = env.run_tool("read", env.url, "4/1/3")
    peer.wait(timeout=10)
    expect(result.returncode == 0 and
           fields(result.stdout)[2:] == ["4/1/3", "response", "-", "0C 1A", "-"],
           f"read without a type printed {result.stdout!r}: {result.stderr}")
    # A 2-byte float, answered by knxd_peer; the JSON record.
    peer = env.peer("respond", env.url, "4/1/2", "0C1A")
    time.sleep(0.2)
    result = env.run_tool("--json", "read", env.url, "4/1/2", "9.001")
    peer.wait(timeout=10)
    expect(result.returncode == 0, f"read exited {result.returncode}: "
           f"{result.stderr}")
    record = json.loads(result.stdout)
    expect([record[k] for k in ("destination", "service", "dpt", "value")] ==
           ["4/1/2", "response", "9.001", 21.0],
           f"read --json printed {record}")


@case
def read_unanswered(env):
    start = time.monotonic()
    result = env.run_tool("read", env.url, "4/2/1", "9.001", "--timeout",
                          "0.5")
    took = time.monotonic() - start
    expect(result.returncode == 1 and not result.stdout,
           f"unanswered read exited {result.returncode}: {result.stdout!r}")
    expect("no response" in result.stderr and "4/2/1" in result.stderr,
           f"unanswered read said {result.stderr!r}")
    expect(took >= 0.5, f"read gave up after {took:.2f} s of 0.5 s")


# --- unreachable knxd ----------------------------------------------------------

@case
def unreachable(env):
    folder = knxd_daemon.tempfile.mkdtemp(prefix="morvane-notknxd-")
    try:
        missing = f"local:{folder}/no-such-socket"
        # A Unix socket that listens but is not knxd's: it closes at once.
        path = f"{folder}/other.socket"
        other = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        other.bind(path)
        other.listen(8)
        closer = threading.Thread(target=_close_all, args=(other,),
                                  daemon=True)
        closer.start()
        for url in (missing, f"local:{path}", "ip:127.0.0.1:1",
                    "nonsense"):
            for words in (["monitor", url], ["write", url, "1/1/1", "1.001",
                                             "on"],
                          ["read", url, "1/1/1", "1.001"]):
                result = env.run_tool(*words)
                # What names no bus is a usage error; one that does not
                # answer, a failure.
                status = 2 if url == "nonsense" else 1
                expect(result.returncode == status and not result.stdout,
                       f"{words} exited {result.returncode}, printed "
                       f"{result.stdout!r}")
                lines = result.stderr.splitlines()
                expect(len(lines) == 1 and url in lines[0],
                       f"{words} said {result.stderr!r}, one line naming the"
                       f" URL expected")
    finally:
        knxd_daemon.shutil.rmtree(folder, ignore_errors=True)


def _close_all(listening):
    while True:
        try:
            connection, _ = listening.accept()
        except OSError:
            return
        connection.close()


@case
def knxd_stops(env):
    daemon = knxd_daemon.start(env.args.knxd)
    try:
        env.url = daemon.url
        process, out = start_monitor(env)
        for value in ("0", "1", "0"):
            env.knxtool("groupswrite", env.url, "5/1/1", value)
        seen = 0
        while seen < 3 and out.wait_for(lambda line: "\t5/1/1\t" in line,
                                        5):
            seen += 1
    finally:
        knxd_daemon.stop(daemon)
    status = process.wait(timeout=10)
    err = process.stderr.read().decode()
    lines = [line for line in out.rest() if "\t5/1/1\t" in line]
    expect(status == 1, f"monitor exited {status} when knxd stopped")
    expect(len(lines) == 3, f"monitor printed {lines} before knxd stopped")
    expect(len(err.splitlines()) == 1 and daemon.url in err,
           f"monitor said {err!r}")


# --- knxd's TCP port ------------------------------------------------------

@case
def ip_url(env):
    """monitor, write and read over knxd's TCP port, by address and by host
    name."""
    port = env.tcp_url.rsplit(":", 1)[1]
    for url in (env.tcp_url, f"ip:localhost:{port}"):
        process, out = start_monitor(env, "--map", env.data("bus.csv"),
                                     url=url)
        result = env.run_tool("write", url, "1/1/2", "9.001", "21")
        expect(result.returncode == 0, f"write on {url} exited "
               f"{result.returncode}: {result.stderr}")
        expect(out.wait_for(lambda line: "\t1/1/2\t" in line, 5),
               f"monitor on {url} printed no telegram to 1/1/2")
        status, lines, err = stop_monitor(process, out)
        expect(status == 0 and err == "", f"monitor on {url} exited "
               f"{status}: {err}")
        expect([shown(line) for line in lines] ==
               [["1/1/2", "write", "21.00 °C", "Hall temperature"]],
               f"monitor on {url} printed {lines}")
        peer = env.peer("respond", env.url, "4/1/3", "0C1A")
        time.sleep(0.2)
        result = env.run_tool("read", url, "4/1/3", "9.001")
        peer.wait(timeout=10)
        expect(result.returncode == 0 and
               shown(result.stdout)[:3] == ["4/1/3", "response",
                                            "21.00 °C"],
               f"read on {url} exited {result.returncode}, printed "
               f"{result.stdout!r}: {result.stderr}")


# --- the longest APDU --------------------------------------------------------

@case
def long_apdu(env):
    """The longest APDU knxd passes on, 255 bytes (TPCI, APCI and 253 data
    bytes), reaches monitor whole."""
    data = ["%02X" % (i % 256) for i in range(253)]
    process, out = start_monitor(env)
    env.knxtool("groupwrite", env.url, "4/4/1", *data)
    line = out.wait_for(lambda line: "\t4/4/1\t" in line, 5)
    status, lines, err = stop_monitor(process, out)
    expect(line, "monitor printed no telegram to 4/4/1")
    expect(fields(line)[5] == " ".join(data),
           f"monitor showed {len(fields(line)[5].split())} data bytes of "
           f"253: {line!r}")
    expect(status == 0, f"monitor exited {status}: {err}")


# --- secure telegrams --------------------------------------------------------

# The secured group telegrams of the shared keyring fixtures (SecureTest)
# as raw APDUs, by sender: what monitor --keyring shows of each (source,
# destination, service, DPT, value, name) and, in JSON, its mark.
SECURE_SENDS = [
    ("4.0.9", [
        ("03F110002446CFEF4AC085E7092AB062B44D",
         ["4.0.9", "0/4/0", "response (secure)", "232.600",
          "red=116 green=41 blue=41", "Secure colour"], "decrypted"),
    ]),
    ("5.0.1", [
        ("03F11000254AE1CB67CD98E577B519BE47BB",
         ["5.0.1", "0/4/0", "write (secure)", "232.600",
          "red=255 green=0 blue=5", "Secure colour"], "decrypted"),
        # its sequence number raised by one: the MAC check fails
        ("03F11000254AE1CB68CD98E577B519BE47BB",
         ["5.0.1", "0/4/0", "other (secure, MAC check failed)", "232.600",
          "F1 10 00 25 4A E1 CB 68 CD 98 E5 77 B5 19 BE 47 BB",
          "Secure colour"], "MAC check failed"),
        # the sequence number of the second again: a replay
        ("03F11000254AE1CB67CD184AFE5744",
         ["5.0.1", "0/4/0", "read (secure, replay)", "232.600", "-",
          "Secure colour"], "replay"),
    ]),
]


def start_first_client(env, *words):
    """Starts knxd_peer as the first client of a knxd of
    knxd_daemon.start_unprobed, trying again until it connects."""
    for _ in range(100):
        peer = subprocess.Popen(env.args.emulator + [env.args.peer] +
                                list(words), stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, text=True)
        if peer.stdout.readline() == "connected\n":
            return peer
        peer.wait(timeout=10)
        time.sleep(0.05)
    raise Failure("knxd_peer did not connect within 5 s")


@case
def monitor_secure(env):
    """monitor --keyring of the fixtures' secured telegrams, sent through
    knxd as raw APDUs by knxd_peer: each decrypted with the keyring's key
    and decoded by the type of the map, or marked. Their MAC covers their
    source, so each sender has a knxd of its own whose first client address
    is the sender's, and knxd_peer connects to it first."""
    keyring = os.path.join(os.path.dirname(env.args.fixtures), "keyrings",
                           "SecureTest.knxkeys")
    if not os.path.exists(keyring):
        raise Skip(f"{keyring} not found")
    options = ["--keyring", keyring, "--keyring-password-file",
               env.data("../data/password.txt"),
               "--map", env.data("../data/secure_map.csv")]
    for json_mode in (False, True):
        for sender, sends in SECURE_SENDS:
            daemon = knxd_daemon.start_unprobed(env.args.knxd, sender)
            peer = None
            try:
                env.url = daemon.url
                peer = start_first_client(env, "apdus", env.url, "0/4/0",
                                          ",".join(a for a, *_ in sends))
                process, out = start_monitor(
                    env, *(["--json"] if json_mode else []), *options)
                peer.stdin.write("go\n")
                peer.stdin.flush()
                said = peer.stdout.read()
                expect(peer.wait(timeout=10) == 0 and
                       said == f"sent {len(sends)}\n",
                       f"knxd_peer said {said!r}")
                for _ in sends:
                    out.wait_for(lambda line: "0/4/0" in line, 5)
                status, lines, err = stop_monitor(process, out)
            finally:
                if peer is not None and peer.poll() is None:
                    peer.kill()
                    peer.wait()
                knxd_daemon.stop(daemon)
            expect(status == 0, f"monitor exited {status}: {err}")
            expect(len(lines) == len(sends),
                   f"monitor printed {lines}, one line per telegram expected")
            for line, (apdu, want, mark) in zip(lines, sends):
                if json_mode:
                    record = json.loads(line)
                    value = (record["text"] if record["text"] is not None
                             else record["bytes"] or "-")
                    got = [record["source"], record["destination"],
                           record["service"], record["dpt"], value,
                           record["name"], record["secure"]]
                    service = want[2].split(" ")[0]
                    # The sequence number: bytes 3 to 8 of the APDU.
                    expect(got == want[:2] + [service] + want[3:] + [mark] and
                           record["sequence"] == int(apdu[6:18], 16),
                           f"monitor --json printed {line!r}, not {want}")
                else:
                    got = fields(line)[1:]
                    expect(got == want,
                           f"monitor printed {line!r}, not {want}")


# --- a flood ---------------------------------------------------------------------

FLOOD_SECONDS = 60  # knxd_peer floods at most this long


@case
def flood(env):
    """While knxd_peer floods the bus with writes to 6/1/2, read --timeout 1
    of another address returns with its timeout message, and monitor ends
    on SIGTERM."""
    process, out = start_monitor(env)
    flooder = env.peer("flood", env.url, "6/1/2", str(FLOOD_SECONDS))
    try:
        expect(out.wait_for(lambda line: "\t6/1/2\t" in line, 10),
               "monitor saw no flood on 6/1/2")
        try:
            result = env.run_tool("read", env.url, "4/3/1", "9.001",
                                  "--timeout", "1", timeout=30)
        except subprocess.TimeoutExpired:
            raise Failure("read --timeout 1 had not returned after 30 s "
                          "of the flood")
        expect(result.returncode == 1 and result.stderr ==
               "morvane-value: no response to the read of 4/3/1 within "
               "1000 ms\n", f"read in the flood exited {result.returncode}: "
               f"{result.stderr!r}")
        expect(flooder.poll() is None, "the flood ended before the read")
        process.send_signal(15)  # SIGTERM
        status = case_support.ended(process, 30, "monitor had not ended 30 s "
                                    "after SIGTERM in the flood")
        expect(status == 0, f"monitor exited {status} on SIGTERM in the "
               f"flood: {process.stderr.read().decode()}")
    finally:
        flooder.kill()
        flooder.wait()
        if process.poll() is None:
            process.kill()
            process.wait()


# --- burst -----------------------------------------------------------------

BURST = 10000


@case
def burst(env):
    process, out = start_monitor(env, "--map", env.data("bus.csv"))
    start = time.monotonic()
    sender = env.peer("burst", env.url, "6/1/1", str(BURST))
    last = out.wait_for(lambda line: fields(line)[2:6] == [
        "6/1/1", "write", "7", str(BURST - 1)], 60)
    sender.wait(timeout=60)
    arrived = time.monotonic()
    status, lines, err = stop_monitor(process, out)
    expect(last, "monitor did not print the last telegram of the burst")
    values = [fields(line)[5] for line in lines
              if fields(line)[2] == "6/1/1"]
    expect(values == [str(i) for i in range(BURST)],
           f"monitor printed {len(values)} telegrams of {BURST}, first "
           f"difference at "
           f"{next((i for i, v in enumerate(values) if v != str(i)), None)}")
    expect(status == 0, f"monitor exited {status}: {err}")
    print(f"burst: {BURST} telegrams through knxd into monitor in "
          f"{arrived - start:.3f} s, {BURST / (arrived - start):.0f} "
          f"telegrams per second ({sender.stdout.read().strip()})")


# --- every telegram --------------------------------------------------------

# Telegrams of every kind to the addresses of bus.csv: values that fit
# their type and values that do not (after the APCI for a 1-bit type, its
# long form, too short, out of range, month 13, hour 30, not ASCII), and a
# read. Each must be one record, whatever the output form.
TEXT_14 = ["48", "65", "6c", "6c", "6f"] + ["00"] * 9
EVERY_KIND = [
    ["groupswrite", "1/1/1", "1"],
    ["groupwrite", "1/1/1", "01", "ff"],
    ["groupwrite", "1/1/1", "01"],
    ["groupwrite", "1/1/2", "0c", "1a"],
    ["groupwrite", "1/1/2", "0c"],
    ["groupwrite", "1/1/2", "c0", "00"],
    ["groupread", "1/1/2"],
    ["groupwrite", "1/1/3", "80"],
    ["groupwrite", "1/1/4", "18", "0c", "1a"],
    ["groupwrite", "1/1/4", "01", "0d", "1a"],
    ["groupwrite", "1/1/5", "0e", "1e", "05"],
    ["groupwrite", "1/1/5", "1e", "3c", "3c"],
    ["groupwrite", "1/1/6"] + TEXT_14,
    ["groupwrite", "1/1/6", "ff"] + TEXT_14[1:],
]
NOT_FITTING = 7


def to_hall(destination):
    return destination.startswith("1/1/")


@case
def every_telegram(env):
    """monitor prints as many records as knxd's bus monitor saw, in text,
    JSON and CSV; log prints the same seven columns of those telegrams
    recorded as knxd text, frame hex and an ETS export."""
    bus = env.data("bus.csv")
    with tempfile.TemporaryDirectory() as folder:
        capture_path = os.path.join(folder, "knxd.txt")
        with open(capture_path, "w") as capture:
            listener = subprocess.Popen(
                [env.args.knxtool, "vbusmonitor1time", env.url],
                stdout=capture)
        try:
            monitors = {form: start_monitor(env, *options, "--map", bus)
                        for form, options in (("text", []),
                                              ("json", ["--json"]),
                                              ("csv", ["--csv"]))}
            for words in EVERY_KIND:
                env.knxtool(words[0], env.url, *words[1:])
            for form, (process, out) in monitors.items():
                expect(out.wait_for(lambda line: "1/1/6" in line and
                                    "not ASCII" in line, 10),
                       f"monitor ({form}) printed no last telegram")
            seen = []
            for _ in range(100):
                with open(capture_path) as f:
                    seen = [line for line in f if "L_Busmon:" in line and
                            " to 1/1/" in line]
                if len(seen) >= len(EVERY_KIND):
                    break
                time.sleep(0.1)
        finally:
            listener.kill()
            listener.wait()
        expect(len(seen) == len(EVERY_KIND),
               f"vbusmonitor1 saw {len(seen)} of {len(EVERY_KIND)} telegrams")
        printed = {}
        for form, (process, out) in monitors.items():
            status, lines, err = stop_monitor(process, out)
            expect(status == 0, f"monitor ({form}) exited {status}: {err}")
            expect(err == f"morvane-value: {NOT_FITTING} telegrams did not "
                   "fit the type of their address\n",
                   f"monitor ({form}) said {err!r}")
            if form == "json":
                records = [json.loads(line) for line in lines]
                records = [r for r in records if to_hall(r["destination"])]
            elif form == "csv":
                rows = list(csv.reader(io.StringIO("".join(lines))))
                expect(rows[0][:3] == ["time", "source", "destination"],
                       f"monitor --csv began with {rows[0]}")
                records = [r for r in rows[1:] if to_hall(r[2])]
            else:
                records = [fields(line) for line in lines
                           if to_hall(fields(line)[2])]
            expect(len(records) == len(seen),
                   f"monitor ({form}) printed {len(records)} records of "
                   f"{len(seen)} telegrams")
            printed[form] = records
        shown = [f[1:] for f in printed["text"]]

        # The same telegrams recorded three ways, read back by log.
        frames_path = os.path.join(folder, "frames.hex")
        with open(frames_path, "w") as f:
            for line in seen:
                f.write(line.split("L_Busmon:", 1)[1].split(":", 1)[0]
                        .strip() + "\n")
        ets_path = os.path.join(folder, "ets.xml")
        with open(ets_path, "w") as f:
            subprocess.run([sys.executable,
                            os.path.join(env.args.data, "..", "data",
                                         "ets_log_from_knxd.py"),
                            "group", capture_path], stdout=f, check=True)
        for recording in (capture_path, frames_path, ets_path):
            result = env.run_tool("log", "--map", bus, "--filter", "1/1/*",
                                  recording)
            name = os.path.basename(recording)
            expect(result.returncode == 0,
                   f"log of {name} exited {result.returncode}: "
                   f"{result.stderr}")
            got = [fields(line)[1:] for line in
                   result.stdout.splitlines(keepends=True)]
            expect(got == shown, f"log of {name} printed {got}, monitor "
                   f"printed {shown}")

def main():
    parser = case_support.parser(CASES)
    parser.add_argument("--knxd", default="")
    parser.add_argument("--knxtool", default="")
    parser.add_argument("--peer", default="")
    parser.add_argument("--state", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--fixtures", default="")
    args = parser.parse_args()
    if not (args.knxd and os.access(args.knxd, os.X_OK) and args.knxtool):
        print("knxd or knxtool is not installed: skipped")
        return knxd_daemon.SKIP
    env = Env(args)
    if os.path.exists(args.state):
        with open(args.state) as f:
            saved = json.load(f)
        daemon = knxd_daemon.Daemon(saved["pid"], saved["folder"],
                                    saved.get("tcp_port"))
        env.url = daemon.url
        env.tcp_url = daemon.tcp_url
    return case_support.run(args.case, CASES[args.case], env)


if __name__ == "__main__":
    sys.exit(main())
