// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Secure APDUs: the secured group telegrams of the xknx keyring
// SecureTest opened to their APDUs, every change to one of them refused,
// replays marked, every malformed form named, and APDUs of every length
// sealed and opened again.

#include "telegrams/secure_apdu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hex_bytes.h"
#include "secure_seal.h"
#include "telegrams/apdu.h"

namespace morvane_value {
namespace {

// The group key of 0/4/0 in SecureTest.knxkeys.
const SecureKey kKey040 = {0xDF, 0xDF, 0x23, 0xA5, 0x9F, 0xBB, 0x40, 0x40,
                           0x40, 0x91, 0xD1, 0xC1, 0x62, 0x08, 0x7E, 0x8B};

// A cEMI L_Data message split into what the MAC covers and the APDU.
struct CemiTelegram {
  SecureFrame frame;
  std::vector<unsigned char> apdu;
};

CemiTelegram FromCemi(const char* hex) {
  const std::vector<unsigned char> bytes = Bytes(hex);
  const std::size_t at = 2 + bytes.at(1);  // message code, additional info
  CemiTelegram t;
  t.frame.frame_format = bytes.at(at + 1) & 0x0F;
  t.frame.source =
      static_cast<std::uint16_t>(bytes.at(at + 2) << 8 | bytes.at(at + 3));
  t.frame.destination =
      static_cast<std::uint16_t>(bytes.at(at + 4) << 8 | bytes.at(at + 5));
  t.apdu.assign(bytes.begin() + static_cast<long>(at) + 7, bytes.end());
  EXPECT_EQ(t.apdu.size(), bytes.at(at + 6) + 1u) << hex;
  return t;
}

SecureResult Open(const CemiTelegram& t, const SecureKey* key = &kKey040,
                  SequenceNumbers* numbers = nullptr) {
  return OpenSecureApdu(t.frame, t.apdu.data(), t.apdu.size(), key, numbers);
}

constexpr const char* kResponse =
    "29003ce0400904001103f110002446cfef4ac085e7092ab062b44d";
constexpr const char* kWrite =
    "29003ce0500104001103f11000254ae1cb67cd98e577b519be47bb";
constexpr const char* kRead =
    "2900bce0500104000e03f11000254ae1cb67cd184afe5744";

TEST(SecureApdu, TheFramesOfSecureTestOpen) {
  static const struct {
    const char* cemi;
    std::uint16_t source;
    std::uint64_t sequence_number;
    const char* plain;
    Telegram::Service service;
    const char* data;
  } kCases[] = {
      {kResponse, 0x4009, 155806854986, "00 40 74 29 29",
       Telegram::Service::kResponse, "74 29 29"},
      {kWrite, 0x5001, 160170101607, "00 80 FF 00 05",
       Telegram::Service::kWrite, "FF 00 05"},
      {kRead, 0x5001, 160170101607, "00 00", Telegram::Service::kRead, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.cemi);
    const CemiTelegram t = FromCemi(c.cemi);
    EXPECT_EQ(t.frame.source, c.source);
    EXPECT_EQ(t.frame.destination, 0x0400);
    ASSERT_TRUE(IsSecureApdu(t.apdu.data(), t.apdu.size()));
    const SecureResult result = Open(t);
    ASSERT_EQ(result.status, SecureStatus::kOpened)
        << SecureStatusText(result.status);
    EXPECT_EQ(result.parts.sequence_number, c.sequence_number);
    EXPECT_EQ(result.parts.Algorithm(), 1u);
    EXPECT_FALSE(result.parts.ToolAccess());
    EXPECT_FALSE(result.replay);
    EXPECT_EQ(result.apdu, Bytes(c.plain));
    // The plain APDU is an ordinary one.
    Telegram telegram;
    std::string error;
    ASSERT_TRUE(
        ParseApdu(result.apdu.data(), result.apdu.size(), &telegram, &error))
        << error;
    EXPECT_EQ(telegram.service, c.service);
    EXPECT_EQ(telegram.data.ToVector(),
              *c.data ? Bytes(c.data) : std::vector<unsigned char>());
  }
}

TEST(SecureApdu, ARaisedSequenceNumberFailsTheMac) {
  CemiTelegram t =
      FromCemi("29003ce0500104001103f11000254ae1cb68cd98e577b519be47bb");
  EXPECT_EQ(Open(t).status, SecureStatus::kMacMismatch);
  EXPECT_TRUE(Open(t).apdu.empty());
  // Read as it is, the sequence number is the raised one.
  EXPECT_EQ(Open(t).parts.sequence_number, 160170101608u);
}

TEST(SecureApdu, EveryChangeIsRefused) {
  const CemiTelegram original = FromCemi(kWrite);
  ASSERT_EQ(Open(original).status, SecureStatus::kOpened);
  // Each bit of the APDU after the APCI: the control field, the sequence
  // number, the encrypted APDU, the MAC.
  for (std::size_t i = 2; i < original.apdu.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      CemiTelegram t = original;
      t.apdu[i] ^= static_cast<unsigned char>(1 << bit);
      SCOPED_TRACE("byte " + std::to_string(i) + " bit " + std::to_string(bit));
      EXPECT_NE(Open(t).status, SecureStatus::kOpened);
    }
  }
  // What the MAC covers of the frame: source, destination, frame format,
  // and the TPCI.
  static const struct {
    const char* what;
    void (*change)(CemiTelegram&);
  } kChanges[] = {
      {"source", [](CemiTelegram& t) { t.frame.source ^= 1; }},
      {"destination", [](CemiTelegram& t) { t.frame.destination = 0x0403; }},
      {"frame format", [](CemiTelegram& t) { t.frame.frame_format = 1; }},
      {"TPCI", [](CemiTelegram& t) { t.apdu[0] = 0x43; }},
  };
  for (const auto& c : kChanges) {
    SCOPED_TRACE(c.what);
    CemiTelegram t = original;
    c.change(t);
    EXPECT_EQ(Open(t).status, SecureStatus::kMacMismatch);
  }
  // Another group's key.
  SecureKey other = kKey040;
  other[15] ^= 1;
  EXPECT_EQ(Open(original, &other).status, SecureStatus::kMacMismatch);
}

TEST(SecureApdu, ReplaysAreOpenedAndMarked) {
  const CemiTelegram write = FromCemi(kWrite), read = FromCemi(kRead),
                     response = FromCemi(kResponse);
  SequenceNumbers numbers;
  const SecureResult first = Open(write, &kKey040, &numbers);
  ASSERT_EQ(first.status, SecureStatus::kOpened);
  EXPECT_FALSE(first.replay);
  // The read carries the write's sequence number: opened, a replay.
  const SecureResult again = Open(read, &kKey040, &numbers);
  ASSERT_EQ(again.status, SecureStatus::kOpened);
  EXPECT_TRUE(again.replay);
  EXPECT_EQ(again.apdu, Bytes("00 00"));
  // Sequence numbers count per sender: 4.0.9 is below 5.0.1 but new.
  EXPECT_FALSE(Open(response, &kKey040, &numbers).replay);
  EXPECT_TRUE(Open(response, &kKey040, &numbers).replay);
  EXPECT_EQ(numbers.Last(0x5001), 160170101607u);
  EXPECT_EQ(numbers.Last(0x4009), 155806854986u);
  EXPECT_FALSE(numbers.Last(0x4001));

  // A telegram that fails its MAC leaves the last valid number alone.
  SequenceNumbers fresh;
  CemiTelegram forged =
      FromCemi("29003ce0500104001103f11000254ae1cb68cd98e577b519be47bb");
  EXPECT_EQ(Open(forged, &kKey040, &fresh).status, SecureStatus::kMacMismatch);
  EXPECT_FALSE(fresh.Last(0x5001));
  EXPECT_FALSE(Open(read, &kKey040, &fresh).replay);

  // Seeded with a sender's number, a telegram must go above it.
  SequenceNumbers seeded;
  seeded.Seed(0x5001, 160170101607);
  EXPECT_TRUE(Open(read, &kKey040, &seeded).replay);
  seeded.Seed(0x5001, 160170101606);
  EXPECT_FALSE(Open(read, &kKey040, &seeded).replay);
  EXPECT_TRUE(Open(write, &kKey040, &seeded).replay);
}

TEST(SecureApdu, WhyItIsNotOpened) {
  static const struct {
    const char* apdu;
    bool key;
    SecureStatus status;
  } kCases[] = {
      // Not APCI 0x3F1: a group write, another APCI, a control TPCI.
      {"00 80 01", true, SecureStatus::kNotSecure},
      {"03 F0 10 00 00 00 00 00 01 00 00 00 00 00", true,
       SecureStatus::kNotSecure},
      {"83 F1 10 00 00 00 00 00 01 00 00 00 00 00", true,
       SecureStatus::kNotSecure},
      {"03", true, SecureStatus::kNotSecure},
      {"", true, SecureStatus::kNotSecure},
      // Shorter than header and MAC: 12 bytes.
      {"03 F1 10 00 00 00 00 00 01 00 00 00", true, SecureStatus::kTooShort},
      {"03 F1", true, SecureStatus::kTooShort},
      // Services other than S-A_Data, whatever the algorithm.
      {"03 F1 12 00 00 00 00 00 01 AA BB CC DD EE", true,
       SecureStatus::kUnknownService},
      {"03 F1 07 00 00 00 00 00 01 AA BB CC DD EE", true,
       SecureStatus::kUnknownService},
      // Algorithms 2 to 7.
      {"03 F1 20 00 00 00 00 00 01 AA BB CC DD EE", true,
       SecureStatus::kUnknownAlgorithm},
      {"03 F1 F8 00 00 00 00 00 01 AA BB CC DD EE", true,
       SecureStatus::kUnknownAlgorithm},
      // Algorithm 0 is taken as it travels, with or without a key.
      {"03 F1 00 00 00 00 00 00 01 00 80 AA BB CC DD", false,
       SecureStatus::kAuthenticatedOnly},
      {"03 F1 08 00 00 00 00 00 01 00 80 AA BB CC DD", true,
       SecureStatus::kAuthenticatedOnly},
      // Encrypted without a key.
      {"03 F1 10 00 00 00 00 00 01 AA BB CC DD EE", false,
       SecureStatus::kNoKey},
      // Header and MAC alone: opened by nothing but the right MAC.
      {"03 F1 10 00 00 00 00 00 01 00 00 00 00", true,
       SecureStatus::kMacMismatch},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.apdu);
    const std::vector<unsigned char> apdu =
        *c.apdu ? Bytes(c.apdu) : std::vector<unsigned char>();
    const SecureResult result =
        OpenSecureApdu(SecureFrame{0x1101, 0x0901, 0}, apdu.data(), apdu.size(),
                       c.key ? &kKey040 : nullptr);
    EXPECT_EQ(result.status, c.status) << SecureStatusText(result.status);
    EXPECT_FALSE(result.replay);
    if (c.status == SecureStatus::kAuthenticatedOnly) {
      EXPECT_EQ(result.apdu, Bytes("00 80"));
    } else {
      EXPECT_TRUE(result.apdu.empty());
    }
    if (c.status >= SecureStatus::kUnknownService) {
      EXPECT_EQ(result.parts.sequence_number, 1u);
      EXPECT_EQ(result.parts.payload_size, apdu.size() - kSecureOverhead);
    }
  }
  // More than 255 bytes of APDU cannot be in B0.
  std::vector<unsigned char> apdu(kSecureOverhead + 256, 0);
  apdu[0] = 0x03;
  apdu[1] = 0xF1;
  apdu[2] = 0x10;
  EXPECT_EQ(
      OpenSecureApdu(SecureFrame{}, apdu.data(), apdu.size(), &kKey040).status,
      SecureStatus::kTooLong);
}

