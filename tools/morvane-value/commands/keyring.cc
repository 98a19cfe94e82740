// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// keyring FILE.knxkeys: what an ETS keyring holds, one line each: the
// keyring itself (project, when and by what it was made), every secured
// group address with whether it has a key and the devices that send to it,
// every device with its sequence number and serial number. Keys are
// printed only with --show-keys. Nothing is printed unless the whole
// keyring was read and its signature matched.

#include "projects/keyring.h"

#include <ostream>
#include <string>

#include "commands/commands.h"
#include "records/record_text.h"
#include "telegrams/address.h"
#include "text/errors.h"
#include "text/escape.h"

namespace morvane_value {
namespace {

std::string KeyHex(const SecureKey& key) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (unsigned char b : key) {
    text += kDigits[b >> 4];
    text += kDigits[b & 15];
  }
  return text;
}

std::string JsonOrNull(const std::string& text) {
  return text.empty() ? std::string("null") : JsonString(text);
}

void AppendText(const Keyring& keyring, bool show_keys, std::string& out) {
  out += "keyring\t" + EscapeForTerminal(keyring.project) + '\t' +
         EscapeForTerminal(keyring.created) + '\t' +
         EscapeForTerminal(keyring.created_by) + '\n';
  for (const KeyringGroup& group : keyring.groups) {
    out += "group\t" +
           FormatGroupAddress(group.address, AddressStyle::kThreeLevel) + '\t';
    if (!group.key) {
      out += "no key";
    } else {
      out += show_keys ? KeyHex(*group.key) : "key";
    }
    out += '\t';
    if (group.senders.empty()) out += '-';
    for (std::size_t i = 0; i < group.senders.size(); ++i) {
      if (i != 0) out += ' ';
      out += FormatIndividualAddress(group.senders[i]);
    }
    out += '\n';
  }
  for (const KeyringDevice& device : keyring.devices) {
    out += "device\t" + FormatIndividualAddress(device.address) + '\t' +
           (device.sequence_number ? std::to_string(*device.sequence_number)
                                   : std::string("-")) +
           '\t' +
           (device.serial_number.empty()
                ? std::string("-")
                : EscapeForTerminal(device.serial_number)) +
           '\n';
  }
}

void AppendJson(const Keyring& keyring, bool show_keys, std::string& out) {
  out += "{\"kind\":\"keyring\",\"project\":" + JsonString(keyring.project) +
         ",\"created\":" + JsonOrNull(keyring.created) +
         ",\"created_by\":" + JsonOrNull(keyring.created_by) + "}\n";
  for (const KeyringGroup& group : keyring.groups) {
    out += "{\"kind\":\"group\",\"address\":\"" +
           FormatGroupAddress(group.address, AddressStyle::kThreeLevel) +
           "\",\"raw\":" + std::to_string(group.address) +
           ",\"has_key\":" + (group.key ? "true" : "false");
    if (show_keys) {
      out += ",\"key\":" +
             (group.key ? '"' + KeyHex(*group.key) + '"' : std::string("null"));
    }
    out += ",\"senders\":[";
    for (std::size_t i = 0; i < group.senders.size(); ++i) {
      if (i != 0) out += ',';
      out += '"' + FormatIndividualAddress(group.senders[i]) + '"';
    }
    out += "]}\n";
  }
  for (const KeyringDevice& device : keyring.devices) {
    out += "{\"kind\":\"device\",\"address\":\"" +
           FormatIndividualAddress(device.address) +
           "\",\"raw\":" + std::to_string(device.address) +
           ",\"sequence_number\":" +
           (device.sequence_number ? std::to_string(*device.sequence_number)
                                   : std::string("null")) +
           ",\"serial_number\":" + JsonOrNull(device.serial_number) + "}\n";
  }
}

}  // namespace

Outcome RunKeyring(const Invocation& invocation, Streams& streams) {
  if (invocation.operands.size() != 1) {
    throw UsageError("keyring needs one FILE.knxkeys");
  }
  const Keyring keyring =
      LoadKeyring(invocation.operands[0], invocation.keyring_password_file);
  std::string out;
  if (invocation.json) {
    AppendJson(keyring, invocation.show_keys, out);
  } else {
    AppendText(keyring, invocation.show_keys, out);
  }
  streams.out << out;
  return Outcome::kDone;
}

}  // namespace morvane_value
