// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Formats of several fields, described once as a layout of bit fields and
// read and written through the payload's BinaryData by one codec
// (record_formats.cc). Each family file defines its layouts and makes its
// rows with RecordRow.
//
// As text, a record is its fields as NAME=VALUE words in layout order,
// "red=255 green=128 blue=0", and encode takes the same words in any
// order, a name of several words included ("hvacMode=building
// protection"); as JSON it is an object with one member per field. A
// layout of one field is that field's value alone, in text and in JSON.
// Fields may take their names, range, unit and names of codes from the
// datapoint type (record_fields.h, FromType), so one layout serves every
// type of a family.

#ifndef MORVANE_VALUE_FORMATS_RECORD_LAYOUT_H_
#define MORVANE_VALUE_FORMATS_RECORD_LAYOUT_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "formats/format.h"
#include "formats/record_fields.h"
#include "formats/value.h"
#include "morvane/group_value.h"

namespace morvane_value {

struct Layout {
  Format format;
  unsigned int bits;
  const Field* fields;
  std::size_t count;
  bool typed;  // some field takes something from the type
};

template <std::size_t N>
constexpr Layout MakeLayout(Format format, unsigned int bits,
                            const Field (&fields)[N]) {
  static_assert(N <= kMaxFields, "FieldsValue holds kMaxFields fields");
  bool typed = false;
  for (const Field& f : fields) typed = typed || f.from_type != kOwn;
  return {format, bits, fields, N, typed};
}

// Fields that recur.
inline constexpr Scale kPercent8 = {100, 255, 1};
// The value of the smallest step of kPercent8, 100/255, rounded down: the
// lower end of a percentage that leaves out 0 %.
inline constexpr double kPercent8Step = 0.39;
constexpr Field Flag(const char* name, unsigned int offset) {
  return {name, offset, 1, &kFlagField};
}
constexpr Field Byte(const char* name, unsigned int offset) {
  return {name, offset, 8, &kNumberField, 0, 255};
}
constexpr Field Percent(const char* name, unsigned int offset) {
  return {name, offset, 8, &kNumberField, 0, 100, kPercent8, "%"};
}
// 0 % to 100 % in steps of 1 %.
constexpr Field WholePercent(const char* name, unsigned int offset) {
  return {name, offset, 8, &kNumberField, 0, 100, {}, "%"};
}
constexpr Field Step(const char* name, unsigned int offset) {
  return {name, offset, 4, &kStepField};
}
// The named bits of the type in the width bits at offset.
constexpr Field TypeFlags(unsigned int offset, unsigned int width) {
  return {nullptr, offset, width, &kFlagField, 0,         0,
          {},      "",     false, {},          kTypeFlags};
}
// The status/command octet at offset.
constexpr Field StatusCommand(unsigned int offset) {
  return {"statusCommand", offset, 8, &kStatusCommandField};
}

// The codec of every layout.
Value DecodeRecord(const Layout& layout, const DatapointType& type,
                   const Morvane::GroupValue& group);
void EncodeRecord(const Layout& layout, const DatapointType& type,
                  const Value& value, Morvane::GroupValue* group);
void RecordText(const Layout& layout, const DatapointType& type,
                const Value& value, std::string* out);
Value ParseRecord(const Layout& layout, const DatapointType& type,
                  std::string_view text);
void RecordJson(const Layout& layout, const DatapointType& type,
                const Value& value, std::string* out);

// The format row of a layout.
template <const Layout& kLayout>
constexpr FormatRow RecordRow() {
  return {kLayout.format,
          kLayout.bits,
          [](const DatapointType& type, const Morvane::GroupValue& group) {
            return DecodeRecord(kLayout, type, group);
          },
          [](const DatapointType& type, const Value& value,
             Morvane::GroupValue* group) {
            EncodeRecord(kLayout, type, value, group);
          },
          [](const DatapointType& type, const Value& value, std::string* out) {
            RecordText(kLayout, type, value, out);
          },
          [](const DatapointType& type, std::string_view text) {
            return ParseRecord(kLayout, type, text);
          },
          [](const DatapointType& type, const Value& value, std::string* out) {
            RecordJson(kLayout, type, value, out);
          }};
}

}  // namespace morvane_value

#endif  // MORVANE_VALUE_FORMATS_RECORD_LAYOUT_H_
