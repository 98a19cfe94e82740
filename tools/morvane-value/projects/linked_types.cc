// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The rule for types from linked communication objects.

#include "projects/linked_types.h"

#include "projects/address_map.h"

namespace morvane_value {
namespace {

// Adds every type of an ETS DatapointType list; false when it has none.
template <typename AddType>
bool AddList(const std::string& list, AddType add) {
  // Reduces the types of the linked objects to one answer with a small state machine. Add takes an
  // object's first source that yields a type and passes each of its types to AddType; Merge
  // replays another collector's state through AddType or AddMain. The state moves only from none
  // towards mixed, so nothing added later can bring back a type that was given up.
  bool any = false;
  std::size_t at = 0;
  while ((at = list.find_first_not_of(" \t\r\n", at)) != std::string::npos) {
    const std::size_t end = list.find_first_of(" \t\r\n", at);
    const std::string id = DptIdFromEts(list.substr(at, end - at));
    if (!id.empty()) {
      add(id);
      any = true;
    }
    // On the last word end is npos, and the next search from there finds nothing and ends the
    // loop.
    at = end;
  }
  return any;
}

// "9.001" gives "9"; an id without a dot is its own main type.
std::string MainType(const std::string& id) {
  return id.substr(0, id.find('.'));
}

}  // namespace

void LinkedTypes::AddType(const std::string& id) {
  switch (_state) {
    case State::kNone:
      _state = State::kOne;
      _type = id;
      break;
    case State::kOne:
      if (id == _type) break;
      // "1.001" followed by "1.002" leaves "1", while "1.001" followed by "9.001" is mixed.
      if (MainType(id) == MainType(_type)) {
        _state = State::kOneMain;
        _type = MainType(id);
      } else {
        _state = State::kMixed;
      }
      break;
    case State::kOneMain:
      if (MainType(id) != _type) _state = State::kMixed;
      break;
    case State::kMixed:
      break;
  }
}

void LinkedTypes::AddMain(const std::string& main) {
  // A main type alone makes a full type less exact: "1.001" merged with "1" becomes "1". When the
  // same main type is already held, neither branch changes anything.
  if (_state == State::kNone ||
      (_state == State::kOne && MainType(_type) == main)) {
    _state = State::kOneMain;
    _type = main;
  } else if (_state != State::kOneMain || _type != main) {
    _state = State::kMixed;
  }
}

void LinkedTypes::Merge(const LinkedTypes& other) {
  switch (other._state) {
    case State::kNone:
      break;
    case State::kOne:
      AddType(other._type);
      break;
    case State::kOneMain:
      AddMain(other._type);
      break;
    case State::kMixed:
      _state = State::kMixed;
      break;
  }
}

void LinkedTypes::Add(const LinkedObject& object) {
  const auto add = [this](const std::string& id) { AddType(id); };
  // The order of the calls is the order of precedence, and || stops at the first list that gives a
  // type. A list whose words are all unusable counts as empty and lets the next one speak.
  if (AddList(object.instance_dpt, add) || AddList(object.ref_dpt, add) ||
      AddList(object.object_dpt, add)) {
    return;
  }
  static const struct {
    const char* size;
    const char* main;
  } kSizes[] = {{"1 Bit", "1"}, {"2 Bit", "2"}, {"4 Bit", "3"}};
  for (const auto& row : kSizes) {
    // Other sizes, such as "2 Bytes", add nothing, so the object has no say and does not spoil
    // what others agree on.
    if (object.object_size == row.size) AddType(row.main);
  }
}

std::string LinkedTypes::Result() const {
  return _state == State::kOne || _state == State::kOneMain ? _type : "";
}

}  // namespace morvane_value
