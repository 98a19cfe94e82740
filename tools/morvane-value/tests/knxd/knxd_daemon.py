# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# A real knxd for the tests, with no hardware: the dummy backend, a Unix
# socket in a fresh temporary folder, a TCP port that was free, eight client
# addresses. start() waits until both take connections; stop() ends the
# daemon by its process id only, then removes the folder.

import os
import shutil
import signal
import socket
import subprocess
import tempfile
import time

# The status CTest reads as "skipped" (SKIP_RETURN_CODE).
SKIP = 77


class Daemon:
    def __init__(self, pid, folder, tcp_port=None):
        self.pid = pid
        self.folder = folder
        self.tcp_port = tcp_port

    @property
    def socket_path(self):
        return os.path.join(self.folder, "knxd.socket")

    @property
    def url(self):
        return "local:" + self.socket_path

    @property
    def tcp_url(self):
        return f"ip:127.0.0.1:{self.tcp_port}"


def start(knxd, log=None):
    # The port was free a moment ago; another program may take it first,
    # and then knxd exits and another port is tried.
    for attempt in range(3):
        try:
            return _start(knxd, log, _free_port())
        except PortTaken:
            continue
    raise RuntimeError("knxd found no free TCP port in 3 attempts")


class PortTaken(Exception):
    pass


def _free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def _start(knxd, log, port):
    return _launch(
        knxd, log, port,
        lambda path: ["-e", "0.0.1", "-E", "0.0.2:8", "-u", path,
                      f"--listen-tcp={port}", "-b", "dummy:"],
        lambda daemon: (_accepts(daemon.socket_path) and
                        _accepts_tcp(port)),
        "its sockets")


def start_unprobed(knxd, first_client, log=None):
    """A knxd on a Unix socket only whose first client gets the address
    first_client: knxd hands its client addresses out in turn, each
    connection the next one, so nothing connects to it before the case's
    first client (start() does, to see that it is up). Returns once the
    socket is there; the first client retries until it connects."""
    return _launch(
        knxd, log, None,
        lambda path: ["-e", "15.15.250", "-E", f"{first_client}:8", "-u",
                      path, "-b", "dummy:"],
        lambda daemon: os.path.exists(daemon.socket_path),
        "its socket")


def _launch(knxd, log, port, words, ready, what):
    """knxd with words(its socket's path), once ready(daemon) (within
    10 s); PortTaken where it ended and port is not free."""
    folder = tempfile.mkdtemp(prefix="morvane-knxd-")
    daemon = Daemon(None, folder, port)
    out = open(log or os.path.join(folder, "knxd.log"), "ab")
    process = subprocess.Popen(
        [knxd] + words(daemon.socket_path),
        stdin=subprocess.DEVNULL, stdout=out, stderr=out,
        start_new_session=True)
    daemon.pid = process.pid
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        if process.poll() is not None:
            shutil.rmtree(folder, ignore_errors=True)
            if port is not None and not _port_free(port):
                raise PortTaken()
            raise RuntimeError(f"knxd exited with status {process.returncode}")
        if ready(daemon):
            return daemon
        time.sleep(0.02)
    stop(daemon)
    raise RuntimeError(f"knxd did not open {what} within 10 s")


def _port_free(port):
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
        try:
            probe.bind(("0.0.0.0", port))
            return True
        except OSError:
            return False


def _accepts_tcp(port):
    return _connects(socket.AF_INET, ("127.0.0.1", port))


def _accepts(path):
    return os.path.exists(path) and _connects(socket.AF_UNIX, path)


def _connects(family, address):
    with socket.socket(family, socket.SOCK_STREAM) as probe:
        try:
            probe.connect(address)
            return True
        except OSError:
            return False


def stop(daemon):
    """Ends the daemon by its process id and waits until it is gone."""
    try:
        os.kill(daemon.pid, signal.SIGTERM)
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline and _alive(daemon.pid):
            time.sleep(0.02)
        if _alive(daemon.pid):
            os.kill(daemon.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    shutil.rmtree(daemon.folder, ignore_errors=True)


def _alive(pid):
    # The daemon is our child only in the process that started it; reap it
    # there, and elsewhere ask whether the id still exists.
    try:
        finished, _ = os.waitpid(pid, os.WNOHANG)
        return finished == 0
    except ChildProcessError:
        try:
            os.kill(pid, 0)
            return not _zombie(pid)
        except ProcessLookupError:
            return False


def _zombie(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] == "Z"
    except OSError:
        return False
