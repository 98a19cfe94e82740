// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// JSON objects member by member: commas and braces in their places, every
// kind of value, and names and strings escaped as AppendJsonString escapes
// them, whether they need it or not.

#include "text/json_writer.h"

#include <climits>
#include <string>

#include "gtest/gtest.h"
#include "text/json_string.h"

namespace morvane_value {
namespace {

TEST(JsonWriterTest, EmptyObject) {
  std::string out = "x";
  JsonObject(&out).Close();
  EXPECT_EQ(out, "x{}");
}

TEST(JsonWriterTest, EveryKindOfValue) {
  std::string out;
  const unsigned char bytes[] = {0x0C, 0x1A, 0xFF};
  JsonObject object(&out);
  object.String("s", "text")
      .StringOrNull("empty", "")
      .StringOrNull("full", "x")
      .Raw("raw", "[1,2]")
      .Integer("zero", 0)
      .Integer("min", LLONG_MIN)
      .Number("double", 670433.28)
      .Number("whole", -273.0)
      .Bool("yes", true)
      .Bool("no", false)
      .Null("none")
      .Hex("bytes", bytes, sizeof bytes)
      .Hex("nothing", bytes, 0);
  object.Member("own")->append("21.0");
  JsonObject inner = object.Object("inner");
  inner.Integer("a", 1);
  JsonObject innermost = inner.Object("b");
  innermost.Close();
  inner.Close();
  object.Object("last").Close();
  object.Close();
  EXPECT_EQ(out,
            R"({"s":"text","empty":null,"full":"x","raw":[1,2],"zero":0,)"
            R"("min":-9223372036854775808,"double":670433.28,"whole":-273,)"
            R"("yes":true,"no":false,"none":null,"bytes":"0C 1A FF",)"
            R"("nothing":"","own":21.0,"inner":{"a":1,"b":{}},"last":{}})");
}

// Names and string values come out exactly as AppendJsonString writes
// them, at the edges of what is copied unescaped too.
TEST(JsonWriterTest, StringsAreEscapedAsJsonStrings) {
  static const std::string kTexts[] = {
      "",
      "plain ASCII ~ !",
      "quote \" in",
      "back\\slash",
      "tab\there",
      std::string("nul\0", 4),
      "\x1F",
      " ",
      "~",
      "\x7F",
      "\x80",      // a lone continuation byte
      "\xFF\xC3",  // not UTF-8
      "Grüße °C",
      "\xEF\xBB\xBF"
      "bom",       // invisible
      "\xC2\x85",  // C1 NEL
  };
  for (const std::string& text : kTexts) {
    std::string expected;
    AppendJsonString(text, &expected);
    SCOPED_TRACE(expected);
    std::string out;
    JsonObject(&out).String(text, text).Close();
    EXPECT_EQ(out, "{" + expected + ":" + expected + "}");
  }
}

TEST(JsonWriterTest, AppendsToWhatIsThere) {
  std::string out = "[";
  JsonObject(&out).Integer("a", 1).Close();
  out += ',';
  JsonObject(&out).Integer("b", 2).Close();
  out += ']';
  EXPECT_EQ(out, R"([{"a":1},{"b":2}])");
}

}  // namespace
}  // namespace morvane_value
