// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The one table of every typed accessor pair of GroupValue: its name, its
// own size, a call of the getter that leaves every result in a Results
// struct, a call of the setter with a fixed value, and the bytes that
// setter writes into an empty value. The size-rule, allocation-count,
// threads and codec-bytes tests and the fuzz target walk this table, so
// that an accessor added to the library is added here once.

#ifndef MORVANE_TESTS_SUPPORT_ACCESSORS_H_
#define MORVANE_TESTS_SUPPORT_ACCESSORS_H_

#include <cstdint>
#include <cstring>
#include <string>

#include "morvane/group_value.h"
#include "support/date_time.h"

namespace morvane_test {

// Everything a getter hands back. Before the call every member holds a
// pattern no getter produces, so that Untouched() tells whether a call
// wrote anything.
struct Results {
  static constexpr long long kUnset = 0x5A5A5A5A5A5A5A5All;

  // An integer result, or a floating-point result's bit pattern.
  long long number = kUnset;
  // A string result.
  std::string text = "unset";
  // Time of day (hour, minutes, seconds) or date (day, month, year).
  int fields[3] = {-1, -1, -1};
  Morvane::GroupValue::DayOfWeek day =
      static_cast<Morvane::GroupValue::DayOfWeek>(-1);
  DateTimeFields date_time;

  bool Untouched() const {
    const Results fresh;
    return number == fresh.number && text == fresh.text &&
           std::memcmp(fields, fresh.fields, sizeof fields) == 0 &&
           day == fresh.day && date_time == fresh.date_time;
  }

