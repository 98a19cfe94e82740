// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT

#include "records/address_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/errors.h"

namespace morvane_value {
namespace {

// Checks which raw 16-bit group addresses a filter text selects in the three-level, two-level and
// free styles, and which texts are refused. Three packs an address as main in the top 5 bits,
// middle in the next 3 and sub in the low 8, without masking, so 1/2/0 becomes 2048 + 512 = 2560.
// The first test builds a filter per row and probes it with raw values on both sides of each
// pattern's edges; the second expects the constructor itself to throw.
std::uint16_t Three(unsigned main, unsigned middle, unsigned sub) {
  return static_cast<std::uint16_t>(main << 11 | middle << 8 | sub);
}

// The values in out sit just past a bound where they can: 1/4/5-6 takes both ends, so 1/4/4 and
// 1/4/7 must fail.
TEST(AddressFilter, PatternsInEachStyle) {
  static const struct {
    const char* patterns;
    AddressStyle style;
    std::vector<std::uint16_t> in, out;
  } kCases[] = {
      {"1/2/*,1/4/5-6",
       AddressStyle::kThreeLevel,
       {Three(1, 2, 0), Three(1, 2, 255), Three(1, 4, 5), Three(1, 4, 6)},
       {Three(1, 3, 0), Three(1, 4, 4), Three(1, 4, 7), Three(0, 2, 0)}},
      {"2/*",
       AddressStyle::kThreeLevel,
       {Three(2, 0, 0), Three(2, 7, 255)},
       {Three(1, 7, 255), Three(3, 0, 0)}},
      {"*/*/7",
       AddressStyle::kThreeLevel,
       {Three(0, 0, 7), Three(31, 7, 7)},
       {Three(0, 0, 8)}},
      {"31/7/255", AddressStyle::kThreeLevel, {0xFFFF}, {0xFFFE}},
      {"1/100-199",
       AddressStyle::kTwoLevel,
       {1 << 11 | 100, 1 << 11 | 199},
       {1 << 11 | 99, 1 << 11 | 200, 100}},
      {"2560-2600,7", AddressStyle::kFree, {2560, 2600, 7}, {2559, 2601, 8}},
      {"*", AddressStyle::kFree, {0, 65535}, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.patterns);
    const AddressFilter filter(c.patterns, c.style);
    for (std::uint16_t raw : c.in) EXPECT_TRUE(filter.Matches(raw)) << raw;
    for (std::uint16_t raw : c.out) EXPECT_FALSE(filter.Matches(raw)) << raw;
  }
  // A filter built without patterns lets an address through, unlike an empty pattern within a
  // list, which is refused below.
  EXPECT_TRUE(AddressFilter().Matches(1234));
}

TEST(AddressFilter, PatternsThatCannotMatchAreRefused) {
  static const struct {
    const char* patterns;
    AddressStyle style;
    const char* message;
  } kCases[] = {
      {"1/8/*", AddressStyle::kThreeLevel,
       "--filter '1/8/*': the middle group of the three-level style runs "
       "from 0 to 7"},
      {"32/*", AddressStyle::kThreeLevel,
       "--filter '32/*': the main group of the three-level style runs from 0 "
       "to 31"},
      {"1/2/3", AddressStyle::kTwoLevel,
       "--filter '1/2/3': addresses of the two-level style have 2 parts"},
      {"1/2", AddressStyle::kFree,
       "--filter '1/2': addresses of the free style have 1 part"},
      {"1/2/9-3", AddressStyle::kThreeLevel,
       "--filter '1/2/9-3': the range '9-3' is empty"},
      {"1/x/3", AddressStyle::kThreeLevel,
       "--filter '1/x/3': 'x' is not a number, * or A-B"},
      {"1/-2/3", AddressStyle::kThreeLevel,
       "--filter '1/-2/3': '-2' is not a number, * or A-B"},
      {"1/2/3,", AddressStyle::kThreeLevel,
       "--filter '1/2/3,': an empty pattern"},
      {"70000", AddressStyle::kFree,
       "--filter '70000': the address of the free style runs from 0 to "
       "65535"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.patterns);
    try {
      // Construction alone must throw UsageError; getting past it is recorded as a failure and the
      // loop goes on to the next row.
      AddressFilter(c.patterns, c.style);
      ADD_FAILURE() << "accepted";
    } catch (const UsageError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

}  // namespace
}  // namespace morvane_value
