// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Datapoint-type ids, read by one rule wherever they come from: the
// command line and CSV maps write the tool's own "9.001" (or "9.1", or the
// main type alone, "9"), ETS projects and ETS's CSV exports "DPST-9-1" and
// "DPT-9". A main type or subtype is one to three digits, leading zeros
// allowed, or four digits without one for the 1000s range ("20.1000"), so
// "9.0011" and "0009" are no ids. The canonical text of an id is the one
// the catalogue's rows use: "9.001", "20.1000", "9".

#ifndef MORVANE_VALUE_CATALOGUE_DATAPOINT_ID_H_
#define MORVANE_VALUE_CATALOGUE_DATAPOINT_ID_H_

#include <string>
#include <string_view>

namespace morvane_value {

// How an id was written.
enum class DatapointIdNotation {
  kDotted,  // "9.001", "9.1", "9"
  kEts,     // "DPST-9-1", "DPT-9"
};

struct DatapointId {
  int main = -1;
  int sub = -1;  // -1 when the id names the main type alone
  DatapointIdNotation notation = DatapointIdNotation::kDotted;
};

// Reads the whole of text as an id, in either notation; the prefixes are
// upper case and nothing else may stand around the id (no blank, no sign).
// False, with *id untouched, when text is none.
bool ParseDatapointId(std::string_view text, DatapointId* id);

// The canonical text of id: the subtype in three digits at least.
std::string DatapointIdText(const DatapointId& id);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_CATALOGUE_DATAPOINT_ID_H_
