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

#include <string>

namespace morvane_value {

// What one linked communication object says about its type.
struct LinkedObject {
  std::string instance_dpt;  // ETS DatapointType values ("DPST-1-1 ...")
  std::string ref_dpt;
  std::string object_dpt;
  std::string object_size;  // "1 Bit", "2 Bytes", ...
};

// Collects the contributions of the objects linked to one group address:
// no more than the rule needs, so that adding and merging take a time of
// their own, whatever came before.
class LinkedTypes {
 public:
  void Add(const LinkedObject& object);

  // Adds what other collected, as if its objects were added here.
  void Merge(const LinkedTypes& other);

  // "9.001", "9", or "" for none.
  std::string Result() const;

 private:
  enum class State { kNone, kOne, kOneMain, kMixed };
  void AddType(const std::string& id);  // a tool id: "9.001", "1"
  void AddMain(const std::string& main);

  State _state = State::kNone;
  std::string _type;  // kOne: the type; kOneMain: the main type
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_PROJECTS_LINKED_TYPES_H_
