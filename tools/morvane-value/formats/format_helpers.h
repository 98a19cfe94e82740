// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// What the format families share: units, range checks in both directions,
// names of codes and the messages that go with them. One place for each
// rule, so every family words a range error the same way.

#ifndef MORVANE_VALUE_FORMATS_FORMAT_HELPERS_H_
#define MORVANE_VALUE_FORMATS_FORMAT_HELPERS_H_

#include <string>
#include <string_view>

#include "formats/datapoint_type.h"

namespace morvane_value {

// Appends " unit" when the type has a unit.
void AppendUnit(const DatapointType& type, std::string* out);

// text trimmed of blanks and of a trailing unit of the type ("21.00 °C",
// "21°C" and "21" all give "21").
std::string_view StripUnit(std::string_view text, std::string_view unit);

// " (0 to 100)", for messages.
std::string RangeText(double min, double max);

// "'150' is out of range for 5.001 (0 to 100)".
[[noreturn]] void ThrowOutOfRange(std::string_view text,
                                  const DatapointType& type);

// "'21abc' is not a number".
[[noreturn]] void ThrowNotANumber(std::string_view text);

// A decimal number within [type.min, type.max].
double ParseNumberInRange(std::string_view text, const DatapointType& type);

// A whole number within [min, max]; the messages name the type.
long long ParseWholeInRange(std::string_view text, const DatapointType& type,
                            double min, double max);

// Throws DataError unless value, as printed by the decoder (shown), lies
// within the type's range: a payload whose value encode would refuse is
// refused by decode too.
void CheckDecodedRange(double value, std::string_view shown,
                       const DatapointType& type);

// Appends the value raw stands for in the scale's unit, with at most its
// decimals (trailing zeros dropped).
void AppendScaled(const Scale& scale, long long raw, std::string* out);

// The value raw stands for.
double ScaledValue(const Scale& scale, long long raw);

// The stored number nearest to value.
long long NearestRaw(const Scale& scale, double value);

// The code named name (any case) among names, or false.
bool FindCode(const Names& names, std::string_view name, long long* code);

// "off, on" — the names for a message.
std::string NameList(const Names& names);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_FORMATS_FORMAT_HELPERS_H_
