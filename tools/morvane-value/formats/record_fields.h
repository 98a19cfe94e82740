// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The fields of the multi-field formats (record_formats.cc): where each lies
// in the payload, and its kind, a row of functions that check, write and
// parse one field's stored number. A field's text is a number with its
// unit attached ("50.2%"), true or false for a flag, a name, a decimal
// code, or a step (+3: increase by step code 3, -0: decrease, break).

#ifndef MORVANE_VALUE_FORMATS_RECORD_FIELDS_H_
#define MORVANE_VALUE_FORMATS_RECORD_FIELDS_H_

#include <string>
#include <string_view>

#include "formats/datapoint_type.h"

namespace morvane_value {

struct Field;

struct FieldKind {
  // Throws DataError naming the field when raw, as decoded, is none of its
  // values.
  void (*check)(const DatapointType& type, const Field& field, long long raw);
  void (*text)(const Field& field, long long raw, std::string* out);
  void (*json)(const Field& field, long long raw, std::string* out);
  // The stored number of text; throws DataError naming the field.
  long long (*parse)(const DatapointType& type, const Field& field,
                     std::string_view text);
};

// An unsigned or signed number, scaled, within [min, max].
extern const FieldKind kNumberField;
// One bit: true or false.
extern const FieldKind kFlagField;
// A code that must be one of names.
extern const FieldKind kNameField;
// Binary-coded decimal digits.
extern const FieldKind kCodeField;
// 4 bits: direction and step code.
extern const FieldKind kStepField;

struct Field {
  const char* name;
  unsigned int offset;  // of its first bit, 0 the top bit of byte 0
  unsigned int width;   // in bits
  const FieldKind* kind;
  double min = 0, max = 0;
  Scale scale = {};
  const char* unit = "";
  bool is_signed = false;
  Names names = {};
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_FORMATS_RECORD_FIELDS_H_
