// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// --filter PATTERNS: which group addresses a record is printed for. A
// comma-separated list of patterns in the address style of the project or
// map; each part of a pattern is a number, `*` or a range `A-B`, and parts
// left out at the end stand for `*`: "1/2/*,1/4/5-6" and "2/*" in the
// three-level style, "1/100-199" in the two-level one, "2560-2600" free.
// A telegram to a device (not to a group) matches no pattern.

#ifndef MORVANE_VALUE_RECORDS_ADDRESS_FILTER_H_
#define MORVANE_VALUE_RECORDS_ADDRESS_FILTER_H_

#include <bitset>
#include <cstdint>
#include <memory>
#include <string_view>

#include "telegrams/address.h"

namespace morvane_value {

class AddressFilter {
 public:
  // Every address.
  AddressFilter() = default;

  // Throws UsageError for a pattern that is malformed or cannot match in
  // style (a part beyond its level's range, more parts than the style has,
  // a range whose start lies above its end), naming the pattern.
  AddressFilter(std::string_view patterns, AddressStyle style);

  // Whether every address matches: no patterns were given.
  bool MatchesAll() const { return !_matching; }

  bool Matches(std::uint16_t group_address) const {
    return !_matching || _matching->test(group_address);
  }

 private:
  std::shared_ptr<const std::bitset<65536>> _matching;  // null: every one
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_RECORDS_ADDRESS_FILTER_H_
