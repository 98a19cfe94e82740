#!/usr/bin/env python3
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# monitor, write and read over a KNXnet/IP tunnel to a server that
# misbehaves (fake_server.py): refusals, silence, datagrams cut short or of
# another channel, repeated and out-of-order tunnelling requests, missing
# acknowledgements, negative confirmations. Each run has a server of its
# own on a port of its own; each must end with its message and status.
#
#   fake_cases.py CASE --tool PROGRAM [--emulator WORD]...

import os
import signal
import subprocess
import sys
import time

import fake_server as fs

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                ".."))
import case_support  # noqa: E402
from case_support import expect  # noqa: E402

CASES = case_support.Cases()
case = CASES.add


def run(args, server, *words, timeout=30, input=None):
    return subprocess.run(args.emulator + [args.tool] +
                          [server.url if w == "URL" else w for w in words],
                          capture_output=True, text=True, timeout=timeout,
                          input=input)


def with_server(args, scenario, *words, input=None):
    """The tool run with words (URL the server's) against a FakeServer of
    scenario, closed after: the result and the server."""
    server = fs.FakeServer(scenario)
    try:
        result = run(args, server, *words, input=input)
    finally:
        server.close()
    return result, server


def accept(server, service, body, sender, then=None):
    """Answers CONNECT_REQUEST with channel 7 and address 1.1.9, and
    DISCONNECT_REQUEST; then(server) right after the connect response."""
    if service == fs.CONNECT_REQUEST:
        server.send(fs.connect_response(server.channel, 0,
                                        server.socket.getsockname()))
        if then:
            then(server)
    elif service == fs.DISCONNECT_REQUEST:
        server.send(fs.datagram(fs.DISCONNECT_RESPONSE,
                                bytes([body[0], 0])))


def confirming(negative):
    """Acknowledges each tunnelling request and confirms its cEMI."""
    def scenario(server, service, body, sender):
        accept(server, service, body, sender)
        if service == fs.TUNNELLING_REQUEST:
            server.send(fs.tunnelling_ack(body[1], body[2]))
            cemi = bytearray(body[4:])
            cemi[0] = 0x2E
            if negative:
                cemi[2] |= 0x01
            server.send(fs.tunnelling_request(server.channel, 0, bytes(cemi)))
    return scenario


# --- refused and silent servers ---------------------------------------------

REFUSALS = [
    # status byte, command words, the message's words
    (0x24, ["monitor", "URL"],
     "no more connections (E_NO_MORE_CONNECTIONS, 0x24)"),
    (0x22, ["write", "URL", "1/2/3", "1.001", "on"],
     "connection type not supported (E_CONNECTION_TYPE, 0x22)"),
    (0x23, ["read", "URL", "1/2/3", "1.001"],
     "connection option not supported (E_CONNECTION_OPTION, 0x23)"),
    (0x5A, ["monitor", "URL"], "status 0x5A"),
]


@case
def refused(args):
    # The last row by host name (looked up), the others by address.
    for row, (status, words, message) in enumerate(REFUSALS):
        def scenario(server, service, body, sender, status=status):
            if service == fs.CONNECT_REQUEST:
                server.send(fs.connect_response(0, status, None))
        server = fs.FakeServer(scenario)
        if row == len(REFUSALS) - 1:
            server.url = f"tunnel:localhost:{server.port}"
        try:
            result = run(args, server, *words)
        finally:
            server.close()
        want = (f"the KNXnet/IP server at {server.url} refused the tunnel "
                f"connection: {message}")
        expect(result.returncode == 1 and want in result.stderr,
               f"{words}: exit {result.returncode}, {result.stderr!r}; "
               f"expected 1 and {want!r}")
        # The connect request: two UDP endpoints and a link-layer tunnel.
        service, body = server.got[0]
        expect(service == fs.CONNECT_REQUEST and len(body) == 20 and
               body[0:2] == b"\x08\x01" and body[8:10] == b"\x08\x01" and
               body[16:] == b"\x04\x04\x02\x00",
               f"the connect request was {body.hex()}")


@case
def silent(args):
    result, server = with_server(args, lambda *a: None, "read", "URL", "1/2/3",
                                 "1.001", "--timeout", "1")
    expect(result.returncode == 1 and "gave no answer to the connect request "
           "within 1000 ms" in result.stderr,
           f"exit {result.returncode}: {result.stderr!r}")


# --- what monitor ignores ----------------------------------------------------

