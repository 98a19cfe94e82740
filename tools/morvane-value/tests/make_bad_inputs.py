#!/usr/bin/env python3
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# Writes the hostile inputs of the project and log tests into a folder:
#   zip_bomb.knxproj      a project whose 0.xml inflates to 300 MiB
#   lying_bomb.knxproj    the same with its headers claiming 1000 bytes
#   entity_bomb.knxproj   a project whose 0.xml declares nested entities
#   no_project.knxproj    a zip without P-XXXX/ or P-XXXX.zip
#   no_installation.knxproj  project.xml without 0.xml
#   bad_style.knxproj     GroupAddressStyle="Octal"
#   bad_address.knxproj   a group address at Address="70000"
#   truncated.knxproj     the first half of a valid project
#   garbage.knxproj       random bytes
#   garbage.rec           random bytes as a recording
#   garbage_after_frame.rec  a line of frame hex, then random bytes
#   nul_192k.rec          192 KiB of NUL bytes, no newline: one line too long
#   long_attribute.xml    an ETS recording, one Telegram's attribute 15 MiB long
#   too_long_attribute.xml  the same at 20 MiB
#   utf16.xml             an ETS recording in UTF-16
#   dir<ESC>c<BEL>        an empty folder whose name resets a terminal
#   links_bomb.knxproj    one object with a RefId of 64 KiB linked 8192 times
#   too_many_links.knxproj  one object linked 65537 times
#   too_many_addresses.knxproj  65537 group addresses
#   too_many_project_links.knxproj  65 objects linked 65536 times each
#   long_tag.knxproj      a group address whose Name passes 16 MiB
#   long_comment.knxproj  a comment of 17 MiB that holds '<' and '>'
#   markup.knxproj        20 MiB of comments, CDATA, processing instructions
#                         and attributes holding '<', '>', '?', ']' and quotes
#                         (those that they may hold), around
#                         three group addresses in descending order
#   shared_address.knxproj  two group addresses at 1/2/3
#   unknown_types.knxproj  group addresses of types the tool does not know
#   huge_claim.knxproj    a member whose headers claim 4 GiB
#   same_names.knxproj    two members named P-0001/0.xml
#   zipcrypto.knxproj     a protected ETS 4 project, its members stored
#   zipcrypto_password.txt  its password
#   zipcrypto_wrong.txt   a wrong password that its check byte lets pass
#   long_password.txt     a password line of 64 MiB
#   password_1025.txt     a password line of 1025 bytes
#
#   make_bad_inputs.py FOLDER
import os
import random
import struct
import sys
import warnings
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


def ets_recording(attribute):
    """Two telegrams of an ETS group monitor, attribute in the first."""
    telegram = (b'  <Telegram Timestamp="2026-12-23T12:20:16.2720000+00:00"'
                b' Service="L_Data.ind"%s RawData="2900BCE000040A0401008%d" />\n')
    return (b'<?xml version="1.0" encoding="utf-8"?>\n'
            b'<CommunicationLog xmlns="http://knx.org/xml/telegrams/01">\n' +
            telegram % (attribute, 1) + telegram % (b"", 0) + b"</CommunicationLog>\n")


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


def installation(devices, addresses):
    return (b'<KNX xmlns="http://knx.org/xml/project/20"><Project Id="P-0001">'
            b'<Installations><Installation><Topology><Area><Line>' + devices +
            b'</Line></Area></Topology><GroupAddresses><GroupRanges><GroupRange>' +
            addresses + b'</GroupRange></GroupRanges></GroupAddresses>'
            b'</Installation></Installations></Project></KNX>\n')


def linked_device(ref, links):
    return (b'<DeviceInstance Id="P-0001-0_DI-1" Hardware2ProgramRefId="M-0001_H-1">'
            b'<ComObjectInstanceRefs><ComObjectInstanceRef RefId="' + ref +
            b'" DatapointType="DPST-1-1" Links="' + links +
            b'" /></ComObjectInstanceRefs></DeviceInstance>')


def ga(number, raw, name=b"n", dpt=b""):
    return (b'<GroupAddress Id="P-0001-0_GA-%d" Address="%d" Name="%s"%s />'
            % (number, raw, name, b' DatapointType="%s"' % dpt if dpt else b""))


