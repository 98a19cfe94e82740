// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The address map and ETS datapoint type names.

#include "projects/address_map.h"

#include <algorithm>
#include <string_view>

#include "catalogue/datapoint_id.h"

namespace morvane_value {

// Keeps group address entries in a vector sorted by raw, one entry per address, so that Find can
// use binary search. Add places a single entry and AddAll merges a batch in one pass; in both, a
// later entry replaces an earlier one. Two helpers stand apart: one names the source of a
// datapoint type, with null for kNone, the other reads an ETS type name.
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
  const auto at =
      std::lower_bound(_entries.begin(), _entries.end(), entry.raw,
                       [](const GroupAddressEntry& e, std::uint16_t raw) {
                         return e.raw < raw;
                       });
  if (at != _entries.end() && at->raw == entry.raw) {
    *at = std::move(entry);
  } else {
    _entries.insert(at, std::move(entry));
  }
}

void AddressMap::AddAll(std::vector<GroupAddressEntry> entries) {
  const auto by_raw = [](const GroupAddressEntry& a,
                         const GroupAddressEntry& b) { return a.raw < b.raw; };
  // Stability keeps entries of one address in input order, so the last one given ends its run and
  // wins.
  std::stable_sort(entries.begin(), entries.end(), by_raw);
  // The last of each run of one address, and of the two lists the new one.
  std::vector<GroupAddressEntry> merged;
  merged.reserve(_entries.size() + entries.size());
  auto old = _entries.begin();
  for (auto at = entries.begin(); at != entries.end(); ++at) {
    if (at + 1 != entries.end() && (at + 1)->raw == at->raw) continue;
    while (old != _entries.end() && old->raw < at->raw)
      merged.push_back(std::move(*old++));
    // The old entry is passed over, not merged, as the new one replaces it.
    if (old != _entries.end() && old->raw == at->raw) ++old;
    merged.push_back(std::move(*at));
  }
  while (old != _entries.end()) merged.push_back(std::move(*old++));
  _entries = std::move(merged);
}

// The pointer leads into _entries, so a later Add or AddAll can invalidate it.
const GroupAddressEntry* AddressMap::Find(std::uint16_t raw) const {
  const auto at = std::lower_bound(
      _entries.begin(), _entries.end(), raw,
      [](const GroupAddressEntry& e, std::uint16_t r) { return e.raw < r; });
  return at != _entries.end() && at->raw == raw ? &*at : nullptr;
}

std::string DptIdFromEts(const std::string& value) {
  const std::size_t begin = value.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return "";
  // Only the first word counts. Without a blank after it, end is npos and substr stops at the end
  // of value.
  const std::size_t end = value.find_first_of(" \t\r\n", begin);
  const std::string_view first =
      std::string_view(value).substr(begin, end - begin);
  DatapointId id;
  // A well-formed id in another notation also gives the empty string.
  if (!ParseDatapointId(first, &id) ||
      id.notation != DatapointIdNotation::kEts) {
    return "";
  }
  return DatapointIdText(id);
}

}  // namespace morvane_value
