#!/usr/bin/env python3
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# A live pipe gets each decoded line as soon as it is decoded: writes one
# payload at a time to the tool's standard input, keeps the pipe open, and
# expects the value on standard output within a few seconds each time.
#
#   live_pipe.py COMMAND ARG...   (the tool, e.g. under qemu-arm)

import os
import select
import subprocess
import sys

CASES = [(b"0C1A\n", b"21.00 \xc2\xb0C\n"), (b"# comment\n8BE6\n", b"-21.00 \xc2\xb0C\n")]


def main():
    command = sys.argv[1:] + ["decode", "9.001", "-"]
    tool = subprocess.Popen(command, stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        for sent, expected in CASES:
            tool.stdin.write(sent)
            tool.stdin.flush()
            got = b""
            while not got.endswith(b"\n"):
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
