// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The datapoint type a group address takes from the communication objects
// linked to it, when it names none itself. Each linked object contributes
// its types (its instance's DatapointType, else its ComObjectRef's, else
// its ComObject's) or, when it has none, the main type its ObjectSize
// implies (1 Bit: 1, 2 Bit: 2, 4 Bit: 3). One type in all gives that type,
// several of one main type give the main type alone, anything else none.

#ifndef MORVANE_VALUE_PROJECTS_LINKED_TYPES_H_
#define MORVANE_VALUE_PROJECTS_LINKED_TYPES_H_

#include <set>
#include <string>

namespace morvane_value {

// What one linked communication object says about its type.
struct LinkedObject {
  std::string instance_dpt;  // ETS DatapointType values ("DPST-1-1 ...")
  std::string ref_dpt;
  std::string object_dpt;
  std::string object_size;  // "1 Bit", "2 Bytes", ...
};

// Collects the contributions of the objects linked to one group address.
class LinkedTypes {
 public:
  void Add(const LinkedObject& object);

  // "9.001", "9", or "" for none.
  std::string Result() const;

 private:
  std::set<std::string> _types;  // tool ids: "9.001", "1"
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_PROJECTS_LINKED_TYPES_H_
