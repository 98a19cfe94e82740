// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Reading secure APDUs, the replay check, and opening them with OpenSSL's
// libcrypto: AES-128 in counter mode for the MAC and the APDU, and the
// CBC-MAC over B0, the associated data (the security control field) and
// the plain APDU. The construction is KNX's own, not the CCM of RFC 3610,
// so EVP's CCM mode does not serve.

#include "telegrams/secure_apdu.h"

#if MORVANE_VALUE_SECURE
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>

#include "text/errors.h"
#endif

namespace morvane_value {

bool IsSecureApdu(const unsigned char* apdu, std::size_t size) {
  // A data TPCI (bit 7 clear) and the APCI 0x3F1: bits 1-0 of the first
  // byte and the whole second byte.
  return size >= 2 && (apdu[0] & 0x80) == 0 && (apdu[0] & 0x03) == 0x03 &&
         apdu[1] == 0xF1;
}

bool ParseSecureApdu(const unsigned char* apdu, std::size_t size,
                     SecureApdu* parts) {
  if (!IsSecureApdu(apdu, size) || size < kSecureOverhead) return false;
  parts->control = apdu[2];
  parts->sequence_number = 0;
  for (std::size_t i = 3; i < 9; ++i) {
    parts->sequence_number = parts->sequence_number << 8 | apdu[i];
  }
  parts->payload = apdu + 9;
  parts->payload_size = size - kSecureOverhead;
  parts->mac = apdu + size - 4;
  return true;
}

const char* SecureStatusText(SecureStatus status) {
  switch (status) {
    case SecureStatus::kOpened:
      return "opened";
    case SecureStatus::kNotSecure:
      return "not a secure APDU";
    case SecureStatus::kTooShort:
      return "secure APDU shorter than its header and MAC";
    case SecureStatus::kTooLong:
      return "secure APDU with more than 255 bytes of APDU";
    case SecureStatus::kUnknownService:
      return "secure APDU of an unknown service (not S-A_Data)";
    case SecureStatus::kUnknownAlgorithm:
      return "secure APDU of an unknown security algorithm";
    case SecureStatus::kAuthenticatedOnly:
      return "authenticated only (algorithm 0), its MAC not checked";
    case SecureStatus::kNoKey:
      return "no key for the destination";
    case SecureStatus::kMacMismatch:
      return "MAC check failed (wrong key, or the telegram was changed)";
  }
  return "unknown";
}

void SequenceNumbers::Seed(std::uint16_t sender,
                           std::uint64_t sequence_number) {
  _last[sender] = sequence_number;
}

void SequenceNumbers::Check(std::uint16_t sender, SecureResult* result) {
  if (result->status != SecureStatus::kOpened) return;
  const auto [it, first] = _last.emplace(sender, result->parts.sequence_number);
  if (first) return;
  if (result->parts.sequence_number <= it->second) {
    result->replay = true;
  } else {
    it->second = result->parts.sequence_number;
  }
}

std::optional<std::uint64_t> SequenceNumbers::Last(std::uint16_t sender) const {
  const auto it = _last.find(sender);
  if (it == _last.end()) return std::nullopt;
  return it->second;
}

#if MORVANE_VALUE_SECURE
namespace {

constexpr std::size_t kBlock = 16;
constexpr std::size_t kMacSize = 4;
// B0, the 2-byte length of the associated data and the security control
// field, then at most 255 bytes of APDU, zero-padded to whole blocks.
constexpr std::size_t kMaxMacInput = kBlock + 3 + 255 + kBlock;

struct CipherFree {
  void operator()(EVP_CIPHER_CTX* context) const {
    EVP_CIPHER_CTX_free(context);
  }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherFree>;

[[noreturn]] void CryptoFailed() {
  throw DataError("cannot open a secure telegram (libcrypto failed)");
}

// out = AES-128 in mode over size bytes of in (no padding); the size of a
// CBC input is a multiple of 16.
void Aes(const EVP_CIPHER* mode, const SecureKey& key, const unsigned char* iv,
         const unsigned char* in, std::size_t size, unsigned char* out) {
  const Cipher context(EVP_CIPHER_CTX_new());
  int written = 0, last = 0;
  if (!context ||
      EVP_EncryptInit_ex(context.get(), mode, nullptr, key.data(), iv) != 1 ||
      EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1 ||
      EVP_EncryptUpdate(context.get(), out, &written, in,
                        static_cast<int>(size)) != 1 ||
      EVP_EncryptFinal_ex(context.get(), out + written, &last) != 1 ||
      static_cast<std::size_t>(written + last) != size) {
    CryptoFailed();
  }
}

// The first block of the CBC-MAC: sequence number (6), source (2),
// destination (2), 00, 80 | frame format (a group destination), the TPCI
// byte with the APCI's high bits, F1, 00 and the length of the plain APDU.
void FillB0(const SecureFrame& frame, const unsigned char* apdu,
            std::size_t payload_size, unsigned char* b0) {
  for (std::size_t i = 0; i < 6; ++i) b0[i] = apdu[3 + i];
  b0[6] = static_cast<unsigned char>(frame.source >> 8);
  b0[7] = static_cast<unsigned char>(frame.source);
  b0[8] = static_cast<unsigned char>(frame.destination >> 8);
  b0[9] = static_cast<unsigned char>(frame.destination);
  b0[10] = 0x00;
  b0[11] = static_cast<unsigned char>(0x80 | (frame.frame_format & 0x0F));
  b0[12] = static_cast<unsigned char>((apdu[0] & 0xFC) | 0x03);
  b0[13] = 0xF1;
  b0[14] = 0x00;
  b0[15] = static_cast<unsigned char>(payload_size);
}

// Counter block 0: sequence number, source, destination, 00 00 00 00 01 00.
void FillCounter0(const SecureFrame& frame, const unsigned char* apdu,
                  unsigned char* counter) {
  for (std::size_t i = 0; i < 6; ++i) counter[i] = apdu[3 + i];
  counter[6] = static_cast<unsigned char>(frame.source >> 8);
  counter[7] = static_cast<unsigned char>(frame.source);
  counter[8] = static_cast<unsigned char>(frame.destination >> 8);
  counter[9] = static_cast<unsigned char>(frame.destination);
  counter[10] = counter[11] = counter[12] = counter[13] = 0x00;
  counter[14] = 0x01;
  counter[15] = 0x00;
}

}  // namespace

SecureResult OpenSecureApdu(const SecureFrame& frame, const unsigned char* apdu,
                            std::size_t size, const SecureKey* key,
                            SequenceNumbers* sequence_numbers) {
  SecureResult result;
  if (!IsSecureApdu(apdu, size)) return result;
  if (!ParseSecureApdu(apdu, size, &result.parts)) {
    result.status = SecureStatus::kTooShort;
    return result;
  }
  const SecureApdu& parts = result.parts;
  if (parts.payload_size > 255) {
    result.status = SecureStatus::kTooLong;
    return result;
  }
  if (parts.Service() != 0) {
    result.status = SecureStatus::kUnknownService;
    return result;
  }
  if (parts.Algorithm() == 0) {
    result.status = SecureStatus::kAuthenticatedOnly;
    result.apdu.assign(parts.payload, parts.payload + parts.payload_size);
    return result;
  }
  if (parts.Algorithm() != 1) {
    result.status = SecureStatus::kUnknownAlgorithm;
    return result;
  }
  if (key == nullptr) {
    result.status = SecureStatus::kNoKey;
    return result;
  }

  // The MAC and then the APDU, decrypted with one key stream from counter
  // block 0.
  unsigned char counter[kBlock];
  FillCounter0(frame, apdu, counter);
  unsigned char sealed[kMacSize + 255];
  unsigned char plain[kMacSize + 255];
  std::copy(parts.mac, parts.mac + kMacSize, sealed);
  std::copy(parts.payload, parts.payload + parts.payload_size,
            sealed + kMacSize);
  Aes(EVP_aes_128_ctr(), *key, counter, sealed, kMacSize + parts.payload_size,
      plain);

  // The CBC-MAC of the plain APDU, zero IV, its last block's first bytes.
  unsigned char input[kMaxMacInput] = {};
  FillB0(frame, apdu, parts.payload_size, input);
  input[kBlock] = 0x00;
  input[kBlock + 1] = 0x01;  // one byte of associated data
  input[kBlock + 2] = parts.control;
  std::copy(plain + kMacSize, plain + kMacSize + parts.payload_size,
            input + kBlock + 3);
  const std::size_t used = kBlock + 3 + parts.payload_size;
  const std::size_t padded = (used + kBlock - 1) / kBlock * kBlock;
  unsigned char chained[kMaxMacInput];
  static const unsigned char kZeroIv[kBlock] = {};
  Aes(EVP_aes_128_cbc(), *key, kZeroIv, input, padded, chained);
  if (CRYPTO_memcmp(chained + padded - kBlock, plain, kMacSize) != 0) {
    result.status = SecureStatus::kMacMismatch;
    return result;
  }
  result.status = SecureStatus::kOpened;
  result.apdu.assign(plain + kMacSize, plain + kMacSize + parts.payload_size);
  if (sequence_numbers != nullptr)
    sequence_numbers->Check(frame.source, &result);
  return result;
}
#endif

}  // namespace morvane_value
