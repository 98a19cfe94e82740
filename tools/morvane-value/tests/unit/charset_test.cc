// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// UTF-8 as KNX 28.001 strings and terminals carry it, and the conversions
// to and from the ISO-8859-1 of 4.002 and 16.001: only well-formed UTF-8
// is read, and each character reads back to the bytes it came from.

#include "text/charset.h"

#include <string>

#include "gtest/gtest.h"
#include "text/errors.h"

namespace morvane_value {
namespace {

TEST(CharsetTest, DecodeUtf8) {
  static const struct {
    std::string bytes;
    std::size_t length;  // 0: no well-formed sequence at the start
    char32_t code;       // when length > 0
  } kCases[] = {
      // Valid, at the edges of each length.
      {"A", 1, 0x41},
      {std::string(1, '\0'), 1, 0},
      {"\x7F", 1, 0x7F},
      {"\xC2\x80", 2, 0x80},
      {"\xC3\xA4", 2, 0xE4},  // ä
      {"\xDF\xBF", 2, 0x7FF},
      {"\xE0\xA0\x80", 3, 0x800},
      {"\xE2\x82\xAC", 3, 0x20AC},  // €
      {"\xED\x9F\xBF", 3, 0xD7FF},  // below the surrogates
      {"\xEE\x80\x80", 3, 0xE000},  // above them
      {"\xEF\xBF\xBF", 3, 0xFFFF},
      {"\xF0\x90\x80\x80", 4, 0x10000},
      {"\xF0\x9F\x98\x80", 4, 0x1F600},
      {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
      // Only the first character counts.
      {"\xC3\xA4xyz", 2, 0xE4},
      {"A\xFF", 1, 0x41},
      // Over-long forms.
      {"\xC0\x80", 0, 0},
      {"\xC1\xBF", 0, 0},
      {"\xE0\x80\x80", 0, 0},
      {"\xE0\x9F\xBF", 0, 0},
      {"\xF0\x80\x80\x80", 0, 0},
      {"\xF0\x8F\xBF\xBF", 0, 0},
      // Surrogates.
      {"\xED\xA0\x80", 0, 0},
      {"\xED\xAF\xBF", 0, 0},
      {"\xED\xB0\x80", 0, 0},
      {"\xED\xBF\xBF", 0, 0},
      // Truncated, or a continuation byte missing.
      {"", 0, 0},
      {"\xC3", 0, 0},
      {"\xE2\x82", 0, 0},
      {"\xF0\x9F\x98", 0, 0},
      {"\xC3\x41", 0, 0},
      {"\xE2\x28\xA1", 0, 0},
      {"\xE2\x82\xC0", 0, 0},
      {"\xF0\x9F\x98\x41", 0, 0},
      {"\x80", 0, 0},
      {"\xBF\x80", 0, 0},
      // Above U+10FFFF.
      {"\xF4\x90\x80\x80", 0, 0},
      {"\xF5\x80\x80\x80", 0, 0},
      {"\xF7\xBF\xBF\xBF", 0, 0},
      {"\xF8\x88\x80\x80\x80", 0, 0},
      {"\xFE", 0, 0},
      {"\xFF", 0, 0},
      // ISO-8859-1 bytes are no UTF-8: ä, ü and ß of "Grüße".
      {"\xE4", 0, 0},
      {"\xE4"
       "b",
       0, 0},
      {"\xFC\xDF"
       "e",
       0, 0},
      {"\xDF"
       "e",
       0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    char32_t code = 0xFFFFFFFF;
    const std::size_t length = DecodeUtf8(c.bytes, &code);
    EXPECT_EQ(length, c.length);
    if (length == 0 || length != c.length) continue;
    EXPECT_EQ(static_cast<unsigned long>(code),
              static_cast<unsigned long>(c.code));
    // The character writes back to the bytes it was read from.
    std::string again;
    AppendUtf8(code, &again);
    EXPECT_EQ(again, c.bytes.substr(0, length));
  }
}

TEST(CharsetTest, FindInvalidUtf8AndNonAscii) {
  constexpr std::size_t kNone = std::string::npos;
  static const struct {
    std::string text;
    std::size_t invalid;
    std::size_t non_ascii;
  } kCases[] = {
      {"", kNone, kNone},
      {"plain \x7F", kNone, kNone},
      {"Gr\xC3\xBC\xC3\x9F"
       "e \xE2\x82\xAC \xF0\x9F\x98\x80",
       kNone, 2},
      {"Gr\xFC\xDF"
       "e",
       2, 2},  // ISO-8859-1
      {"ok\xC3", 2, 2},
      {"a\xE2\x82\xAC\xF4\x90\x80\x80", 4, 1},
      {"\xED\xA0\x80", 0, 0},
      {"ab\xC0\x80", 2, 2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    EXPECT_EQ(FindInvalidUtf8(c.text), c.invalid);
    EXPECT_EQ(FindNonAscii(c.text), c.non_ascii);
  }
}

TEST(CharsetTest, Latin1BothWays) {
  static const struct {
    std::string utf8;
    std::string latin1;  // or "error: " and the message
  } kCases[] = {
      {"", ""},
      {"Gr\xC3\xBC\xC3\x9F"
       "e",
       "Gr\xFC\xDF"
       "e"},
      {std::string("\0\x7F\xC2\x80\xC3\xBF", 6),
       std::string("\0\x7F\x80\xFF", 4)},
      {"\xE2\x82\xAC",
       "error: character U+20AC '\xE2\x82\xAC' is not in ISO-8859-1"},
      {"\xC4\x80", "error: character U+0100 '\xC4\x80' is not in ISO-8859-1"},
      {"a\xF0\x9F\x98\x80",
       "error: character U+1F600 '\xF0\x9F\x98\x80' is not in ISO-8859-1"},
      {"Gr\xFC\xDF"
       "e",
       "error: the text is not valid UTF-8"},
      {"\xC1\xBF", "error: the text is not valid UTF-8"},  // over-long U+007F
      {"\xC3", "error: the text is not valid UTF-8"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.utf8));
    std::string latin1;
    try {
      latin1 = Utf8ToLatin1(c.utf8);
    } catch (const DataError& e) {
      latin1 = std::string("error: ") + e.what();
    }
    EXPECT_EQ(latin1, c.latin1);
    if (c.latin1.rfind("error: ", 0) != 0) {
      EXPECT_EQ(Latin1ToUtf8(c.latin1), c.utf8);
    }
  }
  // Every ISO-8859-1 byte is a character of its own, and comes back.
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string utf8 = Latin1ToUtf8(all);
  EXPECT_EQ(FindInvalidUtf8(utf8), std::string::npos);
  EXPECT_EQ(utf8.size(), 128u + 2 * 128u);
  EXPECT_EQ(Utf8ToLatin1(utf8), all);
}

}  // namespace
}  // namespace morvane_value
