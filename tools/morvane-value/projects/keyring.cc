// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Looking keys up, and loading a keyring from a file with its password;
// a build without expat or libcrypto says it has no keyring support.

#include "projects/keyring.h"

#include <algorithm>
#include <cerrno>
#include <fstream>

#include "text/errors.h"
#include "text/escape.h"

#if MORVANE_VALUE_SECURE
#include <openssl/crypto.h>

#include "projects/keyring_password.h"
#include "projects/keyring_reader.h"
#endif

namespace morvane_value {
namespace {

// Loads a keyring in a fixed order and then serves lookups from it. LoadKeyring reads the XML,
// gets the password, derives the key and hands both to OpenKeyring, so a malformed file is
// reported before a missing password is. FindGroup and FindDevice share one binary search, which
// relies on groups and devices being sorted by address. KeyringDecryptor pairs the group lookup
// with one set of sequence numbers kept from call to call.
template <typename Entry>
const Entry* FindByAddress(const std::vector<Entry>& entries,
                           std::uint16_t raw) {
  const auto it =
      std::lower_bound(entries.begin(), entries.end(), raw,
                       [](const Entry& entry, std::uint16_t address) {
                         return entry.address < address;
                       });
  // lower_bound stops at the first address not below raw, which may be a larger one: searching 7
  // in 5, 9 lands on 9, so equality must still be checked.
  return it != entries.end() && it->address == raw ? &*it : nullptr;
}

}  // namespace

const KeyringGroup* Keyring::FindGroup(std::uint16_t raw) const {
  return FindByAddress(groups, raw);
}

const KeyringDevice* Keyring::FindDevice(std::uint16_t raw) const {
  return FindByAddress(devices, raw);
}

Keyring LoadKeyring(const std::string& path, const std::string& password_file) {
  const std::string label = EscapeForTerminal(path);
#if MORVANE_VALUE_SECURE
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw DataError("cannot open the keyring " + label + SystemCause(errno));
  }
  const KeyringFile file = ReadKeyringFile(in, label);
  std::optional<std::string> password = KeyringPassword(password_file);
  // No value means that neither a file name nor the variable was given; an empty password is still
  // a value and goes on to the signature check.
  if (!password) {
    throw DataError(label +
                    ": give the keyring's password with "
                    "--keyring-password-file FILE or " +
                    std::string(kKeyringPasswordVariable));
  }
  const KeyringKey key = DeriveKeyringKey(*password);
  OPENSSL_cleanse(password->data(), password->size());
  return OpenKeyring(file, key);
#else
  (void)password_file;
  throw DataError("cannot read the keyring " + label + ": " +
                  LeftOutMessage("support for KNX Data Secure keyrings",
                                 "expat and libcrypto",
                                 "libexpat1-dev libssl-dev"));
#endif
}

#if MORVANE_VALUE_SECURE
KeyringDecryptor::KeyringDecryptor(const Keyring& keyring)
    : _keyring(keyring) {}

void KeyringDecryptor::SeedFromDevices() {
  for (const KeyringDevice& device : _keyring.devices) {
    if (device.sequence_number) {
      _sequence_numbers.Seed(device.address, *device.sequence_number);
    }
  }
}

SecureResult KeyringDecryptor::Open(const SecureFrame& frame,
                                    const unsigned char* apdu,
                                    std::size_t size) {
  const KeyringGroup* group = _keyring.FindGroup(frame.destination);
  // A group the keyring does not list and one listed without a key both give a null key;
  // OpenSecureApdu is called either way and decides the result.
  const SecureKey* key =
      group != nullptr && group->key ? &*group->key : nullptr;
  return OpenSecureApdu(frame, apdu, size, key, &_sequence_numbers);
}
#endif

}  // namespace morvane_value
