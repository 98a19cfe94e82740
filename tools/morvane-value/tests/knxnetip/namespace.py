# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# A network namespace of a script's own, with only loopback, so that
# KNXnet/IP's UDP port 3671 and its multicast stay inside: the script runs
# itself again under `unshare -n` (rerun), brings loopback up with a route
# for multicast on it (prepare), and may start a knxd serving KNXnet/IP
# there (start_knxd), which it ends by its process id.
#
#   if namespace.inside():
#       return in_namespace(args)
#   return namespace.run_inside(__file__)   # 77 where none may be made

import os
import shutil
import subprocess
import sys
import tempfile
import time

# The status CTest reads as "skipped" (SKIP_RETURN_CODE).
SKIP = 77
# Set in the environment of the script run again in the namespace.
VARIABLE = "MORVANE_TEST_NAMESPACE"


def inside():
    """True in the script run again in its namespace."""
    return os.environ.get(VARIABLE) == "1"


def unavailable():
    """None where a network namespace may be made, else why not."""
    if not (shutil.which("ip") and shutil.which("unshare")):
        return "ip or unshare is not installed"
    if subprocess.run(["unshare", "-n", "true"],
                      capture_output=True).returncode != 0:
        return "no network namespace may be made here"
    return None


def rerun(script, arguments, **options):
    """script run again with arguments in a namespace of its own: the
    CompletedProcess (options as subprocess.run takes them)."""
    return subprocess.run(["unshare", "-n", sys.executable,
                           os.path.abspath(script)] + list(arguments),
                          env=dict(os.environ, **{VARIABLE: "1"}), **options)


def run_inside(script):
    """The exit status of script run again, with the arguments it was
    given, in a namespace of its own; SKIP, said, where none may be made."""
    why = unavailable()
    if why:
        print(f"{why}: skipped")
        return SKIP
    return rerun(script, sys.argv[1:]).returncode


def prepare():
    """Loopback up, and a route for multicast with a source address
    through it (knxd's router and the tool's routing need one)."""
    subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
    subprocess.run(["ip", "route", "add", "224.0.0.0/4", "dev", "lo", "src",
                    "127.0.0.1"], check=True)


class NotStarted(Exception):
    """knxd ended before it opened its socket; what it wrote to standard
    error."""


class Knxd:
    """A knxd with the dummy backend and its Unix socket in a fresh folder,
    serving KNXnet/IP on loopback: searches (-D), tunnels (-T), routing
    (-R) unless told not to, on lo, started by start_knxd."""

    def __init__(self, program, routing, prefix):
        self.folder = tempfile.mkdtemp(prefix=prefix)
        self.socket_path = os.path.join(self.folder, "knx")
        self._log = os.path.join(self.folder, "knxd.err")
        with open(self._log, "wb") as err:
            self.process = subprocess.Popen(
                [program, "-e", "0.0.1", "-E", "0.0.2:8", "-u",
                 self.socket_path, "-b", "dummy:", "-D", "-T"] +
                (["-R"] if routing else []) + ["-I", "lo", "-S"],
                stdout=subprocess.DEVNULL, stderr=err)

    def said(self):
        with open(self._log, errors="replace") as err:
            return err.read()

    def stop(self):
        """Ends knxd by its process id; removes its folder."""
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


def start_knxd(program, routing=True, prefix="morvane-knxd-"):
    """A Knxd once its socket is there (within 5 s); NotStarted, its
    standard error, where it ended before."""
    daemon = Knxd(program, routing, prefix)
    for _ in range(100):
        if os.path.exists(daemon.socket_path) or \
                daemon.process.poll() is not None:
            break
        time.sleep(0.05)
    if daemon.process.poll() is not None:
        said = daemon.said()
        daemon.stop()
        raise NotStarted(said)
    return daemon
