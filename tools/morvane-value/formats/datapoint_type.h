// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// What a format needs to know of the datapoint type whose bytes it lays
// out: the names of its codes, bits or flags, its scale, unit and range,
// and the label messages name it by. The catalogue (catalogue/catalogue.h)
// holds one of these per datapoint-type id; a format never looks an id up.

#ifndef MORVANE_VALUE_FORMATS_DATAPOINT_TYPE_H_
#define MORVANE_VALUE_FORMATS_DATAPOINT_TYPE_H_

#include <cstddef>

#include "formats/format_id.h"

namespace morvane_value {

// One named code of an enumeration, one state word of a bit, or one named
// flag (code: the bit number, 0 the least significant).
struct EnumName {
  long long code;
  const char* name;
};

// The names of a type or field; empty for none.
struct Names {
  const EnumName* items = nullptr;
  std::size_t count = 0;

  constexpr Names() = default;
  template <std::size_t N>
  constexpr Names(const EnumName (&names)[N]) : items(names), count(N) {}

  const EnumName* begin() const { return items; }
  const EnumName* end() const { return items + count; }
  // The name of code, or null.
  const char* Find(long long code) const;
};

// The names of the fields a multi-field format leaves to the type: the
// values of a setpoint group, the main value beside a status/command octet.
struct FieldNames {
  const char* const* items = nullptr;
  std::size_t count = 0;

  constexpr FieldNames() = default;
  template <std::size_t N>
  constexpr FieldNames(const char* const (&names)[N])
      : items(names), count(N) {}
};

// A stored integer stands for raw * num / den of the unit, written with up
// to `decimals` decimals: 5.001 is {100, 255, 1}, 7.003 {10, 1, 0}.
struct Scale {
  long long num = 1;
  long long den = 1;
  int decimals = 0;
};

struct DatapointType {
  const char* id;  // "9.001", or the main type alone ("9"): the label of
                   // the type in messages
  Format format;
  const char* name;  // "temperature"
  const char* unit;  // "°C"; "" for none
  double min;        // the range of values, in the unit, that decode
  double max;        //   prints and encode accepts (unused: 0, 0)
  Names names = {};  // bits, steps, enumerations and flags: their names
  Scale scale = {};
  FieldNames fields = {};  // multi-field formats: the fields named by the type
  const char* note = nullptr;  // where sources leave a fact open, the choice
                               // made; null for none
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_FORMATS_DATAPOINT_TYPE_H_