def garbage(server):
    ch = server.channel
    good = fs.tunnelling_request
    for data in [
        b"\x06\x10\x04",                                   # cut short
        fs.datagram(fs.TUNNELLING_REQUEST, b"\x04")[:-1],  # total length
        b"\x06\x13" + fs.tunnelling_ack(ch, 0)[2:],        # version
        fs.datagram(0x0530, fs.group_write_ind(1)),        # other service
        good(ch + 2, 0, fs.group_write_ind(1)),            # other channel
        fs.datagram(fs.TUNNELLING_REQUEST,                 # connection header
                    bytes([5, ch, 0, 0]) + fs.group_write_ind(1)),
        good(ch, 0, fs.group_write_ind(1)[:5]),            # cEMI cut short
        good(ch, 1, fs.group_write_ind(1)),                # record 1
        good(ch, 1, fs.group_write_ind(1)),                # repeated
        good(ch, 7, fs.group_write_ind(0)),                # out of order
        good(ch, 2, fs.group_write_ind(0, 0x0A04)),        # record 2
        fs.disconnect_request(ch, server.socket.getsockname()),
    ]:
        server.send(data)


@case
def ignored(args):
    result, server = with_server(args, lambda *a: accept(*a, then=garbage),
                                 "monitor", "URL")
    lines = result.stdout.splitlines()
    got = [line.split("\t")[1:4] + line.split("\t")[5:6] for line in lines]
    expect(got == [["1.1.5", "1/2/3", "write", "01"],
                   ["1.1.5", "1/2/4", "write", "00"]],
           f"monitor printed {lines}")
    expect(result.returncode == 1, f"monitor exited {result.returncode}")
    err = result.stderr.splitlines()
    expect(err == [
        f"morvane-value: the KNXnet/IP server at {server.url} sent 8 "
        "datagrams that the tunnel ignored (the last: a TUNNELLING_REQUEST "
        "of sequence 7, 2 expected)",
        f"morvane-value: the KNXnet/IP server at {server.url} closed the "
        "connection"], f"monitor said {err}")
    # Acknowledged: sequence 0 (its cEMI bad), 1, its repetition, 2; not 7.
    acks = [body[2] for service, body in server.got
            if service == fs.TUNNELLING_ACK]
    expect(acks == [0, 1, 1, 2], f"acknowledged {acks}")
    expect(all(body[1] == server.channel for service, body in server.got
               if service == fs.TUNNELLING_ACK), "an ack of another channel")
    services = server.services()
    expect(services[-1] == fs.DISCONNECT_RESPONSE and
           fs.DISCONNECT_REQUEST not in services,
           f"the server got {[hex(s) for s in services]}")


@case
def json_control(args):
    """A tunnel's records carry the frame's control fields."""
    def then(server):
        server.send(fs.tunnelling_request(server.channel, 0,
                                          fs.group_write_ind(1)))
        server.send(fs.disconnect_request(server.channel,
                                          server.socket.getsockname()))
    result, server = with_server(args, lambda *a: accept(*a, then=then),
                                 "--json", "monitor", "URL")
    want = ('"message_code":"L_Data.ind","priority":"low","hop_count":6,'
            '"repeated":false,"frame":"standard"}')
    expect(result.stdout.endswith(want + "\n"), f"printed {result.stdout!r}")


