// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT

#include "text/csv.h"

#include <gtest/gtest.h>

#include <string>

namespace morvane_value {
namespace {

// Checks that a field is quoted only when it holds a comma, a double quote or a line break, with
// inner quotes doubled.
TEST(Csv, FieldsQuotedWhereTheyMustBe) {
  static const struct {
    const char* field;
    const char* written;
  } kCases[] = {
      {"21.00 °C", "21.00 °C"},
      {"", ""},
      {"Hall, north", "\"Hall, north\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\r", "\"cr\r\""},
      {"'single' and ;", "'single' and ;"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.field);
    // Text already in out must survive, which shows the call appends and adds no separator.
    std::string out = "x,";
    AppendCsvField(c.field, &out);
    EXPECT_EQ(out, std::string("x,") + c.written);
  }
}

}  // namespace
}  // namespace morvane_value
