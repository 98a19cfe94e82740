// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Datapoint-type ids in the tool's notation and in ETS's, read by one rule
// and written back in the catalogue's canonical form.

#include "catalogue/datapoint_id.h"

#include <string>

#include "gtest/gtest.h"

namespace morvane_value {
namespace {

constexpr DatapointIdNotation kDotted = DatapointIdNotation::kDotted;
constexpr DatapointIdNotation kEts = DatapointIdNotation::kEts;

TEST(DatapointIdTest, OneRuleForBothNotations) {
  static const struct {
    const char* text;
    const char* canonical = nullptr;  // null: refused
    DatapointIdNotation notation = kDotted;
    int main = 0, sub = 0;
  } kCases[] = {
      // The tool's notation: subtypes padded, leading zeros dropped.
      {"9.001", "9.001", kDotted, 9, 1},
      {"9.1", "9.001", kDotted, 9, 1},
      {"9.01", "9.001", kDotted, 9, 1},
      {"9", "9", kDotted, 9, -1},
      {"009.010", "9.010", kDotted, 9, 10},
      {"0.000", "0.000", kDotted, 0, 0},
      {"232.600", "232.600", kDotted, 232, 600},
      {"20.999", "20.999", kDotted, 20, 999},
      // The 1000s range takes a fourth digit, a leading zero none.
      {"20.1000", "20.1000", kDotted, 20, 1000},
      {"22.1010", "22.1010", kDotted, 22, 1010},
      {"9.9999", "9.9999", kDotted, 9, 9999},
      {"1000", "1000", kDotted, 1000, -1},
      {"9.0011", nullptr},
      {"9.0001", nullptr},
      {"0009.001", nullptr},
      {"9.10000", nullptr},
      // ETS's notation, by the same rule for the numbers.
      {"DPST-9-1", "9.001", kEts, 9, 1},
      {"DPST-232-600", "232.600", kEts, 232, 600},
      {"DPST-20-1000", "20.1000", kEts, 20, 1000},
      {"DPST-21-1010", "21.1010", kEts, 21, 1010},
      {"DPST-09-001", "9.001", kEts, 9, 1},
      {"DPT-9", "9", kEts, 9, -1},
      {"DPT-09", "9", kEts, 9, -1},
      {"DPST-9-0011", nullptr},
      {"DPST-9-10000", nullptr},
      {"DPST-9", nullptr},  // DPST names a subtype
      {"DPST-9-", nullptr},
      {"DPST--1", nullptr},
      {"DPT-9-1", nullptr},  // DPT names the main type alone
      {"DPT-", nullptr},
      {"DPT-x", nullptr},
      {"DPST-9.1", nullptr},
      {"dpst-9-1", nullptr},
      {"DPST-9-1-2", nullptr},
      {"DPST-1-1 DPST-1-2", nullptr},  // lists are the caller's to split
      // Nothing around an id, nothing but digits in it.
      {"", nullptr},
      {".", nullptr},
      {"9.", nullptr},
      {".001", nullptr},
      {"9.001.1", nullptr},
      {"9,001", nullptr},
      {"9.001 ", nullptr},
      {" 9.001", nullptr},
      {"+9.001", nullptr},
      {"9.+1", nullptr},
      {"9.-1", nullptr},
      {"-9", nullptr},
      {"0x9", nullptr},
      {"9a", nullptr},
      {"DPST-+9-1", nullptr},
      {"DPST-9- 1", nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    DatapointId id;
    id.main = 77;  // untouched when refused
    const bool read = ParseDatapointId(c.text, &id);
    if (c.canonical == nullptr) {
      EXPECT_FALSE(read);
      EXPECT_EQ(id.main, 77);
      continue;
    }
    ASSERT_TRUE(read);
    EXPECT_EQ(id.notation, c.notation);
    EXPECT_EQ(id.main, c.main);
    EXPECT_EQ(id.sub, c.sub);
    EXPECT_EQ(DatapointIdText(id), c.canonical);
    // The canonical text reads back as the same type, in the tool's notation.
    DatapointId again;
    ASSERT_TRUE(ParseDatapointId(DatapointIdText(id), &again));
    EXPECT_EQ(again.notation, kDotted);
    EXPECT_EQ(again.main, c.main);
    EXPECT_EQ(again.sub, c.sub);
  }
}

}  // namespace
}  // namespace morvane_value
