#!/usr/bin/env python3
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# A live pipe gets each decoded line as soon as it is decoded: writes one
# payload at a time to the tool's standard input, keeps the pipe open, and
# expects the value on standard output within a few seconds each time.
# With --log-xml the same for `log -` and an ETS recording written one
# Telegram element (or a piece of one) at a time.
#
#   live_pipe.py [--log-xml] COMMAND ARG...   (the tool, e.g. under qemu-arm)

import os
import select
import subprocess
import sys

CASES = [(b"0C1A\n", b"21.00 \xc2\xb0C\n"), (b"# comment\n8BE6\n", b"-21.00 \xc2\xb0C\n")]

TELEGRAM = (b'<Telegram Timestamp="2026-12-23T12:20:16.2720000+00:00" '
            b'Service="L_Data.ind" RawData="2900BCE000040A0401008%d" />\n')
RECORD = b"2026-12-23T12:20:16.272+00:00\t0.0.4\t1/2/4\twrite\t-\t0%d\t-\n"
XML_CASES = [
    (b'<?xml version="1.0" encoding="utf-8"?>\n'
     b'<CommunicationLog xmlns="http://knx.org/xml/telegrams/01">\n' + TELEGRAM % 1,
     RECORD % 1),
    (TELEGRAM % 0, RECORD % 0),
    # The rest of a telegram sent in two pieces.
    (TELEGRAM[:40], b""),
    (TELEGRAM[40:] % 1, RECORD % 1),
    (b"</CommunicationLog>\n", b""),
]


def main():
    cases = CASES
    arguments = sys.argv[1:]
    if arguments[:1] == ["--log-xml"]:
        arguments, cases = arguments[1:], XML_CASES
        command = arguments + ["log", "-"]
    else:
        command = arguments + ["decode", "9.001", "-"]
    tool = subprocess.Popen(command, stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        for sent, expected in cases:
            tool.stdin.write(sent)
            tool.stdin.flush()
            got = b""
            while expected and not got.endswith(b"\n"):
                ready, _, _ = select.select([tool.stdout], [], [], 20)
                if not ready:
                    print("no output for %r within 20 s (got %r)" % (sent, got))
                    return 1
                chunk = os.read(tool.stdout.fileno(), 4096)
                if not chunk:
                    print("the tool ended early: %r" % tool.stderr.read())
                    return 1
                got += chunk
            if got != expected:
                print("for %r: %r, expected %r" % (sent, got, expected))
                return 1
        tool.stdin.close()
        if tool.wait(timeout=20) != 0:
            print("exit status %d" % tool.returncode)
            return 1
    finally:
        if tool.poll() is None:
            tool.kill()
    return 0


if __name__ == "__main__":
    sys.exit(main())
