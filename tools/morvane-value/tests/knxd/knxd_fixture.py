#!/usr/bin/env python3
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# The CTest fixture of the knxd tests.
#
#   knxd_fixture.py start STATE KNXD   starts knxd (knxd_daemon.py) and
#                                      writes its process id, folder and
#                                      TCP port to STATE
#   knxd_fixture.py stop STATE         ends that knxd by its process id
#
# Exits 77 (skipped) when KNXD is not an installed program.

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import knxd_daemon  # noqa: E402


def main():
    action, state = sys.argv[1], sys.argv[2]
    if action == "start":
        knxd = sys.argv[3] if len(sys.argv) > 3 else ""
        if not knxd or not os.access(knxd, os.X_OK):
            print("knxd is not installed (Debian package knxd): skipped")
            return knxd_daemon.SKIP
        if os.path.exists(state):
            _stop(state)
        daemon = knxd_daemon.start(knxd)
        with open(state, "w") as out:
            json.dump({"pid": daemon.pid, "folder": daemon.folder,
                       "tcp_port": daemon.tcp_port}, out)
        print(f"knxd {daemon.pid} listens on {daemon.url} and "
              f"{daemon.tcp_url}")
        return 0
    if action == "stop":
        if not os.path.exists(state):
            return 0
        _stop(state)
        return 0
    sys.exit(f"unknown action {action}")


def _stop(state):
    with open(state) as f:
        saved = json.load(f)
    knxd_daemon.stop(knxd_daemon.Daemon(saved["pid"], saved["folder"]))
    os.remove(state)
    print(f"knxd {saved['pid']} stopped")


if __name__ == "__main__":
    sys.exit(main())
