// Copyright (c) libmorvaneapi developers.
//
// Values as a person reads and types them: "21.00 °C", "on",
// "Wednesday 14:30:05". Parsing is where the tool refuses what the library
// would silently reduce: out-of-range numbers, impossible dates, years a
// format cannot read back, over-long or unrepresentable text.

#ifndef MORVANE_VALUE_VALUE_TEXT_H_
#define MORVANE_VALUE_VALUE_TEXT_H_

#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "formats/value.h"

namespace morvane_value {

// The value as one line of text, with the unit where the type has one.
// Throws DataError for a byte an ASCII type cannot hold.
std::string FormatValue(const DatapointType& type, const Value& value);

// The value of a kScaled8 raw byte in tenths of the unit, rounded half
// up: raw 128 of 0..100 % is 50.196 %, 502 tenths.
long ScaledTenths(const DatapointType& type, long long raw);

// The value written as text, checked against the type's range. Throws
// DataError when text is not a value of the type.
Value ParseValue(const DatapointType& type, std::string_view text);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_VALUE_TEXT_H_
