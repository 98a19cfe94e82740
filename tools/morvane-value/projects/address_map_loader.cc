// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The choice between a project and a CSV map, and the warnings about what
// either holds.

#include <cstddef>
#include <iostream>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "projects/address_map.h"
#include "projects/csv_map.h"
#include "text/errors.h"
#include "text/escape.h"

#if MORVANE_VALUE_ETS
#include "projects/knxproj.h"
#include "projects/project_password.h"
#endif

namespace morvane_value {
namespace {

// One warning per datapoint type of the map that the tool does not know,
// naming the first address of that type and how many more there are.
void WarnOfUnknownTypes(const AddressMap& map, const std::string& label,
                        std::vector<std::string>* warnings) {
  struct Unknown {
    std::string dpt;
    std::uint16_t first;
    std::size_t count;
  };
  std::vector<Unknown> unknown;
  for (const GroupAddressEntry& e : map.Entries()) {
    if (e.dpt.empty() || FindDatapointType(e.dpt) != nullptr) continue;
    bool seen = false;
    for (Unknown& u : unknown) {
      if (u.dpt == e.dpt) {
        ++u.count;
        seen = true;
        break;
      }
    }
    if (!seen) unknown.push_back({e.dpt, e.raw, 1});
  }
  for (const Unknown& u : unknown) {
    std::string text = EscapeForTerminal(label) + ": datapoint type " +
                       EscapeForTerminal(u.dpt) + " of " +
                       FormatGroupAddress(u.first, map.style);
    if (u.count > 1) {
      text += " and " + std::to_string(u.count - 1) +
              (u.count == 2 ? " more address" : " more addresses");
    }
    text += " is unknown to morvane-value: values shown as bytes";
    warnings->push_back(std::move(text));
  }
}

}  // namespace

AddressMap LoadAddressMap(const AddressMapSource& source) {
  std::vector<std::string> warnings;
  AddressMap map;
  std::string label;
  if (!source.project_path.empty()) {
    label = source.project_path;
#if MORVANE_VALUE_ETS
    map = LoadProject(source.project_path,
                      ProjectPassword(source.password_file), &warnings);
#else
    throw DataError("cannot read " + QuoteForTerminal(source.project_path) +
                    ": " +
                    LeftOutMessage("support for ETS projects",
                                   "libzip, expat and libcrypto",
                                   "libzip-dev libexpat1-dev libssl-dev"));
#endif
  } else if (!source.map_path.empty()) {
    label = source.map_path;
    map = LoadCsvMap(source.map_path, &warnings);
  }
  WarnOfUnknownTypes(map, label, &warnings);
  std::ostream& out = source.warnings ? *source.warnings : std::cerr;
  for (const std::string& warning : warnings) {
    out << "morvane-value: warning: " << warning << '\n';
  }
  return map;
}

}  // namespace morvane_value
