// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The address map and ETS datapoint type names.

#include "projects/address_map.h"

#include <algorithm>
#include <charconv>


namespace morvane_value {
namespace {

bool ParseUnsigned(std::string_view text, unsigned int& value) {
  if (text.empty() || text.size() > 5) return false;
  const auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

const char* DptSourceName(DptSource source) {
  switch (source) {
    case DptSource::kGroupAddress:
      return "ga";
    case DptSource::kLinked:
      return "linked";
    case DptSource::kMap:
      return "map";
    case DptSource::kNone:
      break;
  }
  return nullptr;
}

void AddressMap::Add(GroupAddressEntry entry) {
  const auto at = std::lower_bound(
      _entries.begin(), _entries.end(), entry.raw,
      [](const GroupAddressEntry& e, std::uint16_t raw) { return e.raw < raw; });
  if (at != _entries.end() && at->raw == entry.raw) {
    *at = std::move(entry);
  } else {
    _entries.insert(at, std::move(entry));
  }
}

const GroupAddressEntry* AddressMap::Find(std::uint16_t raw) const {
  const auto at = std::lower_bound(
      _entries.begin(), _entries.end(), raw,
      [](const GroupAddressEntry& e, std::uint16_t r) { return e.raw < r; });
  return at != _entries.end() && at->raw == raw ? &*at : nullptr;
}

std::string DptIdFromEts(const std::string& value) {
  const std::size_t begin = value.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return "";
  const std::size_t end = value.find_first_of(" \t\r\n", begin);
  const std::string_view first =
      std::string_view(value).substr(begin, end - begin);
  unsigned int main = 0, sub = 0;
  if (first.rfind("DPST-", 0) == 0) {
    const std::string_view rest = first.substr(5);
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos || !ParseUnsigned(rest.substr(0, dash), main) ||
        !ParseUnsigned(rest.substr(dash + 1), sub) || sub > 999) {
      return "";
    }
    std::string text = std::to_string(sub);
    return std::to_string(main) + '.' + std::string(3 - text.size(), '0') + text;
  }
  if (first.rfind("DPT-", 0) == 0 && ParseUnsigned(first.substr(4), main)) {
    return std::to_string(main);
  }
  return "";
}

}  // namespace morvane_value
