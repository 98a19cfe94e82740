// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// KNX Data Secure on group telegrams: the secure APDU (APCI 0x3F1) that
// carries an encrypted and authenticated APDU, and its opening with the
// group key of its destination.
//
// A secure APDU is, after the TPCI/APCI bytes 03 F1: the security control
// field (bit 7 tool access; bits 6-4 the algorithm, 1 encrypted and
// authenticated, 0 authenticated only; bit 3 system broadcast; bits 2-0 the
// service, 0 for S-A_Data), a 6-byte big-endian sequence number, the
// encrypted APDU (TPCI first) and a 4-byte MAC. Encryption and MAC are
// AES-128 in a KNX-specific CCM construction over the frame's sequence
// number, addresses and frame format, so a telegram cannot be moved to
// another destination or sender unnoticed.
//
// Reading the parts needs nothing; opening needs libcrypto, and is built
// only with MORVANE_VALUE_SECURE (expat and libcrypto found).

#ifndef MORVANE_VALUE_TELEGRAMS_SECURE_APDU_H_
#define MORVANE_VALUE_TELEGRAMS_SECURE_APDU_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace morvane_value {

// An AES-128 key: a group key, a tool key.
using SecureKey = std::array<unsigned char, 16>;

// The largest sequence number: 48 bits.
inline constexpr std::uint64_t kMaxSequenceNumber =
    (std::uint64_t{1} << 48) - 1;

// What of the frame the MAC covers besides the APDU. Priority, repeat flag
// and hop count are not covered; a standard frame counts as an extended one
// with frame format 0.
struct SecureFrame {
  std::uint16_t source = 0;       // individual address, raw
  std::uint16_t destination = 0;  // group address, raw
  // The low four bits of an extended frame's second control field (the
  // extended frame format); 0 for a standard frame.
  unsigned char frame_format = 0;
};

// Whether apdu (TPCI first, as ParseApdu takes it) has the APCI 0x3F1 of
// a secure APDU.
bool IsSecureApdu(const unsigned char* apdu, std::size_t size);

// The bytes 03 F1, security control field, sequence number and MAC.
inline constexpr std::size_t kSecureOverhead = 2 + 1 + 6 + 4;

// The parts of a secure APDU, unchecked.
struct SecureApdu {
  unsigned char control = 0;  // the security control field
  std::uint64_t sequence_number = 0;
  // The APDU as it travels (encrypted unless authenticated only) and the
  // MAC (encrypted likewise); both point into the bytes read.
  const unsigned char* payload = nullptr;
  std::size_t payload_size = 0;
  const unsigned char* mac = nullptr;  // 4 bytes

  bool ToolAccess() const { return (control & 0x80) != 0; }
  unsigned int Algorithm() const { return (control >> 4) & 7; }
  bool SystemBroadcast() const { return (control & 0x08) != 0; }
  unsigned int Service() const { return control & 7; }
};

// Reads the parts of a secure APDU; false when apdu is none (IsSecureApdu)
// or shorter than its header and MAC (kSecureOverhead bytes).
bool ParseSecureApdu(const unsigned char* apdu, std::size_t size,
                     SecureApdu* parts);

// What opening a secure APDU came to.
enum class SecureStatus {
  kOpened,             // MAC checked, APDU decrypted
  kNotSecure,          // not APCI 0x3F1
  kTooShort,           // shorter than header and MAC
  kTooLong,            // more than 255 bytes of APDU
  kUnknownService,     // service bits not 0 (S-A_Data)
  kUnknownAlgorithm,   // algorithm bits neither 0 nor 1
  kAuthenticatedOnly,  // algorithm 0: the APDU travels in clear, unchecked
  kNoKey,              // no key for the destination
  kMacMismatch,        // wrong key, or the telegram was changed
};

// "MAC check failed (wrong key, or the telegram was changed)", ...; for
// messages and records.
const char* SecureStatusText(SecureStatus status);

struct SecureResult {
  SecureStatus status = SecureStatus::kNotSecure;
  // Unless kNotSecure or kTooShort: the parts as read (pointing into the
  // bytes given).
  SecureApdu parts;
  // kOpened: the plain APDU (TPCI first, for ParseApdu). kAuthenticatedOnly:
  // the APDU as it travels, its MAC not checked. Else empty.
  std::vector<unsigned char> apdu;
  // kOpened: the sequence number is not above the last valid one of the
  // sender (SequenceNumbers), so the telegram is a replay.
  bool replay = false;
};

// The last valid sequence number of each sender, for the replay check: a
// telegram counts only if its sequence number is greater than the last
// valid one of its sender.
class SequenceNumbers {
 public:
  // Sets the last valid sequence number of sender (from a keyring's
  // devices: what they had sent when it was exported).
  void Seed(std::uint16_t sender, std::uint64_t sequence_number);

  // Marks result (kOpened only) a replay when its sequence number is not
  // above the last valid one of sender, and otherwise makes it the last
  // valid one.
  void Check(std::uint16_t sender, SecureResult* result);

  // The last valid sequence number of sender, if any.
  std::optional<std::uint64_t> Last(std::uint16_t sender) const;

 private:
  std::unordered_map<std::uint16_t, std::uint64_t> _last;
};

#if MORVANE_VALUE_SECURE
// Opens the secure APDU apdu (TPCI first) of frame with key, the group key
// of frame.destination (null: none known). When sequence_numbers is given,
// an opened APDU goes through its replay check. Never throws for the
// bytes; libcrypto failing is a DataError.
SecureResult OpenSecureApdu(const SecureFrame& frame, const unsigned char* apdu,
                            std::size_t size, const SecureKey* key,
                            SequenceNumbers* sequence_numbers = nullptr);
#endif

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TELEGRAMS_SECURE_APDU_H_