TEST(SecureApdu, ControlFieldAndSequenceNumber) {
  const std::vector<unsigned char> apdu =
      Bytes("03 F1 98 12 34 56 78 9A BC 00 80 AA BB CC DD");
  SecureApdu parts;
  ASSERT_TRUE(ParseSecureApdu(apdu.data(), apdu.size(), &parts));
  EXPECT_TRUE(parts.ToolAccess());
  EXPECT_EQ(parts.Algorithm(), 1u);
  EXPECT_TRUE(parts.SystemBroadcast());
  EXPECT_EQ(parts.Service(), 0u);
  EXPECT_EQ(parts.sequence_number, 0x123456789ABCu);
  EXPECT_EQ(parts.payload, apdu.data() + 9);
  EXPECT_EQ(parts.payload_size, 2u);
  EXPECT_EQ(parts.mac, apdu.data() + 11);
  const std::vector<unsigned char> largest =
      Bytes("03 F1 10 FF FF FF FF FF FF 00 00 00 00");
  ASSERT_TRUE(ParseSecureApdu(largest.data(), largest.size(), &parts));
  EXPECT_EQ(parts.sequence_number, kMaxSequenceNumber);
  EXPECT_FALSE(ParseSecureApdu(largest.data(), largest.size() - 1, &parts));
}

