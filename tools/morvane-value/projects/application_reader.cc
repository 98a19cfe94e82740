// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Reading Hardware.xml and application programs.

#include "projects/application_reader.h"

namespace morvane_value {
namespace {

// A missing attribute reads as an empty string, the same as one present but empty.
std::string Attribute(const char** attributes, std::string_view name) {
  const char* value = FindAttribute(attributes, name);
  return value == nullptr ? std::string() : std::string(value);
}

ObjectInfo Info(const char** attributes) {
  ObjectInfo info;
  info.ref_id = Attribute(attributes, "RefId");
  info.dpt = Attribute(attributes, "DatapointType");
  info.size = Attribute(attributes, "ObjectSize");
  return info;
}

}  // namespace

void HardwareReader::StartElement(std::string_view name,
                                  const char** attributes) {
  if (name == "Hardware2Program") {
    // Stays set until the next Hardware2Program starts, so the refs that follow belong to this Id.
    _current = Attribute(attributes, "Id");
  } else if (name == "ApplicationProgramRef" && !_current.empty()) {
    // emplace leaves an existing key alone: of several refs under one Id the first counts.
    _programs->emplace(_current, Attribute(attributes, "RefId"));
  }
}

void ApplicationReader::StartElement(std::string_view name,
                                     const char** attributes) {
  if (name == "ComObject") {
    const char* id = FindAttribute(attributes, "Id");
    // Assignment through [] replaces, so a repeated Id keeps its last ComObject, unlike the
    // programs above.
    if (id != nullptr) (*_objects)[id] = Info(attributes);
  } else if (name == "ComObjectRef") {
    const char* id = FindAttribute(attributes, "Id");
    // Refs outside _wanted are dropped here, so _refs grows no larger than that set.
    if (id != nullptr && _wanted.count(id) != 0)
      (*_refs)[id] = Info(attributes);
  }
}

}  // namespace morvane_value
