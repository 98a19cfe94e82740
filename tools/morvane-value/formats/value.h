// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// A datapoint value in typed form, between the bytes and the text a person
// reads or types. One small struct per family of formats; each means the
// same when decoded and when parsed for encoding, so decoding a payload and
// encoding the result gives the payload back.

#ifndef MORVANE_VALUE_FORMATS_VALUE_H_
#define MORVANE_VALUE_FORMATS_VALUE_H_

#include <array>
#include <string>
#include <variant>

#include "morvane/group_value.h"

namespace morvane_value {

// 1.x: the bit.
struct BitValue {
  bool bit = false;
};

// 2.x: control bit and value bit.
struct ControlledValue {
  bool control = false;
  bool bit = false;
};

// 3.x: direction bit and step code 0..7.
struct StepValue {
  bool increase = false;
  int step = 0;
};

// Integer formats, scaled or not, enumerations and sets of flags: the
// number as stored.
struct NumberValue {
  long long raw = 0;
};

// 9.x: the value in hundredths; kFloat16Invalid for the invalid marker.
struct Float16Value {
  long hundredths = 0;
};
inline constexpr long kFloat16Invalid = 0x7FFFFFFF;

// 14.x.
struct Float32Value {
  float number = 0.0f;
};

// Characters and strings: the bytes as stored, in the type's character set.
struct TextValue {
  std::string bytes;
};

// 10.001.
struct TimeValue {
  int hour = 0, minutes = 0, seconds = 0;
  Morvane::GroupValue::DayOfWeek day = Morvane::GroupValue::NoDay;
};

// 11.001.
struct DateValue {
  int year = 0, month = 0, day = 0;
};

// The status flags of a date-time value, in their KNX order.
enum DateTimeFlag {
  kFault,
  kWorkingDay,
  kNoWorkingDay,
  kNoYear,
  kNoDate,
  kNoDayOfWeek,
  kNoTime,
  kSummerTime,
  kClockQuality,
  kDateTimeFlagCount
};

// 19.001.
struct DateTimeValue {
  DateValue date;
  TimeValue time;
  std::array<bool, kDateTimeFlagCount> flags = {};
};

// Multi-field formats (RGB, tariff energy, scene control ...): each field's
// number as stored, in the order of the format's field layout.
inline constexpr std::size_t kMaxFields = 16;
struct FieldsValue {
  std::array<long long, kMaxFields> raw = {};
};

using Value = std::variant<BitValue, ControlledValue, StepValue, NumberValue,
                           Float16Value, Float32Value, TextValue, TimeValue,
                           DateValue, DateTimeValue, FieldsValue>;

}  // namespace morvane_value

#endif  // MORVANE_VALUE_FORMATS_VALUE_H_
