#!/usr/bin/env python3
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# Runs the example client examples/knxd against a real knxd of its own:
# knxtool writes three values, the client must print them decoded and
# answer the light switch with its status telegram on 1/0/11, which
# knxtool groupsocketlisten must see.
#
#   check_client_example.py CLIENT [EMULATOR...]

import os
import select
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import knxd_daemon  # noqa: E402

WRITES = [
    (["groupswrite", "1/0/1", "1"], "light on"),
    (["groupwrite", "1/0/2", "0c", "1a"], "temperature 21.00 °C"),
    (["groupwrite", "1/0/3", "80"], "blind 50 %"),
]


def main():
    client = sys.argv[1:]
    daemon = knxd_daemon.start("knxd")
    try:
        return check(client, daemon.url)
    finally:
        knxd_daemon.stop(daemon)


def check(client, url):
    listener = subprocess.Popen(["knxtool", "groupsocketlisten", url],
                                stdout=subprocess.PIPE)
    time.sleep(0.2)  # knxtool prints nothing once connected
    program = subprocess.Popen(client + [url, str(len(WRITES))],
                               stdout=subprocess.PIPE, text=True)
    try:
        first = program.stdout.readline()
        if not first.startswith("listening on"):
            return fail(f"the client printed {first!r} first")
        for words, _ in WRITES:
            subprocess.run(["knxtool", words[0], url] + words[1:], check=True,
                           stdout=subprocess.DEVNULL)
        out, _ = program.communicate(timeout=10)
        if program.returncode != 0:
            return fail(f"the client exited with {program.returncode}")
        expected = [line for _, line in WRITES]
        if out.splitlines() != expected:
            return fail(f"the client printed {out!r}, expected {expected!r}")
        seen = b""
        deadline = time.monotonic() + 5
        while b"to 1/0/11: 01" not in seen:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([listener.stdout], [], [], left)[0]:
                return fail(f"no status telegram on 1/0/11 in {seen!r}")
            chunk = os.read(listener.stdout.fileno(), 4096)
            if not chunk:
                return fail(f"knxtool ended; no status on 1/0/11 in {seen!r}")
            seen += chunk
        print("knxd client example: decoded values, status answered")
        return 0
    finally:
        for process in (program, listener):
            if process.poll() is None:
                process.kill()
                process.wait()


def fail(message):
    print(f"knxd client example: FAILED: {message}", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