@case
def stop_signals(args):
    for signal_number in (signal.SIGINT, signal.SIGTERM):
        server = fs.FakeServer(accept)
        try:
            process = subprocess.Popen(
                args.emulator + [args.tool, "monitor", server.url],
                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            case_support.poll(
                lambda: fs.CONNECT_REQUEST in server.services(), 100)
            time.sleep(0.2)
            process.send_signal(signal_number)
            out, err = process.communicate(timeout=10)
        finally:
            server.close()
        expect(process.returncode == 0 and not out and not err,
               f"monitor on {signal_number}: exit {process.returncode}, "
               f"{err!r}")
        disconnects = [body for service, body in server.got
                       if service == fs.DISCONNECT_REQUEST]
        expect(len(disconnects) == 1 and disconnects[0][0] == server.channel,
               f"on {signal_number} the server got "
               f"{[hex(s) for s in server.services()]}")


@case
def stop_read(args):
    """read stopped while it waits for the response: its message, exit 1,
    and the tunnel closed."""
    server = fs.FakeServer(confirming(False))
    try:
        process = subprocess.Popen(
            args.emulator + [args.tool, "read", server.url, "1/2/3", "1.001",
                             "--timeout", "60"],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        case_support.poll(lambda: fs.TUNNELLING_REQUEST in server.services(),
                          100)
        time.sleep(0.2)
        process.send_signal(signal.SIGINT)
        out, err = process.communicate(timeout=10)
    finally:
        server.close()
    expect(process.returncode == 1 and not out and
           "stopped before a response to the read of 1/2/3 came" in err,
           f"read on SIGINT: exit {process.returncode}, {err!r}")
    expect(server.services()[-1] == fs.DISCONNECT_REQUEST,
           f"the server got {[hex(s) for s in server.services()]}")


# --- write -------------------------------------------------------------------

@case
def write_confirmed(args):
    result, server = with_server(args, confirming(False), "write", "URL",
                                 "1/2/3", "9.001", "21")
    expect(result.returncode == 0 and not result.stderr,
           f"write exited {result.returncode}: {result.stderr!r}")
    requests = [body for service, body in server.got
                if service == fs.TUNNELLING_REQUEST]
    # L_Data.req from the address given, 1.1.9, to 1/2/3.
    expect([r.hex(" ") for r in requests] ==
           ["04 07 00 00 11 00 bc e0 11 09 0a 03 03 00 80 0c 1a"],
           f"the server got {[r.hex(' ') for r in requests]}")
    expect(server.services()[-1] == fs.DISCONNECT_REQUEST,
           "write did not disconnect")


@case
def write_negative(args):
    result, server = with_server(args, confirming(True), "write", "URL",
                                 "1/2/3", "1.001", "on")
    expect(result.returncode == 1 and "could not send the telegram on the "
           "bus (its confirmation is negative)" in result.stderr,
           f"write exited {result.returncode}: {result.stderr!r}")


@case
def write_unacknowledged(args):
    result, server = with_server(args, accept, "write", "URL", "1/2/3",
                                 "1.001", "on")
    expect(result.returncode == 1 and "did not acknowledge the telegram, "
           "sent twice a second apart; the connection is given up"
           in result.stderr,
           f"write exited {result.returncode}: {result.stderr!r}")
    services = server.services()
    expect(services.count(fs.TUNNELLING_REQUEST) == 2 and
           services[-1] == fs.DISCONNECT_REQUEST,
           f"the server got {[hex(s) for s in services]}")


def confirming_lines(negative_at=None):
    """Acknowledges and confirms each tunnelling request, the confirmations
    numbered in turn; the one of request negative_at (1 the first) is
    negative."""
    count = [0]

    def scenario(server, service, body, sender):
        accept(server, service, body, sender)
        if service == fs.TUNNELLING_REQUEST:
            server.send(fs.tunnelling_ack(body[1], body[2]))
            cemi = bytearray(body[4:])
            cemi[0] = 0x2E
            count[0] += 1
            if count[0] == negative_at:
                cemi[2] |= 0x01
            server.send(fs.tunnelling_request(server.channel,
                                              (count[0] - 1) & 0xFF,
                                              bytes(cemi)))
    return scenario


def requested(server):
    """The destination and APDU of each tunnelling request, in hex."""
    return [body[10:12].hex() + " " + body[13:].hex(" ")
            for service, body in server.got
            if service == fs.TUNNELLING_REQUEST]


LINES = "1/2/3 1.001 on\n1/2/4 9.001 21\n1/2/5 5.001 100\n# a comment\n" \
    "1/2/6 1.001 off\n"


@case
def write_lines_negative(args):
    """write URL -: the third telegram's confirmation is negative: the
    message names its line, nothing after it is sent, the tunnel is
    closed."""
    result, server = with_server(args, confirming_lines(negative_at=3),
                                 "write", "URL", "-", input=LINES)
    expect(result.returncode == 1 and not result.stdout and
           result.stderr == f"morvane-value: line 3: the KNXnet/IP server "
           f"at {server.url} could not send the telegram on the bus (its "
           "confirmation is negative)\n",
           f"write - exited {result.returncode}: {result.stderr!r}")
    expect(requested(server) == ["0a03 00 81", "0a04 00 80 0c 1a",
                                 "0a05 00 80 ff"],
           f"the server got {requested(server)}")
    sequences = [body[2] for service, body in server.got
                 if service == fs.TUNNELLING_REQUEST]
    expect(sequences == [0, 1, 2], f"the requests' sequence: {sequences}")
    expect(server.services().count(fs.CONNECT_REQUEST) == 1 and
           server.services()[-1] == fs.DISCONNECT_REQUEST,
           f"the server got {[hex(s) for s in server.services()]}")


def stopped_writing(args, scenario, lines, more, requests, signal_number):
    """write URL - to a server of scenario, given lines and, when more,
    waiting for more; signal_number once the server has got requests
    tunnelling requests. The server, the status, the output, the error."""
    server = fs.FakeServer(scenario)
    try:
        process = subprocess.Popen(
            args.emulator + [args.tool, "write", server.url, "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=subprocess.PIPE, text=True)
        process.stdin.write(lines)
        if more:
            process.stdin.flush()
        else:
            process.stdin.close()
        case_support.poll(lambda: len(requested(server)) == requests, 200)
        time.sleep(0.2)
        process.send_signal(signal_number)
        case_support.ended(process, 10,
                           f"write - went on 10 s after {signal_number}")
        out, err = process.stdout.read(), process.stderr.read()
        if more:
            process.stdin.close()
    finally:
        server.close()
    return server, process.returncode, out, err


@case
def write_lines_stopped(args):
    """write URL - waiting for more input: SIGINT and SIGTERM end it as the
    end of the input would, the lines before sent, the tunnel closed."""
    for signal_number in (signal.SIGINT, signal.SIGTERM):
        server, status, out, err = stopped_writing(
            args, confirming_lines(), "1/2/3 1.001 on\n1/2/4 9.001 21\n",
            True, 2, signal_number)
        expect(status == 0 and not out and not err,
               f"write - on {signal_number}: exit {status}, {err!r}")
        expect(requested(server) == ["0a03 00 81", "0a04 00 80 0c 1a"] and
               server.services()[-1] == fs.DISCONNECT_REQUEST,
               f"on {signal_number} the server got {requested(server)}, "
               f"{[hex(s) for s in server.services()]}")


@case
def write_lines_stopped_sending(args):
    """write URL - stopped while a telegram waits for its confirmation,
    lines still to come: the message names its line, exit 1, the tunnel is
    closed and nothing after it sent."""
    def never_third():
        confirm = confirming_lines()

        def scenario(server, service, body, sender):
            # The third request is acknowledged and never confirmed.
            if service == fs.TUNNELLING_REQUEST and \
                    len(requested(server)) == 3:
                server.send(fs.tunnelling_ack(body[1], body[2]))
                return
            confirm(server, service, body, sender)
        return scenario
    for signal_number in (signal.SIGINT, signal.SIGTERM):
        server, status, out, err = stopped_writing(
            args, never_third(), LINES, False, 3, signal_number)
        expect(status == 1 and not out and
               err == "morvane-value: line 3: stopped before the KNXnet/IP "
               "server took the telegram\n",
               f"write - on {signal_number}: exit {status}, {err!r}")
        expect(len(requested(server)) == 3 and
               server.services()[-1] == fs.DISCONNECT_REQUEST,
               f"on {signal_number} the server got {requested(server)}, "
               f"{[hex(s) for s in server.services()]}")


def read_answered_scenario(server, service, body, sender):
    confirming(False)(server, service, body, sender)
    if service == fs.TUNNELLING_REQUEST:
        # The response: 1/2/3, 2-byte float 21.00.
        ind = bytes([0x29, 0, 0xBC, 0xE0, 0x11, 0x05, 0x0A, 0x03, 3, 0,
                     0x40, 0x0C, 0x1A])
        server.send(fs.tunnelling_request(server.channel, 1, ind))


@case
def read_answered(args):
    result, server = with_server(args, read_answered_scenario, "read", "URL",
                                 "1/2/3", "9.001")
    got = result.stdout.split("\t")[1:6]
    expect(result.returncode == 0 and
           got == ["1.1.5", "1/2/3", "response", "9.001", "21.00 °C"],
           f"read exited {result.returncode}: {result.stdout!r} "
           f"{result.stderr!r}")


# --- --nat ---------------------------------------------------------------------

NO_ENDPOINT = bytes([8, 1, 0, 0, 0, 0, 0, 0])


@case
def nat(args):
    """With --nat every endpoint the tunnel names is 0.0.0.0:0, and the
    server's answers to where the datagrams came from are taken."""
    for words in (["monitor", "URL"], ["write", "URL", "1/2/3", "1.001", "on"],
                  ["read", "URL", "1/2/3", "9.001"]):
        def then(server, monitor=words[0] == "monitor"):
            if monitor:
                server.send(fs.tunnelling_request(server.channel, 0,
                                                  fs.group_write_ind(1)))
                server.send(fs.disconnect_request(
                    server.channel, server.socket.getsockname()))
        def scenario(server, service, body, sender):
            if words[0] == "monitor":
                accept(server, service, body, sender, then=then)
            else:
                read_answered_scenario(server, service, body, sender)
        result, server = with_server(args, scenario, "--nat", *words)
        want_status = 1 if words[0] == "monitor" else 0  # closed by the server
        expect(result.returncode == want_status and
               (words[0] == "write" or "\t1/2/3\t" in result.stdout),
               f"{words}: exit {result.returncode}, {result.stdout!r} "
               f"{result.stderr!r}")
        connects = [body for service, body in server.got
                    if service == fs.CONNECT_REQUEST]
        expect(len(connects) == 1 and
               connects[0][:16] == NO_ENDPOINT + NO_ENDPOINT,
               f"{words}: the connect request was {connects[0].hex(' ')}")
        if words[0] != "monitor":
            disconnects = [body for service, body in server.got
                           if service == fs.DISCONNECT_REQUEST]
            expect(len(disconnects) == 1 and
                   disconnects[0] == bytes([server.channel, 0]) + NO_ENDPOINT,
                   f"{words}: the disconnect requests were {disconnects}")


def main():
    args = case_support.parser(CASES).parse_args()
    return case_support.run(args.case, CASES[args.case], args)


if __name__ == "__main__":
    sys.exit(main())
