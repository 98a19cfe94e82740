// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The choice between a project and a CSV map.

#include <iostream>
#include <string>
#include <vector>

#include "projects/address_map.h"
#include "projects/csv_map.h"
#include "text/errors.h"
#include "text/escape.h"

#if MORVANE_VALUE_ETS
#include "projects/knxproj.h"
#include "projects/project_password.h"
#endif

namespace morvane_value {

AddressMap LoadAddressMap(const AddressMapSource& source) {
  if (!source.project_path.empty()) {
#if MORVANE_VALUE_ETS
    std::vector<std::string> warnings;
    AddressMap map = LoadProject(source.project_path,
                                 ProjectPassword(source.password_file), warnings);
    std::ostream& out = source.warnings ? *source.warnings : std::cerr;
    for (const std::string& warning : warnings) {
      out << "morvane-value: warning: " << warning << '\n';
    }
    return map;
#else
    throw DataError("cannot read " + QuoteForTerminal(source.project_path) +
                    ": " +
                    LeftOutMessage("support for ETS projects",
                                   "libzip, expat and libcrypto",
                                   "libzip-dev libexpat1-dev libssl-dev"));
#endif
  }
  if (!source.map_path.empty()) return LoadCsvMap(source.map_path);
  return AddressMap();
}

}  // namespace morvane_value
