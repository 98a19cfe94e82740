// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Hex payloads as people and recordings write them. The common forms are
// read by a fast path and the rest group by group; both must give the same
// bytes and the same messages, at the edges between them too.

#include "text/hex.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "text/errors.h"

namespace morvane_value {
namespace {

// The bytes as hex pairs, or "error: " and the message.
std::string Read(const std::string& text) {
  std::vector<unsigned char> bytes = {0xEE};  // replaced, not appended to
  try {
    ParseHexPayload(text, &bytes);
  } catch (const DataError& e) {
    return std::string("error: ") + e.what();
  }
  std::string out;
  AppendHex(bytes.data(), bytes.size(), &out);
  return out;
}

TEST(HexTest, FormsOfPayloads) {
  static const struct {
    const char* text;
    const char* read;
  } kCases[] = {
      {"0C1A", "0C 1A"},
      {"0c1a2B", "0C 1A 2B"},
      {"0C 1A", "0C 1A"},
      {"0C:1A\t2B", "0C 1A 2B"},
      {"0C1A 2B3C", "0C 1A 2B 3C"},
      // Where the stride of the first pairs changes.
      {"0C 1A 2B3C", "0C 1A 2B 3C"},
      {"0C 1A2B 3C", "0C 1A 2B 3C"},
      {"0C1A2B 3C 4D", "0C 1A 2B 3C 4D"},
      {"0C 1A  2B", "0C 1A 2B"},
      {"0C1A:", "0C 1A"},
      {"0C 1A 2", "error: malformed hex: '2' has an odd number of digits"},
      {"0C 1A 2B0", "error: malformed hex: '2B0' has an odd number of digits"},
      {"0C1A2B0x3C", "error: malformed hex: 'x' is not a hex digit"},
      {"0C ", "0C"},
      {"0C  1A", "0C 1A"},
      {" 0C", "0C"},
      {"0x0C:0x1A", "0C 1A"},
      {"0C 0x1A", "0C 1A"},
      {"0X0c1a", "0C 1A"},
      {"2900BCE000040A0502008",
       "error: malformed hex: '2900BCE000040A0502008' "
       "has an odd number of digits"},
      {"0C1A2", "error: malformed hex: '0C1A2' has an odd number of digits"},
      {"0C 1", "error: malformed hex: '1' has an odd number of digits"},
      {"0C1G", "error: malformed hex: 'G' is not a hex digit"},
      {"0C1A0x2B", "error: malformed hex: 'x' is not a hex digit"},
      {"0C \xC3\xA4", "error: malformed hex: '\xC3\xA4' is not a hex digit"},
      {"0x", "error: malformed hex: '0x' has no digits"},
      {"", "error: empty payload"},
      {" :\t", "error: empty payload"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.read, Read(c.text)) << "'" << c.text << "'";
  }
}

// Long runs of digits are read many at a time: a character that is no hex
// digit at any place of them, those next to the digits and letters in
// ASCII and bytes above it included, is found there; each digit of the
// three ranges reads as itself.
TEST(HexTest, EveryCharacterInARunOfDigits) {
  const std::string digits = "0123456789abcdefABCDEF0123456789aBcDeF01";
  EXPECT_EQ(Read(digits),
            "01 23 45 67 89 AB CD EF AB CD EF 01 23 45 67 89 AB CD EF 01");
  for (const char bad :
       {'/', ':', '@', 'G', '`', 'g', '\x80', '\xC6', '\xFF', '\0', 'x'}) {
    for (std::size_t at = 0; at < 34; ++at) {
      std::string text = digits;
      text[at] = bad;
      SCOPED_TRACE(at);
      std::vector<unsigned char> bytes;
      EXPECT_FALSE(ParseHexPairs(text, &bytes)) << int(bad);
      unsigned char read[32];
      std::size_t size = 0;
      EXPECT_EQ(ReadHexPairs(text, read, sizeof read, &size), at - at % 2)
          << int(bad);
    }
  }
}

// The pairs a text starts with, up to the first character that is not
// one of them or a single blank after one (a colon included): how many
// characters they took, and their bytes.
TEST(HexTest, PairsATextStartsWith) {
  static const struct {
    const char* text;
    std::size_t read;
    const char* bytes;
  } kCases[] = {
      {"BC 11 00 0A 01 E1 00 80 38 :L_Data", 27, "BC 11 00 0A 01 E1 00 80 38"},
      {"BC110A:x", 6, "BC 11 0A"},
      {"BC 11  0A", 6, "BC 11"},
      {"BC:11", 2, "BC"},
      {"bc\t11\t", 6, "BC 11"},
      {"BC 11 0A 0B 0C 0D 0", 18, "BC 11 0A 0B 0C 0D"},
      {"BC1", 2, "BC"},
      {"B", 0, ""},
      {" BC", 0, ""},
      {":", 0, ""},
      {"", 0, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    unsigned char bytes[32];
    std::size_t size = 0;
    const std::size_t read = ReadHexPairs(c.text, bytes, sizeof bytes, &size);
    EXPECT_EQ(read, c.read);
    if (read == 0) continue;
    std::string out;
    AppendHex(bytes, size, &out);
    EXPECT_EQ(out, c.bytes);
  }
}

}  // namespace
}  // namespace morvane_value
