// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The format table: one row per Format with its own size in bits and the
// five functions that make up its codec. Every path between bytes and text
// (decode, encode, log, monitor) goes through these rows, so no two of them
// can disagree about a type.
//
//   decode  the typed value held by a GroupValue built with the format's
//           own size; throws DataError for a field outside the type's
//           range, naming the field
//   encode  the payload of a typed value
//   text    appends the value as `decode` prints it, unit included and
//           safe for a terminal
//   parse   the typed value of text as `encode` takes it, checked against
//           the type's range; throws DataError
//   json    appends the value as a JSON value

#ifndef MORVANE_VALUE_FORMATS_FORMAT_H_
#define MORVANE_VALUE_FORMATS_FORMAT_H_

#include <string>
#include <string_view>

#include "formats/datapoint_type.h"
#include "formats/format_id.h"
#include "formats/value.h"
#include "morvane/group_value.h"

namespace morvane_value {

struct FormatRow {
  Format format;
  // The own size in bits: 1 to 6 for short types, which travel in the low
  // bits of one byte; 0 for a variable length (28.001).
  unsigned int bits;
  Value (*decode)(const DatapointType& type, const Morvane::GroupValue& group);
  void (*encode)(const DatapointType& type, const Value& value,
                 Morvane::GroupValue* group);
  void (*text)(const DatapointType& type, const Value& value, std::string* out);
  Value (*parse)(const DatapointType& type, std::string_view text);
  void (*json)(const DatapointType& type, const Value& value, std::string* out);
};

// The rows, in Format order (format_table.cc).
extern const FormatRow* const kFormatRows[];

// The row of format.
inline const FormatRow& FormatOf(Format format) {
  return *kFormatRows[static_cast<std::size_t>(format)];
}

// The row of a type's format.
inline const FormatRow& FormatOf(const DatapointType& type) {
  return FormatOf(type.format);
}

}  // namespace morvane_value

#endif  // MORVANE_VALUE_FORMATS_FORMAT_H_
