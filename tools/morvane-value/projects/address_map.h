// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// What a project or a map says about group addresses: for each its
// datapoint type (if any), where that type came from, and its name; and the
// style in which the project writes addresses. Loaded from an ETS project
// export (.knxproj) or a CSV map.

#ifndef MORVANE_VALUE_PROJECTS_ADDRESS_MAP_H_
#define MORVANE_VALUE_PROJECTS_ADDRESS_MAP_H_

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "telegrams/address.h"

namespace morvane_value {

// Where a group address's datapoint type came from.
enum class DptSource {
  kNone,          // no type known
  kGroupAddress,  // the group address's own DatapointType ("ga")
  kLinked,        // the communication objects linked to it ("linked")
  kMap,           // a CSV map ("map")
};

// "ga", "linked", "map"; null for kNone.
const char* DptSourceName(DptSource source);

struct GroupAddressEntry {
  std::uint16_t raw = 0;
  std::string dpt;  // "9.001", a main type alone ("9"), or "" for none
  DptSource dpt_source = DptSource::kNone;
  std::string name;  // UTF-8 as the file holds it; may be empty
};

class AddressMap {
 public:
  AddressStyle style = AddressStyle::kThreeLevel;

  // Adds an entry; a later entry for the same address replaces an earlier.
  void Add(GroupAddressEntry entry);

  // Adds many entries, sorted once: of those for the same address the last
  // in entries counts, and it replaces an entry added before. Readers of
  // whole files collect their entries and add them so.
  void AddAll(std::vector<GroupAddressEntry> entries);

  // The entry for raw, or null.
  const GroupAddressEntry* Find(std::uint16_t raw) const;

  // Every entry, sorted by address.
  const std::vector<GroupAddressEntry>& Entries() const { return _entries; }

 private:
  std::vector<GroupAddressEntry> _entries;  // sorted by raw
};

// Where the map comes from: --project FILE (with its password) or --map
// FILE; neither gives an empty map.
struct AddressMapSource {
  std::string project_path;
  std::string map_path;
  std::string password_file;  // --password-file; else MORVANE_PROJECT_PASSWORD
  // Where warnings go, each a line "morvane-value: warning: ..."; null:
  // standard error.
  std::ostream* warnings = nullptr;
};

// Throws DataError naming the file and the cause when it cannot be read.
// What it reads but doubts (two group addresses of a project at one
// address) it writes to source.warnings.
AddressMap LoadAddressMap(const AddressMapSource& source);

// The datapoint type id of an ETS DatapointType value: "DPST-9-1" is
// "9.001", "DPST-20-1000" is "20.1000", "DPT-9" is "9"; of a list
// separated by white space the first counts. "" for an empty or unreadable
// value, and for one that is no ETS name ("9.001").
std::string DptIdFromEts(const std::string& value);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_PROJECTS_ADDRESS_MAP_H_