def markup_padding(size):
    """Valid XML of about size bytes whose every kind of markup holds the
    characters that end another kind."""
    piece = (b'<!-- a comment with <GroupAddress Address="9"/> and > inside -->\n'
             b'<![CDATA[ <not a tag> ]] ]> ]]]>'
             b'<?pi holds <, > and ? ?>'
             b'<Trade Name="a &gt; b, \'>\' and --" Comment=\'say "&lt;" >\'></Trade>\r\n'
             b'<Trade\tName = "x"\n/>  text > with &lt; &amp; ]]&gt; \r')
    return piece * (size // len(piece))


def crc32_byte(crc, b):
    return zlib.crc32(bytes([b]), crc ^ 0xFFFFFFFF) ^ 0xFFFFFFFF


class ZipCrypto:
    """The traditional PKWARE encryption of zip."""

    def __init__(self, password):
        self.keys = [0x12345678, 0x23456789, 0x34567890]
        for b in password:
            self.update(b)

    def update(self, b):
        k = self.keys
        k[0] = crc32_byte(k[0], b)
        k[1] = ((k[1] + (k[0] & 0xFF)) * 134775813 + 1) & 0xFFFFFFFF
        k[2] = crc32_byte(k[2], k[1] >> 24)

    def stream_byte(self):
        t = (self.keys[2] | 2) & 0xFFFF
        return ((t * (t ^ 1)) >> 8) & 0xFF

    def encrypt(self, data):
        out = bytearray()
        for b in data:
            out.append(b ^ self.stream_byte())
            self.update(b)
        return bytes(out)

    def decrypt(self, data):
        out = bytearray()
        for b in data:
            p = b ^ self.stream_byte()
            self.update(p)
            out.append(p)
        return bytes(out)


def stored_zip(members, password, rng):
    """A zip of (name, data) members, stored and encrypted with password;
    returns it and the 12-byte encryption header of each member."""
    local, central, headers = b"", b"", []
    for name, data in members:
        crc = zlib.crc32(data)
        header = bytes(rng.randrange(256) for _ in range(11)) + bytes([crc >> 24])
        headers.append(header)
        crypto = ZipCrypto(password)
        body = crypto.encrypt(header) + crypto.encrypt(data)
        fields = struct.pack("<HHHHHIIIHH", 20, 1, 0, 0, 0x21, crc, len(body),
                             len(data), len(name), 0)
        central += (b"PK\x01\x02" + struct.pack("<H", 20) + fields +
                    struct.pack("<HHHII", 0, 0, 0, 0, len(local)) + name)
        local += b"PK\x03\x04" + fields + name + body
    end = struct.pack("<4sHHHHIIH", b"PK\x05\x06", 0, 0, len(members), len(members),
                      len(central), len(local), 0)
    return local + central + end, headers


def zipcrypto_project(folder, rng):
    members = [(b"project.xml", PROJECT_XML),
               (b"0.xml", installation(b"", ga(1, 2563, b"Light", b"DPST-1-1")))]
    inner, headers = stored_zip(members, b"secret", rng)
    with zipfile.ZipFile(os.path.join(folder, "zipcrypto.knxproj"), "w") as z:
        z.writestr("P-0001.zip", inner)
    open(os.path.join(folder, "zipcrypto_password.txt"), "wb").write(b"secret\n")
    # A wrong password whose decryption of project.xml's header ends in the
    # byte of the CRC: it passes the check and decrypts to garbage.
    crc_byte = zlib.crc32(PROJECT_XML) >> 24
    for n in range(1 << 16):
        wrong = b"wrong%d" % n
        if ZipCrypto(wrong).decrypt(headers[0])[11] == crc_byte:
            break
    open(os.path.join(folder, "zipcrypto_wrong.txt"), "wb").write(wrong + b"\n")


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
    with zipfile.ZipFile(out("no_installation.knxproj"), "w") as z:
        z.writestr("P-0001/project.xml", PROJECT_XML)
    with zipfile.ZipFile(out("bad_style.knxproj"), "w") as z:
        z.writestr("P-0001/project.xml", PROJECT_XML.replace(b"ThreeLevel", b"Octal"))
        z.writestr("P-0001/0.xml", b"<KNX/>")
    write_project(out("bad_address.knxproj"), lambda z: z.writestr(
        "P-0001/0.xml", b'<KNX><Project><Installations><Installation><GroupAddresses>\n'
        b'<GroupAddress Id="P-0001-0_GA-1" Address="70000" Name="x" />'
        b'</GroupAddresses></Installation></Installations></Project></KNX>'))
    with zipfile.ZipFile(out("no_project.knxproj"), "w") as z:
        z.writestr("knx_master.xml", b"<KNX/>")
    whole = open(sys.argv[2], "rb").read() if len(sys.argv) > 2 else b""
    open(out("truncated.knxproj"), "wb").write(whole[: len(whole) // 2])
    rng = random.Random(16)
    open(out("garbage.knxproj"), "wb").write(bytes(rng.randrange(256) for _ in range(4096)))
    garbage = bytes(rng.randrange(256) for _ in range(4096))
    open(out("garbage.rec"), "wb").write(garbage)
    open(out("garbage_after_frame.rec"), "wb").write(b"CC\n" + garbage)
    open(out("nul_192k.rec"), "wb").write(bytes(192 << 10))
    for name, size in (("long_attribute.xml", 15), ("too_long_attribute.xml", 20)):
        open(out(name), "wb").write(ets_recording(b' Comment="' + b"a" * (size << 20) + b'"'))
    open(out("utf16.xml"), "wb").write(
        ets_recording(b"").decode().replace("utf-8", "utf-16").encode("utf-16"))
    os.makedirs(out("dir\x1bc\x07"), exist_ok=True)
    write_project(out("links_bomb.knxproj"), lambda z: z.writestr(
        "P-0001/0.xml", installation(linked_device(b"O-" + b"x" * (64 << 10),
                                                   b" ".join([b"GA-1"] * 8192)),
                                     ga(1, 1))))
    write_project(out("too_many_links.knxproj"), lambda z: z.writestr(
        "P-0001/0.xml", installation(linked_device(b"O-1", b" ".join([b"GA-1"] * 65537)),
                                     ga(1, 1))))
    links = b" ".join([b"G"] * 65536)
    write_project(out("too_many_project_links.knxproj"), lambda z: z.writestr(
        "P-0001/0.xml", installation(b"".join(linked_device(b"O-1", links) for _ in range(65)),
                                     ga(1, 1))))
    write_project(out("too_many_addresses.knxproj"), lambda z: z.writestr(
        "P-0001/0.xml", installation(b"", b"".join(ga(i, i % 65536) for i in range(65537)))))
    write_project(out("long_tag.knxproj"), lambda z: z.writestr(
        "P-0001/0.xml", installation(b"", b"\n" + ga(1, 1, b"n" * (16 << 20)))))
    write_project(out("long_comment.knxproj"), lambda z: z.writestr(
        "P-0001/0.xml", installation(b"", b"\n\n<!--" + b"<a>" * ((17 << 20) // 3) + b"-->")))
    write_project(out("markup.knxproj"), lambda z: z.writestr(
        "P-0001/0.xml", installation(markup_padding(10 << 20), markup_padding(4 << 20) +
                                     ga(3, 0x0A05) + markup_padding(3 << 20) +
                                     ga(2, 0x0A04) + markup_padding(3 << 20) +
                                     ga(1, 0x0A03, b"&lt;1&gt;"))))
    write_project(out("shared_address.knxproj"), lambda z: z.writestr(
        "P-0001/0.xml", installation(b"", ga(1, 0x0A03, b"Kitchen") + ga(2, 0x0A04) +
                                     ga(3, 0x0A03, b"Hall", b"DPST-1-1"))))
    write_project(out("unknown_types.knxproj"), lambda z: z.writestr(
        "P-0001/0.xml", installation(b"", ga(1, 0x0A03, b"a", b"DPST-99-1") +
                                     ga(2, 0x0A04, b"b", b"DPST-9-1") +
                                     ga(3, 0x0A05, b"c", b"DPST-99-1") +
                                     ga(4, 0x0A06, b"d", b"DPST-9-99"))))
    with zipfile.ZipFile(out("huge_claim.knxproj"), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("P-0001/project.xml", PROJECT_XML)
        z.writestr("P-0001/0.xml", b"<KNX/>")
    lie_about_size(out("huge_claim.knxproj"), "P-0001/0.xml", 0xFFFFFFFF)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")  # zipfile's "Duplicate name"
        with zipfile.ZipFile(out("same_names.knxproj"), "w") as z:
            z.writestr("P-0001/project.xml", PROJECT_XML)
            z.writestr("P-0001/0.xml", b"<KNX/>")
            z.writestr("P-0001/0.xml", b"<KNX/>")
    zipcrypto_project(folder, rng)
    with open(out("long_password.txt"), "wb") as f:
        f.write(b"p" * (64 << 20) + b"\n")
    open(out("password_1025.txt"), "wb").write(b"p" * 1025 + b"\r\n")
    open(out("entity_bomb.xml"), "wb").write(
        ENTITY_BOMB.replace(b"<KNX><GroupAddresses><GroupAddress Address=\"1\" Name=\"&k;\" />"
                            b"</GroupAddresses></KNX>",
                            b"<CommunicationLog><Telegram RawData=\"&k;\" /></CommunicationLog>"))


main()
