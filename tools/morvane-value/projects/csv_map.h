// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Group address maps without ETS: a CSV of address,dpt[,name] (addresses
// in any style, types as 9.001, 9 or DPST-9-1), or the group address CSV
// that ETS exports, its columns found by their header names ("Address",
// "DatapointType", "Group name" or "Name"). The separator (tab, semicolon
// or comma) is the first that makes the first line a header or gives it an
// address in front. Lines end with LF, CR LF or CR; a quoted field may
// hold line breaks (RFC 4180). Lines starting with # are comments, and
// ETS's group ranges (1/-/-, 1/2/-, 1/-) are passed over.

#ifndef MORVANE_VALUE_PROJECTS_CSV_MAP_H_
#define MORVANE_VALUE_PROJECTS_CSV_MAP_H_

#include <istream>
#include <string>
#include <vector>

#include "projects/address_map.h"

namespace morvane_value {

// Throws DataError naming the line and the cause for a bad line: an
// address that is none, a type that is unknown, an unterminated quote, a
// record over kMaxMapRecordBytes; and past kMaxMapLines; and for a zip
// archive (an ETS project given as a map). A later line for an address
// replaces an earlier, with a warning naming both lines appended to
// warnings (the first kMaxMapWarnings, then one that counts the rest).
AddressMap ReadCsvMap(std::istream& in, const std::string& label,
                      std::vector<std::string>* warnings = nullptr);

// The same for a file; throws DataError naming the cause when it cannot be
// opened or read.
AddressMap LoadCsvMap(const std::string& path,
                      std::vector<std::string>* warnings = nullptr);

// The most warnings about lines of one map.
inline constexpr unsigned long kMaxMapWarnings = 10;

}  // namespace morvane_value

#endif  // MORVANE_VALUE_PROJECTS_CSV_MAP_H_
