// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The process-wide datatype lookup.

#include "morvane/property_info.h"

namespace Morvane {

PropertyInfo* PropertyInfo::_sInstance = nullptr;

PropertyInfo::PropertyInfo() {
  for (const PropertyDatatypeInfo* info = _sPropertyDatatypeInfoArray;
       info->datatype != PDT_INVALID; ++info) {
    _datatypeMap[info->datatype] = info;
  }
}

PropertyInfo* PropertyInfo::Instance() {
  // A function-local static gives the guarantees wanted here: concurrent
  // first callers wait for the one that constructs, and a construction that
  // throws (out of memory) releases what it made, leaves _sInstance null and
  // is tried again by the next call. The instance lives until the process
  // ends.
  static PropertyInfo* const instance = (_sInstance = new PropertyInfo());
  return instance;
}

int PropertyInfo::GetPropertySize(PropertyDatatype datatype) const {
  const auto found = _datatypeMap.find(datatype);
  return found == _datatypeMap.end() ? 0 : found->second->size;
}

}  // namespace Morvane
