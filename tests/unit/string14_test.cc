// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The 14-character string: bytes passed unchanged, cut at 14, zeros after
// the text, bytes from position 14 on untouched.

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "morvane/group_value.h"
#include "support/bytes.h"
#include "support/expect_throw_msg.h"

namespace {

using Morvane::BinaryData;
using Morvane::GroupValue;
using Morvane::GroupValueException;
using morvane_test::Bytes;
using morvane_test::Contents;
using V = std::vector<unsigned char>;

// Builds the expected buffer: resize fills short text with zeros, so "Hello" becomes 5 characters
// and 9 zeros, and it would cut longer text at 14.
V Padded(const std::string& text) {
  V bytes(text.begin(), text.end());
  bytes.resize(14, 0x00);
  return bytes;
}

TEST(String14, EncodesAndReadsBack) {
  // Writing copies an embedded zero and what follows it, but reading stops at the first zero, so
  // "AB\0CD" comes back as "AB". That text is built with an explicit length because a plain
  // literal would end at the zero. A text of exactly 14 characters fills the field and has no
  // terminator.
  static const struct {
    std::string text;
    V bytes;
    std::string read_back;
  } kCases[] = {
      {"", V(14, 0x00), ""},
      {"Hello", Padded("Hello"), "Hello"},
      {"KNX 14 letters", Padded("KNX 14 letters"), "KNX 14 letters"},
      {"abcdefghijklmnopqrstuvwxyz", Padded("abcdefghijklmn"),
       "abcdefghijklmn"},
      {std::string("AB\0CD", 5),
       {'A', 'B', 0, 'C', 'D', 0, 0, 0, 0, 0, 0, 0, 0, 0},
       "AB"},
      {"\x80\xC3\xA4\xFF",
       {0x80, 0xC3, 0xA4, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       "\x80\xC3\xA4\xFF"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    GroupValue value;
    value.SetAsString14(c.text);
    EXPECT_EQ(112u, value.GetDefinedSize());
    EXPECT_EQ(c.bytes, Contents(value.GetRawData()));
    EXPECT_EQ(c.read_back, value.GetAsString14());
  }
}

TEST(String14, EveryHighByteTravelsUnchanged) {
  // Steps of 14 fill one whole string each time. The last starts at 0xFE and holds 0xFE, 0xFF and
  // twelve 0x41 fillers; zeros there would end the text early on reading.
  for (unsigned int first = 0x80; first <= 0xFF; first += 14) {
    SCOPED_TRACE(first);
    V bytes;
    for (unsigned int b = first; b < first + 14; ++b)
      bytes.push_back(static_cast<unsigned char>(b <= 0xFF ? b : 0x41));
    const std::string text(bytes.begin(), bytes.end());

    EXPECT_EQ(text, GroupValue(BinaryData(bytes)).GetAsString14());
    GroupValue written;
    written.SetAsString14(text);
    EXPECT_EQ(bytes, Contents(written.GetRawData()));
  }
}

TEST(String14, ShortAndLongBuffers) {
  const GroupValue empty;
  EXPECT_EQ("", empty.GetAsString14());
  EXPECT_EQ(0u, empty.GetDefinedSize());

  const GroupValue one_byte(Bytes({0x5A}));
  EXPECT_EQ(0u, one_byte.GetDefinedSize());
  EXPECT_EQ("Z", one_byte.GetAsString14());

  const V full = Padded("0123456789ABCD");
  // Braces are needed: with parentheses this line would declare a function taking a BinaryData
  // named full.
  const GroupValue fourteen{BinaryData(full)};
  EXPECT_EQ(112u, fourteen.GetDefinedSize());
  EXPECT_EQ("0123456789ABCD", fourteen.GetAsString14());

  // Bytes from position 14 on are neither read nor written.
  V twenty = full;
  twenty.insert(twenty.end(), {'x', 'y', 'z', 'u', 'v', 'w'});
  // The size has to be given, since 20 bytes would derive 160 bits and both calls would throw.
  GroupValue longer(BinaryData(twenty), 112);
  EXPECT_EQ("0123456789ABCD", longer.GetAsString14());
  // Positions 2 to 13 must become zero, or the rest of the old digits would be read after "Hi".
  longer.SetAsString14("Hi");
  V expected = Padded("Hi");
  expected.insert(expected.end(), {'x', 'y', 'z', 'u', 'v', 'w'});
  EXPECT_EQ(expected, Contents(longer.GetRawData()));
  EXPECT_EQ("Hi", longer.GetAsString14());
}

TEST(String14, OtherSizesAreRejectedUntouched) {
  // 16 is what these two bytes would derive, and 120 is one byte more than the 112 required.
  for (unsigned int size : {16u, 120u}) {
    SCOPED_TRACE(size);
    GroupValue value(Bytes({'A', 'B'}), size);
    EXPECT_THROW_MSG(value.GetAsString14(), GroupValueException,
                     "Size mismatch");
    EXPECT_THROW_MSG(value.SetAsString14("xyz"), GroupValueException,
                     "Size mismatch");
    EXPECT_EQ(size, value.GetDefinedSize());
    EXPECT_EQ((V{'A', 'B'}), Contents(value.GetRawData()));
  }
}

}  // namespace
