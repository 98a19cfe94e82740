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

#include <cstddef>
#include <string_view>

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

// A stored integer stands for raw * num / den of the unit, written with up
// to `decimals` decimals: 5.001 is {100, 255, 1}, 7.003 {10, 1, 0}.
struct Scale {
  long long num = 1;
  long long den = 1;
  int decimals = 0;
};

struct DatapointType {
  const char* id;  // "9.001", or the main type alone ("9")
  Format format;
  const char* name;  // "temperature"
  const char* unit;  // "°C"; "" for none
  double min;        // the range of values, in the unit, that decode
  double max;        //   prints and encode accepts (unused: 0, 0)
  Names names = {};  // bits, steps, enumerations and flags: their names
  Scale scale = {};
};

// The row of id ("9.001", "9"), or null. The subtype is compared as a
// number of at most three digits, or four for the 1000s range, so "9.1"
// finds 9.001 and "9.0011" finds nothing.
const DatapointType* FindDatapointType(std::string_view id);

// Every row, in catalogue order.
const DatapointType* CatalogueBegin();
const DatapointType* CatalogueEnd();

}  // namespace morvane_value

#endif  // MORVANE_VALUE_CATALOGUE_CATALOGUE_H_
