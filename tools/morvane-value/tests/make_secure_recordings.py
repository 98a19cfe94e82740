#!/usr/bin/env python3
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# Writes the secure group telegrams of the shared keyring fixtures
# (../shared/fixtures/keyrings/README.md, with SecureTest.knxkeys) as three
# recordings of the same records: cEMI hex lines, TP1 hex lines (each frame
# as it was on the wire, with its check byte) and an ETS group monitor
# export.
#
#   make_secure_recordings.py OUT_DIR
#
# writes OUT_DIR/secure_cemi.hex, secure_tp1.hex and secure_ets.xml.

import os
import sys

# cEMI L_Data.ind messages, in this order:
FRAMES = [
    # the three secured frames of the fixtures, 4.0.9 and 5.0.1 to 0/4/0
    "29003ce0400904001103f110002446cfef4ac085e7092ab062b44d",
    "29003ce0500104001103f11000254ae1cb67cd98e577b519be47bb",
    # the second with its sequence number raised by one: MAC check fails
    "29003ce0500104001103f11000254ae1cb68cd98e577b519be47bb",
    # the third, the sequence number of the second: a replay
    "2900bce0500104000e03f11000254ae1cb67cd184afe5744",
    # the second to 0/4/1, which has no key
    "29003ce0500104011103f11000254ae1cb67cd98e577b519be47bb",
    # authenticated only (algorithm 0): a write of FF 00 05 in clear
    "29003ce0500104001103f10000254ae1cb69008 0ff0005a1b2c3d4".replace(" ", ""),
    # a plain write of 1 to 0/4/3
    "2900bce050010403010081",
    # shorter than header and MAC, algorithm 2, service 1
    "2900bce05001040 00b03f110000000000001aabbcc".replace(" ", ""),
    "2900bce05001040 00e03f120000000000002 0080a1b2c3d4".replace(" ", ""),
    "2900bce05001040 00e03f111000000000003 0080a1b2c3d4".replace(" ", ""),
]


def tp1(cemi):
    """The TP1 frame of a cEMI L_Data message without additional
    information: control field (ack and confirm bits cleared), for an
    extended frame the second control field, addresses, length, APDU, check
    byte."""
    b = bytes.fromhex(cemi)
    assert b[0] == 0x29 and b[1] == 0
    ctrl1, ctrl2, addresses, length, apdu = b[2], b[3], b[4:8], b[8], b[9:]
    control = (ctrl1 & 0xBC) | 0x10
    if ctrl1 & 0x80:  # standard frame: length in the address type octet
        assert length <= 15
        frame = bytes([control]) + addresses + bytes([(ctrl2 & 0xF0) | length])
    else:
        frame = bytes([control, ctrl2]) + addresses + bytes([length])
    frame += apdu
    check = 0xFF
    for byte in frame:
        check ^= byte
    return (frame + bytes([check])).hex().upper()


def ets(frames):
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             '<CommunicationLog xmlns="http://knx.org/xml/telegrams/01">',
             '  <RecordStart Timestamp="2026-12-24T10:00:00.0000000+00:00" '
             'Mode="GroupMonitor" Host="morvane" ConnectionName="secure" '
             'ConnectionOptions="" ConnectorType="KnxIpTunneling" '
             'MediumType="TP" />']
    for i, cemi in enumerate(frames):
        lines.append(f'  <Telegram Timestamp="2026-12-24T10:00:{i:02}.0000000'
                     f'+00:00" Service="L_Data.ind" FrameFormat="CommonEmi" '
                     f'RawData="{cemi.upper()}" />')
    lines.append('  <RecordStop Timestamp="2026-12-24T10:01:00.0000000'
                 '+00:00" />')
    lines.append('</CommunicationLog>')
    return "\n".join(lines) + "\n"


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "secure_cemi.hex"), "w") as f:
        f.write("".join(cemi + "\n" for cemi in FRAMES))
    with open(os.path.join(out, "secure_tp1.hex"), "w") as f:
        f.write("".join(tp1(cemi) + "\n" for cemi in FRAMES))
    with open(os.path.join(out, "secure_ets.xml"), "w") as f:
        f.write(ets(FRAMES))


if __name__ == "__main__":
    main()
