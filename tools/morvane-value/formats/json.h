// Copyright (c) libmorvaneapi developers.
//
// One value as one JSON object on one line:
// {"dpt":"9.001","name":"temperature","unit":"°C","value":21.0,
//  "bytes":"0C 1A"}
// Calendar values are objects of their fields; a value that stands for
// "invalid" is null with "invalid":true.

#ifndef MORVANE_VALUE_JSON_H_
#define MORVANE_VALUE_JSON_H_

#include <string>

#include "catalogue/catalogue.h"
#include "morvane/binary_data.h"
#include "formats/value.h"

namespace morvane_value {

// The JSON of the value alone ("null" for an invalid one). Throws
// DataError for a byte an ASCII type cannot hold.
std::string FormatJsonValue(const DatapointType& type, const Value& value);

// Throws DataError for a byte an ASCII type cannot hold.
std::string FormatJson(const DatapointType& type, const Value& value,
                       const Morvane::BinaryData& payload);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_JSON_H_
