#!/usr/bin/env python3
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# Runs one command and checks its exit status, standard output and standard
# error; the test fails with a report of what differed.
#
#   run_case.py [--status N] [--stdin TEXT | --stdin-file PATH]
#               [--stdout TEXT | --stdout-re RE | --stdout-file PATH]
#               [--stderr RE]...
#               [--env NAME=VALUE]... [--memory-limit MIB] -- COMMAND ARG...
#
# --stdout TEXT: the output must be TEXT and a newline; without it, the
#   output must be empty.
# --stdout-re RE: instead, the output must contain a match of RE
#   (re.search, multi-line).
# --stdout-file PATH: instead, the output must be the bytes of PATH.
# --stdin-file PATH: standard input is the file PATH (a directory: opened
#   as it is, for the tool to find it cannot be read).
# --stderr RE: one per expected line of standard error, matched in order
#   (re.search); without any, standard error must be empty.
# --stderr-each RE: instead, standard error must not be empty and each of
#   its lines must match RE.
# --memory-limit MIB: the command runs with its address space limited to
#   MIB MiB (RLIMIT_AS), so that it fails where it would take more.
# Texts are compared as the bytes given on the command line, whatever the
# locale. A command that says the build left out what it needs ("this
# build has no ...") where the case expects something else is skipped:
# exit status 77.

import argparse
import os
import re
import resource
import subprocess
import sys


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--status", type=int, default=0)
    parser.add_argument("--stdin", default="")
    parser.add_argument("--stdout")
    parser.add_argument("--stdout-re")
    parser.add_argument("--stdout-file")
    parser.add_argument("--stdin-file")
    parser.add_argument("--stderr", action="append", default=[])
    parser.add_argument("--stderr-each")
    parser.add_argument("--env", action="append", default=[])
    parser.add_argument("--memory-limit", type=int)
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command")

    # Local times (knxd's *time recordings) are read in UTC unless the case
    # names a zone.
    env = dict(os.environ, TZ="UTC")
    for setting in args.env:
        name, _, value = setting.partition("=")
        env[name] = value

    stdin = os.fsencode(args.stdin)
    stdin_fd = None
    if args.stdin_file is not None and os.path.isdir(args.stdin_file):
        stdin, stdin_fd = None, os.open(args.stdin_file, os.O_RDONLY)
    elif args.stdin_file is not None:
        with open(args.stdin_file, "rb") as f:
            stdin = f.read()
    limit = None
    if args.memory_limit is not None:
        size = args.memory_limit << 20
        limit = lambda: resource.setrlimit(resource.RLIMIT_AS, (size, size))
    redirect = {"input": stdin} if stdin_fd is None else {"stdin": stdin_fd}
    result = subprocess.run([os.fsencode(c) for c in command],
                            preexec_fn=limit, **redirect,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            env=env, check=False)

    left_out = b"this build has no "
    if (result.returncode == 1 and left_out in result.stderr and
            not any("this build has no" in p for p in args.stderr)):
        print("skipped:", result.stderr.decode(errors="replace").strip())
        return 77

    problems = []
    if result.returncode != args.status:
        problems.append(f"exit status {result.returncode}, "
                        f"expected {args.status}")
    if args.stdout_re is not None:
        pattern = os.fsencode(args.stdout_re)
        if not re.search(pattern, result.stdout, re.MULTILINE):
            problems.append(f"standard output {result.stdout!r} has no "
                            f"match of {pattern!r}")
    else:
        expected_out = (b"" if args.stdout is None
                        else os.fsencode(args.stdout) + b"\n")
        if args.stdout_file is not None:
            with open(args.stdout_file, "rb") as f:
                expected_out = f.read()
        if result.stdout != expected_out:
            problems.append(f"standard output {result.stdout!r}, "
                            f"expected {expected_out!r}")
    err_lines = result.stderr.splitlines()
    patterns = [os.fsencode(p) for p in args.stderr]
    if args.stderr_each is not None:
        each = os.fsencode(args.stderr_each)
        if not err_lines or not all(re.search(each, l) for l in err_lines):
            problems.append(f"standard error {result.stderr!r}: not every "
                            f"line matches {each!r}")
    elif len(err_lines) != len(patterns) or not all(
            re.search(p, line) for p, line in zip(patterns, err_lines)):
        problems.append(f"standard error {result.stderr!r}, expected "
                        f"{len(patterns)} line(s) matching {patterns!r}")

    if problems:
        print("command:", " ".join(repr(c) for c in command))
        if args.stdin:
            print("stdin:", repr(args.stdin))
        for problem in problems:
            print(problem)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
