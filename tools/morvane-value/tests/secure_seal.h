// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The sending side of KNX Data Secure for tests and fuzzing: a plain APDU
// sealed into a secure APDU with a group key. Written apart from the
// tool's opening (telegrams/secure_apdu.cc), block by block on AES-128-ECB
// (the CBC-MAC chained by hand, the counter blocks counted by hand), so
// the two check each other.

#ifndef MORVANE_VALUE_TESTS_SECURE_SEAL_H_
#define MORVANE_VALUE_TESTS_SECURE_SEAL_H_

#include <openssl/evp.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "telegrams/secure_apdu.h"

namespace morvane_value {
namespace test_seal {

// One AES-128 block; aborts when libcrypto fails.
inline void Block(const SecureKey& key, const unsigned char in[16],
                  unsigned char out[16]) {
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  int written = 0;
  if (context == nullptr ||
      EVP_EncryptInit_ex(context, EVP_aes_128_ecb(), nullptr, key.data(),
                         nullptr) != 1 ||
      EVP_CIPHER_CTX_set_padding(context, 0) != 1 ||
      EVP_EncryptUpdate(context, out, &written, in, 16) != 1 || written != 16) {
    std::abort();
  }
  EVP_CIPHER_CTX_free(context);
}

}  // namespace test_seal

// The secure APDU of plain (TPCI first, at most 255 bytes) from frame with
// sequence_number, control (the security control field) and key; tpci is
// the first byte's six high bits (0 for group telegrams).
inline std::vector<unsigned char> SealSecureApdu(
    const SecureFrame& frame, const std::vector<unsigned char>& plain,
    std::uint64_t sequence_number, const SecureKey& key,
    unsigned char control = 0x10, unsigned char tpci = 0x00) {
  unsigned char sequence[6];
  for (int i = 0; i < 6; ++i) {
    sequence[i] = static_cast<unsigned char>(sequence_number >> (8 * (5 - i)));
  }
  const unsigned char addresses[4] = {
      static_cast<unsigned char>(frame.source >> 8),
      static_cast<unsigned char>(frame.source),
      static_cast<unsigned char>(frame.destination >> 8),
      static_cast<unsigned char>(frame.destination)};

  // CBC-MAC: B0, then 00 01 and the control field, then plain, zero-padded.
  std::vector<unsigned char> input(sequence, sequence + 6);
  input.insert(input.end(), addresses, addresses + 4);
  input.push_back(0x00);
  input.push_back(
      static_cast<unsigned char>(0x80 | (frame.frame_format & 0x0F)));
  input.push_back(static_cast<unsigned char>((tpci << 2) | 0x03));
  input.push_back(0xF1);
  input.push_back(0x00);
  input.push_back(static_cast<unsigned char>(plain.size()));
  input.push_back(0x00);
  input.push_back(0x01);
  input.push_back(control);
  input.insert(input.end(), plain.begin(), plain.end());
  while (input.size() % 16 != 0) input.push_back(0x00);
  unsigned char chain[16] = {};
  for (std::size_t at = 0; at < input.size(); at += 16) {
    unsigned char block[16];
    for (int i = 0; i < 16; ++i) block[i] = chain[i] ^ input[at + i];
    test_seal::Block(key, block, chain);
  }

  // The key stream from counter block 0, counted up by its last bytes.
  std::vector<unsigned char> clear(chain, chain + 4);
  clear.insert(clear.end(), plain.begin(), plain.end());
  unsigned char counter[16] = {};
  for (int i = 0; i < 6; ++i) counter[i] = sequence[i];
  for (int i = 0; i < 4; ++i) counter[6 + i] = addresses[i];
  counter[14] = 0x01;
  std::vector<unsigned char> sealed;
  for (std::size_t at = 0; at < clear.size(); at += 16) {
    unsigned char stream[16];
    test_seal::Block(key, counter, stream);
    for (std::size_t i = 0; i < 16 && at + i < clear.size(); ++i) {
      sealed.push_back(clear[at + i] ^ stream[i]);
    }
    for (int i = 15; i >= 0 && ++counter[i] == 0; --i) {
    }
  }

  std::vector<unsigned char> apdu;
  apdu.reserve(3 + 6 + sealed.size());
  apdu.push_back(static_cast<unsigned char>((tpci << 2) | 0x03));
  apdu.push_back(0xF1);
  apdu.push_back(control);
  for (unsigned char b : sequence) apdu.push_back(b);
  for (std::size_t i = 4; i < sealed.size(); ++i) apdu.push_back(sealed[i]);
  for (std::size_t i = 0; i < 4; ++i) apdu.push_back(sealed[i]);
  return apdu;
}

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TESTS_SECURE_SEAL_H_