TEST(SecureApdu, SealedApdusOfEveryLengthOpen) {
  // Lengths across the block boundaries of the CBC-MAC (13 bytes of APDU
  // fill B1) and of the key stream (12 after the MAC fill block 0).
  const SecureFrame frame{0x1101, 0x0902, 0x00};
  for (std::size_t length = 1; length <= 255; ++length) {
    SCOPED_TRACE(length);
    std::vector<unsigned char> plain(length);
    for (std::size_t i = 0; i < length; ++i) {
      plain[i] = static_cast<unsigned char>(i * 37 + 11);
    }
    plain[0] = 0x00;
    const std::uint64_t sequence = 0xFFFFFFFFFF00u + length;
    const std::vector<unsigned char> sealed =
        SealSecureApdu(frame, plain, sequence, kKey040);
    const SecureResult result =
        OpenSecureApdu(frame, sealed.data(), sealed.size(), &kKey040);
    ASSERT_EQ(result.status, SecureStatus::kOpened);
    EXPECT_EQ(result.apdu, plain);
    EXPECT_EQ(result.parts.sequence_number, sequence);
    // The last byte of the APDU changed: its MAC no longer fits.
    std::vector<unsigned char> changed = sealed;
    changed[changed.size() - 5] ^= 0x01;
    EXPECT_EQ(
        OpenSecureApdu(frame, changed.data(), changed.size(), &kKey040).status,
        SecureStatus::kMacMismatch);
  }
  // An extended frame format, a numbered TPCI and tool access go into the
  // MAC as they are.
  const SecureFrame extended{0x1101, 0x0902, 0x05};
  const std::vector<unsigned char> plain = Bytes("42 80 01");
  const std::vector<unsigned char> sealed =
      SealSecureApdu(extended, plain, 7, kKey040, 0x90, 0x10);
  const SecureResult result =
      OpenSecureApdu(extended, sealed.data(), sealed.size(), &kKey040);
  ASSERT_EQ(result.status, SecureStatus::kOpened);
  EXPECT_EQ(result.apdu, plain);
  EXPECT_TRUE(result.parts.ToolAccess());
  EXPECT_EQ(OpenSecureApdu(SecureFrame{0x1101, 0x0902, 0x00}, sealed.data(),
                           sealed.size(), &kKey040)
                .status,
            SecureStatus::kMacMismatch);
}

TEST(SecureApdu, EveryStatusHasAText) {
  for (int s = static_cast<int>(SecureStatus::kOpened);
       s <= static_cast<int>(SecureStatus::kMacMismatch); ++s) {
    EXPECT_STRNE(SecureStatusText(static_cast<SecureStatus>(s)), "unknown");
  }
  EXPECT_STREQ(SecureStatusText(SecureStatus::kMacMismatch),
               "MAC check failed (wrong key, or the telegram was changed)");
}

}  // namespace
}  // namespace morvane_value
