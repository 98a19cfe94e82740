// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The datapoint types the tool knows: KNX main types with their standard
// subtypes, each with its name, unit, value range, scale and enumeration
// texts, pointing at the format that lays out its bytes. The whole
// catalogue is one table in catalogue.cc; everything else looks rows up in
// it.

#ifndef MORVANE_VALUE_CATALOGUE_CATALOGUE_H_
#define MORVANE_VALUE_CATALOGUE_CATALOGUE_H_

#include <string_view>

#include "formats/datapoint_type.h"

namespace morvane_value {

// The row of id ("9.001", "9"), or null. The id is read as
// ParseDatapointId reads it (catalogue/datapoint_id.h), in the tool's own
// notation only: the subtype is compared as a number of at most three
// digits, or four for the 1000s range, so "9.1" finds 9.001 and "9.0011"
// or "DPST-9-1" finds nothing.
const DatapointType* FindDatapointType(std::string_view id);

// Every row, in catalogue order.
const DatapointType* CatalogueBegin();
const DatapointType* CatalogueEnd();

}  // namespace morvane_value

#endif  // MORVANE_VALUE_CATALOGUE_CATALOGUE_H_