  // Every member as text, the same for the same results.
  std::string Describe() const {
    std::string out = std::to_string(number) + " [";
    for (char c : text)
      out += std::to_string(static_cast<unsigned char>(c)) + " ";
    out += "]";
    for (int f : fields) out += " " + std::to_string(f);
    out += " " + std::to_string(day);
    for (int f : date_time.Fields()) out += " " + std::to_string(f);
    out += " ";
    for (bool b : date_time.Flags()) out += b ? '1' : '0';
    return out;
  }
};

inline long long BitPattern(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline long long BitPattern(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return static_cast<long long>(bits);
}

struct Accessor {
  const char* name;  // the part after GetAs and SetAs
  unsigned int own_size;
  void (*get)(const Morvane::GroupValue&, Results&);
  void (*set)(Morvane::GroupValue&);
  const char* set_bytes;  // what set writes into an empty value, as ToString
};

using Morvane::GroupValue;

// clang-format off
inline const Accessor kAccessors[] = {
    {"Boolean", 1,
     [](const GroupValue& v, Results& r) { r.number = v.GetAsBoolean(); },
     [](GroupValue& v) { v.SetAsBoolean(true); }, "01"},
    {"Unsigned2", 2,
     [](const GroupValue& v, Results& r) { r.number = v.GetAsUnsigned2(); },
     [](GroupValue& v) { v.SetAsUnsigned2(0xFE); }, "02"},
    {"Unsigned3", 3,
     [](const GroupValue& v, Results& r) { r.number = v.GetAsUnsigned3(); },
     [](GroupValue& v) { v.SetAsUnsigned3(0xFD); }, "05"},
    {"Unsigned4", 4,
     [](const GroupValue& v, Results& r) { r.number = v.GetAsUnsigned4(); },
     [](GroupValue& v) { v.SetAsUnsigned4(0xFB); }, "0B"},
    {"Unsigned5", 5,
     [](const GroupValue& v, Results& r) { r.number = v.GetAsUnsigned5(); },
     [](GroupValue& v) { v.SetAsUnsigned5(0xF7); }, "17"},
    {"Unsigned6", 6,
     [](const GroupValue& v, Results& r) { r.number = v.GetAsUnsigned6(); },
     [](GroupValue& v) { v.SetAsUnsigned6(0xEF); }, "2F"},
    {"Char", 8,
     [](const GroupValue& v, Results& r) {
       r.number = static_cast<unsigned char>(v.GetAsChar());
     },
     [](GroupValue& v) { v.SetAsChar(static_cast<char>(0xE4)); }, "E4"},
    {"Unsigned8", 8,
     [](const GroupValue& v, Results& r) { r.number = v.GetAsUnsigned8(); },
     [](GroupValue& v) { v.SetAsUnsigned8(0x81); }, "81"},
    {"Signed8", 8,
     [](const GroupValue& v, Results& r) { r.number = v.GetAsSigned8(); },
     [](GroupValue& v) { v.SetAsSigned8(-2); }, "FE"},
    {"Unsigned16", 16,
     [](const GroupValue& v, Results& r) { r.number = v.GetAsUnsigned16(); },
     [](GroupValue& v) { v.SetAsUnsigned16(0xBEEF); }, "BE EF"},
    {"Signed16", 16,
     [](const GroupValue& v, Results& r) { r.number = v.GetAsSigned16(); },
     [](GroupValue& v) { v.SetAsSigned16(-2); }, "FF FE"},
    {"Float16Int", 16,
     [](const GroupValue& v, Results& r) { r.number = v.GetAsFloat16Int(); },
     [](GroupValue& v) { v.SetAsFloat16Int(-2100); }, "8B E6"},
    {"Float16", 16,
     [](const GroupValue& v, Results& r) {
       r.number = BitPattern(v.GetAsFloat16());
     },
     [](GroupValue& v) { v.SetAsFloat16(21.0); }, "0C 1A"},
    {"Unsigned24", 24,
     [](const GroupValue& v, Results& r) { r.number = v.GetAsUnsigned24(); },
     [](GroupValue& v) { v.SetAsUnsigned24(0x01ABCDEFul); }, "AB CD EF"},
    {"TimeOfDay", 24,
     [](const GroupValue& v, Results& r) {
       v.GetAsTimeOfDay(&r.fields[0], &r.fields[1], &r.fields[2], &r.day);
     },
     [](GroupValue& v) { v.SetAsTimeOfDay(14, 30, 5, GroupValue::Wednesday); },
     "6E 1E 05"},
    {"Date", 24,
     [](const GroupValue& v, Results& r) {
       v.GetAsDate(&r.fields[0], &r.fields[1], &r.fields[2]);
     },
     [](GroupValue& v) { v.SetAsDate(24, 12, 2013); }, "18 0C 0D"},
    {"Unsigned32", 32,
     [](const GroupValue& v, Results& r) { r.number = v.GetAsUnsigned32(); },
     [](GroupValue& v) { v.SetAsUnsigned32(0x12345678ul); }, "12 34 56 78"},
    {"Signed32", 32,
     [](const GroupValue& v, Results& r) { r.number = v.GetAsSigned32(); },
     [](GroupValue& v) { v.SetAsSigned32(-70000); }, "FF FE EE 90"},
    {"Float32", 32,
     [](const GroupValue& v, Results& r) {
       r.number = BitPattern(v.GetAsFloat32());
     },
     [](GroupValue& v) { v.SetAsFloat32(-2.5f); }, "C0 20 00 00"},
    {"DateTime", 64,
     [](const GroupValue& v, Results& r) { r.date_time.ReadFrom(v); },
     [](GroupValue& v) {
       v.SetAsDateTime(24, 12, 2013, 18, 45, 0, GroupValue::Tuesday, false,
                       false, true, false, false, false, false, true, true);
     },
     "71 0C 18 52 2D 00 21 80"},
    {"String14", 112,
     [](const GroupValue& v, Results& r) { r.text = v.GetAsString14(); },
     [](GroupValue& v) { v.SetAsString14("Hello"); },
     "48 65 6C 6C 6F 00 00 00 00 00 00 00 00 00"},
};
// clang-format on

}  // namespace morvane_test

#endif  // MORVANE_TESTS_SUPPORT_ACCESSORS_H_
