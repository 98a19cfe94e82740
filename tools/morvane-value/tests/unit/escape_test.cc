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
      // Every format character: bidirectional marks beyond U+200E/F,
      // the deprecated format controls, zero-width characters, the soft
      // hyphen, and beyond U+FFFF as a surrogate pair.
      {"\xD8\x9C", "\\u061C"},  // Arabic letter mark
      {"\xE2\x81\xAA\xE2\x81\xAF", "\\u206A\\u206F"},
      {"\xE2\x81\xA6\xE2\x81\xA9", "\\u2066\\u2069"},  // isolates
      {"\xE2\x80\x8B\xE2\x81\xA0", "\\u200B\\u2060"},  // zero width
      {"a\xC2\xAD"
       "b",
       "a\\u00ADb"},
      {"\xD8\x80\xDB\x9D", "\\u0600\\u06DD"},
      {"\xEF\xBF\xB9\xEF\xBF\xBB", "\\uFFF9\\uFFFB"},
      {"\xF0\x91\x82\xBD", "\\uD804\\uDCBD"},  // U+110BD
      {"\xF0\x9D\x85\xB3", "\\uD834\\uDD73"},  // U+1D173
      {"\xF3\xA0\x80\x81\xF3\xA0\x81\xBF",
       "\\uDB40\\uDC01\\uDB40\\uDC7F"},  // tags
      // Their neighbours are shown.
      {"\xD8\x9B\xE2\x81\xB0\xEF\xBF\xBC\xF3\xA0\x82\x80",
       "\xD8\x9B\xE2\x81\xB0\xEF\xBF\xBC\xF3\xA0\x82\x80"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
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

TEST(EscapeTest, SurrogatePairsOnlyInPairs) {
  static const struct {
    const char* text;
    std::size_t bad;  // npos: read
  } kCases[] = {
      {"\\uD834\\uDD73", std::string::npos},
      {"a\\udbff\\udfff", std::string::npos},
      {"\\uD834", 0},
      {"x\\uD834\\u0041", 1},
      {"\\uD834\\uD834", 0},
      {"\\uDD73\\uD834", 0},
      {"\\uD834\\uDD7", 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    std::string out;
    std::size_t bad = 99;
    EXPECT_EQ(Unescape(c.text, &out, &bad), c.bad == std::string::npos);
    if (c.bad != std::string::npos) {
      EXPECT_EQ(bad, c.bad);
    }
  }
  std::string out;
  std::size_t bad = 0;
  ASSERT_TRUE(Unescape("\\uD834\\uDD73|\\uDBFF\\uDFFF", &out, &bad));
  EXPECT_EQ(out, "\xF0\x9D\x85\xB3|\xF4\x8F\xBF\xBF");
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
      {"\xD8\x9C\xF3\xA0\x80\x81", R"("\u061C\uDB40\uDC01")"},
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
