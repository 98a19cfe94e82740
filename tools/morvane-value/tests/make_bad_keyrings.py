#!/usr/bin/env python3
# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# Writes the changed and hostile keyrings of the keyring tests into a
# folder, from SecureTest.knxkeys of the shared fixtures:
#   changed_senders.knxkeys    a sender added to a group of an interface
#   changed_sequence.knxkeys   a device's sequence number raised by one
#   changed_key.knxkeys        one bit of an encrypted group key flipped
#   removed_group.knxkeys      a group and its key taken out
#   forged_signature.knxkeys   the signature's last bit flipped
#   reordered.knxkeys          attributes reordered, blanks and comments
#                              added: what the signature does not cover
#   cut.knxkeys                the first half of the file
#   cut_key.knxkeys            a key's Base64 cut short
#   short_key.knxkeys          a key of 15 bytes
#   long_value.knxkeys         a Senders list of 300 bytes
#   dtd.knxkeys                a DTD declaring an entity
#   other_root.knxkeys         an ETS project's XML
#   not_xml.knxkeys            binary bytes
#   empty.knxkeys              nothing
#
#   make_bad_keyrings.py FOLDER FIXTURE_FOLDER
import os
import sys


def changed(text, old, new):
    if old not in text:
        sys.exit(f"make_bad_keyrings.py: {old!r} not in SecureTest.knxkeys")
    return text.replace(old, new, 1)


def main():
    folder, fixtures = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(fixtures, "SecureTest.knxkeys"), "rb") as f:
        original = f.read().decode("utf-8")
    group = '<Group Address="1029" Key="+OAsRnyeACX+bUeja9r6mg==" />'
    device = ('<Device IndividualAddress="4.0.9" ToolKey="Ov+HnCVh/87jokTrsRnlfw==" '
              'SequenceNumber="155806854915" />')
    files = {
        "changed_senders": changed(original, 'Senders="4.0.9 5.0.1"',
                                   'Senders="4.0.9 5.0.1 5.0.3"'),
        "changed_sequence": changed(original, 'SequenceNumber="155806854915"',
                                    'SequenceNumber="155806854916"'),
        "changed_key": changed(original, 'Key="B8nWiBBMs/wH3I3aYKmHlw=="',
                               'Key="B8nWiBBMs/wH3I3aYKmHlA=="'),
        "removed_group": changed(original, group, ""),
        "forged_signature": changed(original, 'Signature="4SLrRPMpwFql5ytGzPjeBw=="',
                                    'Signature="4SLrRPMpwFql5ytGzPjeBg=="'),
        "reordered": changed(original, device,
                             '<!-- moved -->\n<Device SequenceNumber="155806854915"\n'
                             '   ToolKey="Ov+HnCVh/87jokTrsRnlfw=="  '
                             'IndividualAddress="4.0.9"></Device>'),
        "cut": original[:len(original) // 2],
        "cut_key": changed(original, 'Key="B8nWiBBMs/wH3I3aYKmHlw=="',
                           'Key="B8nWiBBMs/wH3I3aYKmHl"'),
        "short_key": changed(original, 'Key="B8nWiBBMs/wH3I3aYKmHlw=="',
                             'Key="B8nWiBBMs/wH3I3aYKmH"'),
        "long_value": changed(original, 'Senders="4.0.9 5.0.1"',
                              'Senders="' + " ".join(["15.15.255"] * 30) + '"'),
        "dtd": ('<?xml version="1.0"?>\n<!DOCTYPE Keyring [\n'
                ' <!ENTITY a "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa">\n'
                ' <!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">\n]>\n'
                '<Keyring Project="&b;" />\n'),
        "other_root": ('<?xml version="1.0" encoding="utf-8"?>\n'
                       '<KNX xmlns="http://knx.org/xml/project/20"><Project Id="P-0001" />'
                       '</KNX>\n'),
    }
    for name, text in files.items():
        with open(os.path.join(folder, name + ".knxkeys"), "wb") as f:
            f.write(text.encode("utf-8"))
    with open(os.path.join(folder, "not_xml.knxkeys"), "wb") as f:
        f.write(bytes(range(256)))
    with open(os.path.join(folder, "empty.knxkeys"), "wb"):
        pass


if __name__ == "__main__":
    main()
