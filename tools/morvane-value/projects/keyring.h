// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The KNX Data Secure keys of an installation, from the keyring ETS 5 and
// 6 export (.knxkeys, for the whole project or for one interface): for
// each secured group address its key and the devices that send to it, for
// each device its sequence number. The keyring is protected by a password
// and signed; projects/keyring_reader.h reads it. Its password comes from
// a file (--keyring-password-file) or the environment
// (MORVANE_KEYRING_PASSWORD), never from the command line, and neither
// password nor keys are ever printed unless asked for.

#ifndef MORVANE_VALUE_PROJECTS_KEYRING_H_
#define MORVANE_VALUE_PROJECTS_KEYRING_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "telegrams/secure_apdu.h"

namespace morvane_value {

inline constexpr char kKeyringPasswordVariable[] = "MORVANE_KEYRING_PASSWORD";

struct KeyringGroup {
  std::uint16_t address = 0;  // raw
  // None when an interface names the address but the keyring holds no key
  // for it.
  std::optional<SecureKey> key;
  // Individual addresses (raw) that send to it, from every interface of
  // the keyring; sorted, each once.
  std::vector<std::uint16_t> senders;
};

struct KeyringDevice {
  std::uint16_t address = 0;  // individual address, raw
  // The last sequence number the device had sent when the keyring was
  // exported; none when the keyring gives none.
  std::optional<std::uint64_t> sequence_number;
  std::string serial_number;  // as the keyring writes it; "" for none
};

struct Keyring {
  std::string project;                 // the project's name (UTF-8)
  std::string created_by;              // "ETS 5.7.7 (Build 1428)", "6.3.1"
  std::string created;                 // "2023-01-30T19:17:06"
  std::vector<KeyringGroup> groups;    // sorted by address, each once
  std::vector<KeyringDevice> devices;  // sorted by address, each once

  const KeyringGroup* FindGroup(std::uint16_t raw) const;
  const KeyringDevice* FindDevice(std::uint16_t raw) const;
};

// The keyring file at path, opened with the password from password_file
// (its first line) or else MORVANE_KEYRING_PASSWORD. Throws DataError
// naming the file: one that cannot be read or is no keyring, no password
// given, and "FILE: wrong password, or the keyring was changed" when the
// signature does not match, which is all a wrong password shows. In a
// build without expat or libcrypto, a DataError saying so.
Keyring LoadKeyring(const std::string& path, const std::string& password_file);

#if MORVANE_VALUE_SECURE
// Opens the secure group telegrams of one recording or bus with the keys
// of a keyring, checking replays across them.
class KeyringDecryptor {
 public:
  // keyring must outlive the decryptor.
  explicit KeyringDecryptor(const Keyring& keyring);

  // Takes the devices' sequence numbers of the keyring as the last valid
  // ones, so that any telegram sent before its export counts as a replay:
  // right for a live bus, wrong for an older recording.
  void SeedFromDevices();

  // Opens apdu (TPCI first) of frame with the key of frame.destination.
  SecureResult Open(const SecureFrame& frame, const unsigned char* apdu,
                    std::size_t size);

 private:
  const Keyring& _keyring;
  SequenceNumbers _sequence_numbers;
};
#endif

}  // namespace morvane_value

#endif  // MORVANE_VALUE_PROJECTS_KEYRING_H_
