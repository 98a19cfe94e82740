// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Patterns of group addresses, compiled into one bit per address.

#include "records/address_filter.h"

#include <string>

#include "text/errors.h"
#include "text/escape.h"
#include "text/numbers.h"

namespace morvane_value {
namespace {

// Compiles a comma-separated pattern list into a bitset with one bit per 16-bit group address, so
// that a later match is a single bit test. The constructor cuts the list at commas, Add cuts a
// pattern at slashes, and PartRange and PartNumber turn a part into an inclusive range checked
// against its level. Add then sets the bit of each combination of those ranges, so overlapping
// patterns simply merge. Malformed input leaves through UsageError before _matching is assigned.
struct Range {
  unsigned int low, high;
};

[[noreturn]] void Refuse(std::string_view pattern, const std::string& why) {
  throw UsageError("--filter " + QuoteForTerminal(pattern) + ": " + why);
}

unsigned int PartNumber(std::string_view pattern, std::string_view text,
                        const AddressLevels& levels, unsigned int level) {
  long long value = 0;
  const bool digits =
      !text.empty() && text.find_first_not_of("0123456789") == text.npos;
  // The digit check runs first, so a sign, a space or an empty part is refused whatever
  // ParseInteger would accept.
  if (!digits || ParseInteger(text, &value) != NumberStatus::kOk) {
    Refuse(pattern, QuoteForTerminal(text) + " is not a number, * or A-B");
  }
  if (value > levels.max[level]) {
    Refuse(pattern, "the " + std::string(levels.names[level]) + " of the " +
                        levels.style + " style runs from 0 to " +
                        std::to_string(levels.max[level]));
  }
  return static_cast<unsigned int>(value);
}

Range PartRange(std::string_view pattern, std::string_view part,
                const AddressLevels& levels, unsigned int level) {
  if (part == "*") return {0, levels.max[level]};
  const std::size_t dash = part.find('-');
  // Without a dash between two ends the whole part goes to PartNumber: "5" gives {5, 5}, while
  // "-5" and "5-" are refused there because a dash is no digit.
  if (dash == part.npos || dash == 0 || dash + 1 == part.size()) {
    const unsigned int n = PartNumber(pattern, part, levels, level);
    return {n, n};
  }
  const Range range = {
      PartNumber(pattern, part.substr(0, dash), levels, level),
      PartNumber(pattern, part.substr(dash + 1), levels, level)};
  if (range.low > range.high) {
    Refuse(pattern, "the range " + QuoteForTerminal(part) + " is empty");
  }
  return range;
}

// Sets the bits of every address pattern stands for.
void Add(std::string_view pattern, const AddressLevels& levels,
         std::bitset<65536>* matching) {
  Range ranges[3] = {};
  unsigned int count = 0;
  for (std::size_t start = 0;;) {
    const std::size_t slash = pattern.find('/', start);
    // Checked before the part is parsed, so ranges is never written at or beyond levels.count.
    if (count == levels.count) {
      Refuse(pattern, "addresses of the " + std::string(levels.style) +
                          " style have " + std::to_string(levels.count) +
                          (levels.count == 1 ? " part" : " parts"));
    }
    // After the last slash the length wraps to a huge number, which substr clips to the end of the
    // pattern.
    ranges[count] =
        PartRange(pattern, pattern.substr(start, slash - start), levels, count);
    ++count;
    if (slash == pattern.npos) break;
    start = slash + 1;
  }
  for (; count < levels.count; ++count) ranges[count] = {0, levels.max[count]};
  // Walk the ranges level by level; at most 65,536 addresses in all.
  const auto walk = [&](auto&& self, unsigned int level,
                        unsigned int raw) -> void {
    if (level == levels.count) {
      matching->set(raw);
      return;
    }
    for (unsigned int n = ranges[level].low; n <= ranges[level].high; ++n) {
      self(self, level + 1, raw | n << levels.shift[level]);
    }
  };
  walk(walk, 0, 0);
}

}  // namespace

AddressFilter::AddressFilter(std::string_view patterns, AddressStyle style) {
  const AddressLevels& levels = LevelsOf(style);
  auto matching = std::make_shared<std::bitset<65536>>();
  for (std::size_t start = 0;;) {
    const std::size_t comma = patterns.find(',', start);
    const std::string_view pattern = patterns.substr(start, comma - start);
    // Also catches an empty list and a comma at the end, where start equals the size and substr
    // gives an empty view.
    if (pattern.empty()) {
      throw UsageError("--filter " + QuoteForTerminal(patterns) +
                       ": an empty pattern");
    }
    Add(pattern, levels, matching.get());
    if (comma == patterns.npos) break;
    start = comma + 1;
  }
  // Non-null from here on, so MatchesAll is false even for "*", and TelegramRecordWriter::Write
  // then leaves out records that are no group telegrams.
  _matching = std::move(matching);
}

}  // namespace morvane_value
