// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The address map and ETS datapoint type names.

#include "projects/address_map.h"

#include <algorithm>
#include <string_view>

#include "catalogue/datapoint_id.h"

namespace morvane_value {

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
  DatapointId id;
  if (!ParseDatapointId(first, &id) ||
      id.notation != DatapointIdNotation::kEts) {
    return "";
  }
  return DatapointIdText(id);
}

}  // namespace morvane_value
