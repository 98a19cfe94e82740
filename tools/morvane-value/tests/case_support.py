# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# What the Python case scripts of morvane-value share: the registry of a
# script's cases, Failure and expect(), the command line every script takes
# (CASE --tool PROGRAM [--emulator WORD]...), running one case with its
# "passed" / "FAILED" line and exit status, and the lines a process writes,
# read by a thread as they come.
#
#   sys.path.insert(0, TESTS_FOLDER)
#   import case_support
#   CASES = case_support.Cases()
#   case = CASES.add
#
#   @case
#   def some_case(args): ...

import argparse
import queue
import subprocess
import sys
import threading
import time

# The status CTest reads as "skipped" (SKIP_RETURN_CODE).
SKIP = 77


class Cases(dict):
    """A script's cases by name: the function's name, - for _."""

    def add(self, function):
        self[function.__name__.replace("_", "-")] = function
        return function


class Failure(Exception):
    pass


class Skip(Exception):
    """The case needs what is not there; its reason is printed."""


def expect(condition, message):
    if not condition:
        raise Failure(message)


def poll(condition, tries, pause=0.05):
    """Asks condition() up to tries times, pause seconds apart, until it
    holds; whether it did."""
    for _ in range(tries):
        if condition():
            return True
        time.sleep(pause)
    return False


def ended(process, timeout, message):
    """The status of process once it has ended within timeout seconds; else
    it is killed and the case fails with message."""
    try:
        return process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        raise Failure(message)


def communicated(process, timeout, message, input=None):
    """process.communicate(input) within timeout seconds: its output and
    error; else it is killed and the case fails with message."""
    try:
        return process.communicate(input, timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.communicate()
        raise Failure(message)


def parser(cases):
    """The arguments of every case script: CASE --tool PROGRAM
    [--emulator WORD]...; a script adds its own."""
    words = argparse.ArgumentParser()
    words.add_argument("case", choices=sorted(cases))
    words.add_argument("--tool", required=True)
    words.add_argument("--emulator", action="append", default=[])
    return words


def run(name, function, *arguments):
    """Runs one case; its line and exit status: 0 passed, 1 failed, SKIP."""
    try:
        function(*arguments)
    except Failure as failure:
        print(f"{name}: FAILED: {failure}", file=sys.stderr)
        return 1
    except Skip as reason:
        print(f"{name}: skipped: {reason}")
        return SKIP
    print(f"{name}: passed")
    return 0


def start_monitor(words, probe, is_probe, ended=None):
    """Starts the monitor command words; it and its Lines once it prints
    telegrams: probe() sends one, up to 50 times 0.2 s apart, until a line
    is_probe(). Where monitor ends first, ended(its status, its standard
    error), or the case fails with the error."""
    process = subprocess.Popen(words, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE)
    out = Lines(process.stdout)
    for _ in range(50):
        probe()
        if out.wait_for(is_probe, 0.2):
            return process, out
        if process.poll() is not None:
            err = process.stderr.read().decode()
            if ended is None:
                raise Failure("monitor ended: " + err)
            ended(process.returncode, err)
    process.kill()
    raise Failure("monitor printed no probe telegram within 10 s")


def fields(line):
    """The tab-separated fields of a record line: time, source,
    destination, service, datapoint type, value, name."""
    return line.rstrip("\n").split("\t")


class Lines:
    """The lines a process writes, collected as they come by a thread."""

    def __init__(self, stream):
        self.lines = []
        self._queue = queue.Queue()
        self._thread = threading.Thread(target=self._read, args=(stream,),
                                        daemon=True)
        self._thread.start()

    def _read(self, stream):
        for raw in stream:
            self._queue.put(raw.decode("utf-8", "replace"))
        self._queue.put(None)

    def wait_for(self, predicate, timeout):
        """Collects lines until predicate(line) holds for one; returns it,
        or None when the time is up or the stream has ended."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                line = self._queue.get(timeout=max(0, deadline -
                                                   time.monotonic()))
            except queue.Empty:
                return None
            if line is None:
                return None
            self.lines.append(line)
            if predicate(line):
                return line

    def rest(self):
        """Every line, once the stream has ended (within 10 s)."""
        self._thread.join(timeout=10)
        while not self._queue.empty():
            line = self._queue.get()
            if line is not None:
                self.lines.append(line)
        return list(self.lines)
