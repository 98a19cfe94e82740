#!/usr/bin/env python3
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# Writes the hostile inputs of the project and log tests into a folder:
#   zip_bomb.knxproj      a project whose 0.xml inflates to 300 MiB
#   lying_bomb.knxproj    the same with its headers claiming 1000 bytes
#   entity_bomb.knxproj   a project whose 0.xml declares nested entities
#   no_project.knxproj    a zip without P-XXXX/ or P-XXXX.zip
#   truncated.knxproj     the first half of a valid project
#   garbage.knxproj       random bytes
#   garbage.rec           random bytes as a recording
#
#   make_bad_inputs.py FOLDER
import os
import random
import sys
import zipfile
import zlib

PROJECT_XML = (b'<?xml version="1.0" encoding="utf-8"?>\n'
               b'<KNX xmlns="http://knx.org/xml/project/20"><Project Id="P-0001">'
               b'<ProjectInformation Name="Bad" GroupAddressStyle="ThreeLevel" />'
               b'</Project></KNX>\n')
ENTITY_BOMB = (b'<?xml version="1.0"?>\n<!DOCTYPE KNX [\n'
               b' <!ENTITY a "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa">\n' +
               b''.join(b' <!ENTITY %c "&%c;&%c;&%c;&%c;&%c;&%c;&%c;&%c;">\n'
                        % ((98 + i,) + (97 + i,) * 8) for i in range(10)) +
               b']>\n<KNX><GroupAddresses><GroupAddress Address="1" Name="&k;" />'
               b'</GroupAddresses></KNX>\n')


def write_project(path, installation):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("P-0001/project.xml", PROJECT_XML)
        installation(z)


def zip_bomb(z):
    with z.open("P-0001/0.xml", "w", force_zip64=True) as member:
        zeros = bytes(1 << 20)
        member.write(b"<KNX>")
        for _ in range(300):
            member.write(zeros)


def lie_about_size(path, member, size):
    """Rewrites the uncompressed size of member in both of its headers."""
    data = bytearray(open(path, "rb").read())
    name = member.encode()
    with zipfile.ZipFile(path) as z:
        info = z.getinfo(member)
    local = info.header_offset
    # Local header: sizes at 18 (compressed) and 22; zip64 keeps them in
    # the extra field, so the bomb is written without zip64 here.
    data[local + 22:local + 26] = size.to_bytes(4, "little")
    central = data.rfind(b"PK\x01\x02", 0)
    while central >= 0:
        n = int.from_bytes(data[central + 28:central + 30], "little")
        if data[central + 46:central + 46 + n] == name:
            data[central + 24:central + 28] = size.to_bytes(4, "little")
            break
        central = data.rfind(b"PK\x01\x02", 0, central)
    open(path, "wb").write(data)


def small_bomb(z):
    # Well-formed all along (white space in an element), so that only the
    # cap can stop it.
    with z.open("P-0001/0.xml", "w") as member:
        blanks = b" " * (1 << 20)
        member.write(b"<KNX>")
        for _ in range(300):
            member.write(blanks)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    out = lambda name: os.path.join(folder, name)
    zlib.Z_DEFAULT_COMPRESSION  # deflate: zipfile's default level
    write_project(out("zip_bomb.knxproj"), zip_bomb)
    write_project(out("lying_bomb.knxproj"), small_bomb)
    lie_about_size(out("lying_bomb.knxproj"), "P-0001/0.xml", 1000)
    write_project(out("entity_bomb.knxproj"),
                  lambda z: z.writestr("P-0001/0.xml", ENTITY_BOMB))
    with zipfile.ZipFile(out("no_project.knxproj"), "w") as z:
        z.writestr("knx_master.xml", b"<KNX/>")
    whole = open(sys.argv[2], "rb").read() if len(sys.argv) > 2 else b""
    open(out("truncated.knxproj"), "wb").write(whole[: len(whole) // 2])
    rng = random.Random(16)
    open(out("garbage.knxproj"), "wb").write(bytes(rng.randrange(256) for _ in range(4096)))
    open(out("garbage.rec"), "wb").write(bytes(rng.randrange(256) for _ in range(4096)))
    open(out("entity_bomb.xml"), "wb").write(
        ENTITY_BOMB.replace(b"<KNX><GroupAddresses><GroupAddress Address=\"1\" Name=\"&k;\" />"
                            b"</GroupAddresses></KNX>",
                            b"<CommunicationLog><Telegram RawData=\"&k;\" /></CommunicationLog>"))


main()
