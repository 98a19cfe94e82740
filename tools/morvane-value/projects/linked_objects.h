// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The types that the communication objects linked to group addresses give
// them: each link of 0.xml followed through the manufacturer's Hardware.xml
// to its application program (M-XXXX/M-XXXX_A-*.xml) and there to its
// ComObjectRef and ComObject, then the rule of linked_types.h. Only the
// programs that a link without a type of its own needs are read.

#ifndef MORVANE_VALUE_PROJECTS_LINKED_OBJECTS_H_
#define MORVANE_VALUE_PROJECTS_LINKED_OBJECTS_H_

#include <cstddef>
#include <map>
#include <set>
#include <string>

#include "projects/installation_reader.h"
#include "projects/zip_archive.h"

namespace morvane_value {

// Group address index in installation -> type ("9.001", "9"), for the
// group addresses without a type of their own that their links give one.
// names: the members of archive; a missing manufacturer file gives nothing.
std::map<std::size_t, std::string> TypesFromLinks(
    const ZipArchive& archive, const std::set<std::string>& names,
    const Installation& installation);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_PROJECTS_LINKED_OBJECTS_H_
