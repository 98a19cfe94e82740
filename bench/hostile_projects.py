#!/usr/bin/env python3
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# Time and peak memory of morvane-value on hostile projects, maps and
# password files, each at growing sizes, so that a cost growing faster
# than its input shows:
#   links      one object linked to N group addresses, its RefId 64 KiB long
#   ga-desc    a project with N group addresses in descending order
#   map-desc   a CSV map of N lines in descending order
#   attribute  a group address whose Name is N MiB long
#   password   a password file whose one line is N MiB long
#
#   bench/hostile_projects.py [--tool PATH] [--only KIND] [--smoke]
#                             [--keep FOLDER]
#
# The tool defaults to build/default/tools/morvane-value/morvane-value;
# each run is measured with /usr/bin/time -v (elapsed time, maximum
# resident set size). --smoke runs the smallest size of each kind only.
# Exit status 0 whatever the tool answered: the figures are for reading.
import argparse
import os
import re
import subprocess
import sys
import tempfile
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROJECT_XML = (b'<?xml version="1.0" encoding="utf-8"?>\n'
               b'<KNX xmlns="http://knx.org/xml/project/20"><Project Id="P-0001">'
               b'<ProjectInformation Name="Bench" GroupAddressStyle="ThreeLevel" />'
               b'</Project></KNX>\n')


def project(path, installation):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("P-0001/project.xml", PROJECT_XML)
        z.writestr("P-0001/0.xml", installation)


def installation(devices, addresses):
    return (b'<KNX xmlns="http://knx.org/xml/project/20"><Project Id="P-0001">'
            b'<Installations><Installation><Topology><Area><Line>' + devices +
            b'</Line></Area></Topology><GroupAddresses><GroupRanges><GroupRange>' +
            addresses + b'</GroupRange></GroupRanges></GroupAddresses>'
            b'</Installation></Installations></Project></KNX>\n')


def links(path, count):
    ref = b"O-" + b"x" * (64 << 10)
    device = (b'<DeviceInstance Id="P-0001-0_DI-1" Hardware2ProgramRefId="M-0001_H-1">'
              b'<ComObjectInstanceRefs><ComObjectInstanceRef RefId="' + ref +
              b'" Links="' + b" ".join([b"GA-1"] * count) +
              b'" /></ComObjectInstanceRefs></DeviceInstance>')
    project(path, installation(device, b'<GroupAddress Id="P-0001-0_GA-1" '
                                       b'Address="1" Name="a" />'))


def ga_desc(path, count):
    project(path, installation(b"", b"".join(
        b'<GroupAddress Id="P-0001-0_GA-%d" Address="%d" Name="n" />' % (i, i)
        for i in range(count - 1, -1, -1))))


def map_desc(path, count):
    with open(path, "w") as f:
        for raw in range(count - 1, -1, -1):
            f.write("%d/%d/%d,9.001,n\n" % (raw >> 11, (raw >> 8) & 7, raw & 0xFF))


def attribute(path, mib):
    project(path, installation(b"", b'<GroupAddress Id="P-0001-0_GA-1" Address="1" Name="' +
                               b"n" * (mib << 20) + b'" />'))


def password(path, mib):
    with open(path, "wb") as f:
        f.write(b"p" * (mib << 20) + b"\n")


KINDS = {  # kind: (writer, sizes, smoke size, file name, arguments)
    "links": (links, [2048, 4096, 8192], 256, "links.knxproj", ["project"]),
    "ga-desc": (ga_desc, [8192, 16384, 32768, 65536], 1024, "ga.knxproj", ["project"]),
    "map-desc": (map_desc, [8192, 16384, 32768, 65536], 1024, "map.csv",
                 ["project", "--map"]),
    "attribute": (attribute, [3, 6, 12, 25, 50, 100], 1, "attribute.knxproj", ["project"]),
    "password": (password, [100], 1, "password.txt", None),
}


def measure(command):
    result = subprocess.run(["/usr/bin/time", "-v"] + command,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    text = result.stderr.decode(errors="replace")
    elapsed = re.search(r"Elapsed \(wall clock\) time.*: (?:(\d+):)?(\d+):([\d.]+)", text)
    seconds = (int(elapsed.group(1) or 0) * 3600 + int(elapsed.group(2)) * 60 +
               float(elapsed.group(3)))
    rss = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", text).group(1))
    said = [line for line in text.splitlines() if line.startswith("morvane-value")]
    return result.returncode, seconds, rss, said[0] if said else ""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", default=os.path.join(
        ROOT, "build/default/tools/morvane-value/morvane-value"))
    parser.add_argument("--only", choices=sorted(KINDS))
    parser.add_argument("--smoke", action="store_true")
    parser.add_argument("--keep")
    args = parser.parse_args()
    folder = args.keep or tempfile.mkdtemp(prefix="hostile-")
    os.makedirs(folder, exist_ok=True)
    fixture = os.path.join(ROOT, "../shared/fixtures/knxproj/test_project-ets4.knxproj")
    print("%-10s %8s %6s %9s %10s  %s" % ("kind", "size", "exit", "seconds", "peak MiB",
                                          "message"))
    for kind, (writer, sizes, smoke, name, arguments) in KINDS.items():
        if args.only and kind != args.only:
            continue
        for size in [smoke] if args.smoke else sizes:
            path = os.path.join(folder, name)
            writer(path, size)
            if arguments is None:
                command = [args.tool, "project", "--password-file", path, fixture]
            else:
                command = [args.tool] + arguments + [path]
            status, seconds, rss, said = measure(command)
            print("%-10s %8s %6d %9.2f %10.1f  %s" % (kind, size, status, seconds,
                                                     rss / 1024, said[:90]))
            sys.stdout.flush()
            if not args.keep:
                os.remove(path)
    if not args.keep:
        os.rmdir(folder)


main()
