// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The group addresses of an ETS 4, 5 or 6 project export (.knxproj): a zip
// whose project lies in P-XXXX/ (project.xml, 0.xml) or, protected, in an
// archive P-XXXX.zip inside it, beside the manufacturers' M-XXXX/ folders
// that describe the devices' communication objects. Read in memory only.

#ifndef MORVANE_VALUE_PROJECTS_KNXPROJ_H_
#define MORVANE_VALUE_PROJECTS_KNXPROJ_H_

#include <optional>
#include <string>
#include <vector>

#include "projects/address_map.h"

namespace morvane_value {

// Throws DataError naming the cause: not a zip or cut short, no project,
// no project.xml, 0.xml or GroupAddressStyle, a group address without
// Address, a missing or wrong password, a member too large, one of the
// limits of projects/limits.h passed. Two group addresses of the project
// at the same address give the later in the map, and a warning naming both
// appended to warnings.
AddressMap LoadProject(const std::string& path,
                       const std::optional<std::string>& password,
                       std::vector<std::string>* warnings);

// The same for a project export held in memory, label naming it.
AddressMap LoadProjectBytes(std::vector<unsigned char> bytes,
                            const std::string& label,
                            const std::optional<std::string>& password,
                            std::vector<std::string>* warnings);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_PROJECTS_KNXPROJ_H_
