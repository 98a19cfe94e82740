// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The rule for types from linked communication objects.

#include "projects/linked_types.h"

#include "projects/address_map.h"

namespace morvane_value {
namespace {

// Adds every type of an ETS DatapointType list; false when it has none.
bool AddList(const std::string& list, std::set<std::string>& types) {
  bool any = false;
  std::size_t at = 0;
  while ((at = list.find_first_not_of(" \t\r\n", at)) != std::string::npos) {
    const std::size_t end = list.find_first_of(" \t\r\n", at);
    const std::string id = DptIdFromEts(list.substr(at, end - at));
    if (!id.empty()) {
      types.insert(id);
      any = true;
    }
    at = end;
  }
  return any;
}

std::string MainType(const std::string& id) { return id.substr(0, id.find('.')); }

}  // namespace

void LinkedTypes::Add(const LinkedObject& object) {
  if (AddList(object.instance_dpt, _types) || AddList(object.ref_dpt, _types) ||
      AddList(object.object_dpt, _types)) {
    return;
  }
  static const struct {
    const char* size;
    const char* main;
  } kSizes[] = {{"1 Bit", "1"}, {"2 Bit", "2"}, {"4 Bit", "3"}};
  for (const auto& row : kSizes) {
    if (object.object_size == row.size) _types.insert(row.main);
  }
}

std::string LinkedTypes::Result() const {
  if (_types.empty()) return "";
  if (_types.size() == 1) return *_types.begin();
  const std::string main = MainType(*_types.begin());
  for (const std::string& id : _types) {
    if (MainType(id) != main) return "";
  }
  return main;
}

}  // namespace morvane_value
