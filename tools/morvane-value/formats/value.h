// Copyright (c) libmorvaneapi developers.
//
// One datapoint value in decoded form, between the bytes (codec.h) and the
// text a person reads or types (value_text.h, json.h). Which fields mean
// something depends on the datapoint type's Format.

#ifndef MORVANE_VALUE_VALUE_H_
#define MORVANE_VALUE_VALUE_H_

#include <string>

#include "morvane/group_value.h"

namespace morvane_value {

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

struct Value {
  // kBoolean: the bit. kControlled: the value bit. kStep: the direction bit.
  bool bit = false;
  // kControlled: the control bit.
  bool control = false;
  // kStep: the step code 0..7. Integer formats and kScaled8: the number as
  // stored (kScaled8: the raw byte).
  long long integer = 0;
  // kFloat16, decoded: hundredths, or 0x7FFFFFFF for the invalid marker.
  long hundredths = 0;
  // kFloat16, to encode: the number, rounded to hundredths by GroupValue.
  double number = 0.0;
  // kFloat32.
  float real = 0.0f;
  // kChar*, kString*: the bytes as stored, one character per byte.
  std::string text;
  // Calendar formats.
  int year = 0, month = 0, day = 0;
  int hour = 0, minutes = 0, seconds = 0;
  Morvane::GroupValue::DayOfWeek dayOfWeek = Morvane::GroupValue::NoDay;
  bool flags[kDateTimeFlagCount] = {};
};

// The hundredths of the two-byte float's invalid marker.
inline constexpr long kFloat16Invalid = 0x7FFFFFFF;

}  // namespace morvane_value

#endif  // MORVANE_VALUE_VALUE_H_
