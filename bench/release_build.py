# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# The Release build the benchmark scripts measure: configured and built
# into build/FOLDER (or $MORVANE_BENCH_BUILD) with the tool, the given
# targets only, the log in FOLDER/build.log; a failure ends the script
# with its name and the log's path.
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def build(script, folder, targets, options=()):
    """Builds targets in Release into build/folder (or the folder
    $MORVANE_BENCH_BUILD names); returns the build folder."""
    path = os.environ.get("MORVANE_BENCH_BUILD", os.path.join(ROOT, "build", folder))
    log = os.path.join(path, "build.log")
    os.makedirs(path, exist_ok=True)
    with open(log, "w") as out:
        if subprocess.call(["cmake", "-S", ROOT, "-B", path, "-DCMAKE_BUILD_TYPE=Release",
                            "-DBUILD_TESTING=OFF", "-DMORVANE_TOOLS=ON", *options],
                           stdout=out, stderr=out) != 0 or \
           subprocess.call(["cmake", "--build", path, "--parallel", "6", "--target",
                            *targets], stdout=out, stderr=out) != 0:
            sys.exit(f"{script}: the Release build failed (see {log})")
    return path


def tool(path):
    """The morvane-value of the build folder path."""
    return os.path.join(path, "tools", "morvane-value", "morvane-value")
