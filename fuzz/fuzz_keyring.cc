// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Fuzz target: morvane-value's keyring reader (projects/keyring_reader.h)
// on hostile bytes, the whole input one keyring file. Only DataError may
// be thrown, its message one line without control characters. A file that
// is read is checked with the keys of the passwords of the fixture
// keyrings (derived once): when one matches, opening it must succeed,
// otherwise fail with the one message for a wrong password; either way its
// keys are decrypted, and what comes out is sorted by address, each
// address once, every sequence number within 48 bits.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "projects/keyring.h"
#include "projects/keyring_reader.h"
#include "text/errors.h"

namespace {

using morvane_value::DataError;
using morvane_value::Keyring;
using morvane_value::KeyringFile;
using morvane_value::KeyringKey;

const std::vector<KeyringKey>& Keys() {
  static const std::vector<KeyringKey> keys = [] {
    std::vector<KeyringKey> k;
    for (const char* password :
         {"test", "pwd", "password", "passwordprogetto"}) {
      k.push_back(morvane_value::DeriveKeyringKey(password));
    }
    return k;
  }();
  return keys;
}

void CheckMessage(const char* message) {
  const std::string text = message;
  FUZZ_CHECK(!text.empty(), "an empty message");
  for (unsigned char c : text) {
    FUZZ_CHECK(c >= 0x20 && c != 0x7F, "control character 0x%02X in %s", c,
               text.c_str());
  }
}

template <typename Entry>
void CheckSorted(const std::vector<Entry>& entries, const char* what) {
  for (std::size_t i = 1; i < entries.size(); ++i) {
    FUZZ_CHECK(entries[i - 1].address < entries[i].address, "%s %u after %u",
               what, entries[i].address, entries[i - 1].address);
  }
}

void CheckKeyring(const Keyring& keyring) {
  CheckSorted(keyring.groups, "group");
  CheckSorted(keyring.devices, "device");
  for (const morvane_value::KeyringGroup& group : keyring.groups) {
    FUZZ_CHECK(keyring.FindGroup(group.address) == &group, "group %u not found",
               group.address);
    for (std::size_t i = 1; i < group.senders.size(); ++i) {
      FUZZ_CHECK(group.senders[i - 1] < group.senders[i],
                 "senders of %u unsorted", group.address);
    }
  }
  for (const morvane_value::KeyringDevice& device : keyring.devices) {
    FUZZ_CHECK(keyring.FindDevice(device.address) == &device,
               "device %u not found", device.address);
    FUZZ_CHECK(!device.sequence_number ||
                   *device.sequence_number <= morvane_value::kMaxSequenceNumber,
               "sequence number beyond 48 bits");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::vector<KeyringKey>& keys = Keys();
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  KeyringFile file;
  try {
    file = morvane_value::ReadKeyringFile(in, "k");
  } catch (const DataError& e) {
    CheckMessage(e.what());
    return 0;
  }
  const KeyringKey* matching = nullptr;
  for (const KeyringKey& key : keys) {
    if (morvane_value::SignatureMatches(file, key)) matching = &key;
  }
  try {
    const Keyring keyring =
        morvane_value::OpenKeyring(file, matching ? *matching : keys[0]);
    FUZZ_CHECK(matching != nullptr, "opened without a matching signature");
    CheckKeyring(keyring);
  } catch (const DataError& e) {
    FUZZ_CHECK(matching == nullptr, "refused with a matching signature: %s",
               e.what());
    FUZZ_CHECK(std::string(e.what()) ==
                   "k: wrong password, or the keyring was changed",
               "refused with %s", e.what());
  }
  CheckKeyring(morvane_value::DecryptKeyring(file, keys[0]));
  return 0;
}
