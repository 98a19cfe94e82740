// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Text from data on a terminal and in JSON: no control character passes
// raw, and what is escaped reads back to the same bytes.

#include "text/escape.h"

#include <string>

#include "gtest/gtest.h"
#include "text/json_string.h"

namespace morvane_value {
namespace {

TEST(EscapeTest, ControlCharactersBecomeVisible) {
  static const struct {
    std::string raw;
    const char* shown;
  } kCases[] = {
      {"plain", "plain"},
      {"a\nb", "a\\nb"},
      {"\r\t", "\\r\\t"},
      {std::string("A\0B", 3), "A\\x00B"},
      {"\x1B[31m", "\\x1B[31m"},
      {"\x7F", "\\x7F"},
      {"back\\slash", "back\\\\slash"},
      {"\xC2\x85", "\\u0085"},  // C1 NEL
      {"\xEF\xBB\xBF"
       "0C",
       "\\uFEFF0C"},                // byte-order mark
      {"\xE2\x80\xAE", "\\u202E"},  // right-to-left override
      {"\xE2\x80\xA8", "\\u2028"},  // line separator
      {"\xFF\xC3", "\\xFF\\xC3"},   // not UTF-8
      {"Grüße °C", "Grüße °C"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.shown);
    const std::string shown = EscapeForTerminal(c.raw);
    EXPECT_EQ(c.shown, shown);
    for (char ch : shown) {
      const unsigned char b = static_cast<unsigned char>(ch);
      EXPECT_TRUE(b >= 0x20 && b != 0x7F) << "raw control byte";
    }
    std::string back;
    std::size_t bad = 0;
    ASSERT_TRUE(Unescape(shown, &back, &bad));
    EXPECT_EQ(c.raw, back);
  }
}

TEST(EscapeTest, UnknownEscapesAreRefused) {
  for (const char* text : {"\\q", "\\x4", "\\u12", "\\", "ok\\uD800"}) {
    SCOPED_TRACE(text);
    std::string out;
    std::size_t bad = 99;
    EXPECT_FALSE(Unescape(text, &out, &bad));
    EXPECT_EQ(std::string(text).rfind('\\'), bad);
  }
}

TEST(EscapeTest, QuotedForMessages) {
  EXPECT_EQ("'A\\x00B'", QuoteForTerminal(std::string("A\0B", 3)));
}

TEST(EscapeTest, JsonStringsStayValid) {
  static const struct {
    std::string raw;
    const char* json;
  } kCases[] = {
      {"\"\\", R"("\"\\")"},
      {std::string("\0\x1B\x7F", 3), R"("\u0000\u001B\u007F")"},
      {"\xC2\x85\xEF\xBB\xBF", R"("\u0085\uFEFF")"},
      {"\xFF"
       "a",
       R"("\uFFFDa")"},
      {"ä", "\"ä\""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.json);
    std::string out;
    AppendJsonString(c.raw, &out);
    EXPECT_EQ(c.json, out);
  }
}

}  // namespace
}  // namespace morvane_value
