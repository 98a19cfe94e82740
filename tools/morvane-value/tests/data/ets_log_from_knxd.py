#!/usr/bin/env python3
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# Writes an ETS CommunicationLog export of the frames of a knxd
# vbusmonitor1time recording, as ETS's group monitor ("group": one
# L_Data.ind cEMI message per frame) or bus monitor ("bus": one L_Busmon.ind
# per frame with status and timestamp additional information, each followed
# by the acknowledge the bus would carry) writes it.
#
#   ets_log_from_knxd.py group|bus RECORDING > export.xml
import sys


def frames(path):
    date = "2000-01-01"
    for line in open(path, encoding="utf-8"):
        line = line.strip()
        if "L_Busmon:" not in line:
            if len(line) >= 10 and line[4] == "-":
                date = line[:10]
            continue
        time, rest = line.split("L_Busmon:", 1)
        hex_bytes = bytes.fromhex(rest.split(":", 1)[0])
        yield f"{date}T{time.strip()}0000+00:00", hex_bytes


def cemi_data(tp1):
    # TP1 standard frame: ctrl src(2) dst(2) at/hops/length apdu... check.
    ctrl, src, dst, npci = tp1[0], tp1[1:3], tp1[3:5], tp1[5]
    apdu = tp1[6:-1]
    ctrl2 = npci & 0xF0
    return bytes([0x29, 0x00, ctrl, ctrl2]) + src + dst + bytes([len(apdu) - 1]) + apdu


def main():
    mode, path = sys.argv[1], sys.argv[2]
    print('<?xml version="1.0" encoding="utf-8"?>')
    print('<CommunicationLog xmlns="http://knx.org/xml/telegrams/01">')
    print('  <RecordStart Timestamp="2026-12-23T00:00:00.0000000+00:00" '
          f'Mode="{"GroupMonitor" if mode == "group" else "BusMonitor"}" '
          'Host="morvane" ConnectionName="knxd dummy" ConnectionOptions="" '
          'ConnectorType="KnxIpTunneling" MediumType="TP" />')
    stamp = 0x4BB27900
    for when, tp1 in frames(path):
        if mode == "group":
            raw = cemi_data(tp1).hex().upper()
            print(f'  <Telegram Timestamp="{when}" Service="L_Data.ind" '
                  f'FrameFormat="CommonEmi" RawData="{raw}" />')
        else:
            stamp += 0x1234
            info = bytes([0x03, 0x01, 0x05, 0x06, 0x04]) + stamp.to_bytes(4, "big")
            raw = (bytes([0x2B, len(info)]) + info + tp1).hex().upper()
            print(f'  <Telegram Timestamp="{when}" Service="L_Busmon.ind" '
                  f'FrameFormat="CommonEmi" RawData="{raw}" />')
            ack = (bytes([0x2B, len(info)]) + info + bytes([0xCC])).hex().upper()
            print(f'  <Telegram Timestamp="{when}" Service="L_Busmon.ind" '
                  f'FrameFormat="CommonEmi" RawData="{ack}" />')
    print('  <RecordStop Timestamp="2026-12-23T23:59:59.0000000+00:00" />')
    print('</CommunicationLog>')


main()
