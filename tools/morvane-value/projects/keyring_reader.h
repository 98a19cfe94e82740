// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Reading a keyring (.knxkeys) in steps: the XML first, without the
// password; then the key derived from the password, which checks the
// keyring's signature and decrypts its keys. Built only with expat and
// libcrypto (MORVANE_VALUE_SECURE).
//
// The format: one root element Keyring (attributes Project, CreatedBy,
// Created, Signature), with Interface elements (their Group children name
// the Senders of a group address), GroupAddresses (a Group per secured
// address, its Key encrypted) and Devices (a Device per individual
// address with its SequenceNumber). Group addresses are 16-bit numbers
// (Address="1024" is 0/4/0). Keys are Base64 of AES-128-CBC with the
// keyring's key, no padding, the IV the first 16 bytes of SHA-256 of the
// Created text. The signature is the first 16 bytes of SHA-256 over the
// elements in order (text ignored): for each start the byte 01, its name
// and its attributes but xmlns and Signature, sorted by name, name and
// value; for each end the byte 02; each string as one length byte and its
// bytes; at the end the Base64 of the keyring's key, as a string too.

#ifndef MORVANE_VALUE_PROJECTS_KEYRING_READER_H_
#define MORVANE_VALUE_PROJECTS_KEYRING_READER_H_

#include <array>
#include <cstdint>
#include <istream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "projects/keyring.h"

namespace morvane_value {

// The most bytes a keyring file may hold.
inline constexpr std::uint64_t kKeyringFileCap = std::uint64_t{64} << 20;

// The key that opens a keyring; wiped when it goes.
struct KeyringKey {
  std::array<unsigned char, 16> bytes{};
  KeyringKey() = default;
  KeyringKey(const KeyringKey&) = default;
  KeyringKey& operator=(const KeyringKey&) = default;
  ~KeyringKey();
};

// PBKDF2-HMAC-SHA256 of password (its bytes as given, UTF-8), salt
// "1.keyring.ets.knx.org", 65536 iterations, 16 bytes. Throws DataError
// when libcrypto fails.
KeyringKey DeriveKeyringKey(std::string_view password);

// A keyring as its file holds it, its keys still encrypted.
struct KeyringFile {
  std::string label;  // the file, terminal-safe, for messages
  std::string project, created_by, created;
  std::array<unsigned char, 16> signature{};
  // What the signature covers, but for the key at its end.
  std::string signed_bytes;
  struct EncryptedKey {
    std::uint16_t group = 0;
    std::array<unsigned char, 16> key{};
  };
  std::vector<EncryptedKey> keys;  // in the order of the file
  // By group address: the senders its interfaces name.
  std::map<std::uint16_t, std::set<std::uint16_t>> senders;
  std::vector<KeyringDevice> devices;  // sorted by address
};

// Reads the keyring XML of in (at most kKeyringFileCap bytes). Throws
// DataError starting with label: malformed XML or a DTD, another root
// element, a missing attribute, an address that is none, Base64 that is
// malformed or cut short, a key or signature of the wrong length, a
// sequence number out of range, a group or device listed twice, a name or
// value of more than 255 bytes (the signature cannot cover it).
KeyringFile ReadKeyringFile(std::istream& in, const std::string& label);

// Whether the signature of file matches key: false for a wrong password
// and for a keyring changed after it was signed alike.
bool SignatureMatches(const KeyringFile& file, const KeyringKey& key);

// The keyring of file with its keys decrypted with key, whether or not the
// signature matches (keys decrypted with a wrong key are garbage).
Keyring DecryptKeyring(const KeyringFile& file, const KeyringKey& key);

// DecryptKeyring after SignatureMatches; throws DataError "LABEL: wrong
// password, or the keyring was changed" when it does not match.
Keyring OpenKeyring(const KeyringFile& file, const KeyringKey& key);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_PROJECTS_KEYRING_READER_H_
