// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The choice between a project and a CSV map.

#include "projects/address_map.h"
#include "projects/csv_map.h"
#include "projects/knxproj.h"
#include "projects/project_password.h"

namespace morvane_value {

AddressMap LoadAddressMap(const AddressMapSource& source) {
  if (!source.project_path.empty()) {
    return LoadProject(source.project_path, ProjectPassword(source.password_file));
  }
  if (!source.map_path.empty()) return LoadCsvMap(source.map_path);
  return AddressMap();
}

}  // namespace morvane_value
