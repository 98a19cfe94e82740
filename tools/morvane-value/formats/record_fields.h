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
  // The field's value may be several words ("building protection").
  bool spaced = false;
  // The value of the field's bits, and the bits of a value, where the two
  // differ (a float, a letter code in one case); null: the same.
  long long (*load)(const Field& field, unsigned long long bits) = nullptr;
  unsigned long long (*store)(const Field& field, long long raw) = nullptr;
};

// An unsigned or signed number, scaled, within [min, max].
extern const FieldKind kNumberField;
// One bit: true or false.
extern const FieldKind kFlagField;
// A code that must be one of names.
extern const FieldKind kNameField;
// A code of names where the others are reserved, as an 8-bit enumeration
// prints them: the name, or "reserved N".
extern const FieldKind kEnumField;
// Binary-coded decimal digits.
extern const FieldKind kCodeField;
// 4 bits: direction and step code.
extern const FieldKind kStepField;
// 16 bits: the KNX two-byte float, held in hundredths (kFloat16Invalid for
// the invalid marker 7F FF), within [min, max] in the unit.
extern const FieldKind kFloat16Field;
// 16 bits: two ASCII letters of a language code (ISO 639-1), lower case,
// or of a region code (ISO 3166-1), upper case; either case is taken.
extern const FieldKind kLanguageField, kRegionField;
// 8 bits: the status/command octet Z8 of the KNX status/command types. Its
// text is the set status bits ("fault,inAlarm", "none"); encode also takes
// a command name ("setOSV") or the octet's number. Bits 5 to 7 are
// reserved in both meanings.
extern const FieldKind kStatusCommandField;

// What a field takes from the datapoint type rather than from its layout.
enum FromType : unsigned char {
  kOwn = 0,
  kTypeName = 1,   // its name: the type's next field name (type.fields)
  kTypeValue = 2,  // its min, max, scale, unit and names
  kTypeFlags = 4,  // it stands for one flag per named bit of the type, the
                   // names' codes counted from the field's last bit
};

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
  unsigned char from_type = kOwn;
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_FORMATS_RECORD_FIELDS_H_
