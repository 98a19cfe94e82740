// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Every field of a date-time value (DPT 19.001) in one struct, read with a
// single call of GetAsDateTime and its sixteen pointers. The fields start
// out as a pattern no getter produces (-1, and flags alternately true and
// false), so that a test sees which ones a call wrote.

#ifndef MORVANE_TESTS_SUPPORT_DATE_TIME_H_
#define MORVANE_TESTS_SUPPORT_DATE_TIME_H_

#include <vector>

#include "morvane/group_value.h"

namespace morvane_test {

struct DateTimeFields {
  int day = -1, month = -1, year = -1, hour = -1, minutes = -1, seconds = -1;
  Morvane::GroupValue::DayOfWeek day_of_week =
      static_cast<Morvane::GroupValue::DayOfWeek>(-1);
  // fault, workingDay, noWorkingDay, noYear, noDate, noDayOfWeek, noTime,
  // summerTime, clockQuality: the order of GetAsDateTime's parameters.
  bool flags[9] = {true, false, true, false, true, false, true, false, true};

  // Reads every field of value (which may throw, leaving them as they were).
  void ReadFrom(const Morvane::GroupValue& value) {
    value.GetAsDateTime(&day, &month, &year, &hour, &minutes, &seconds,
                        &day_of_week, &flags[0], &flags[1], &flags[2],
                        &flags[3], &flags[4], &flags[5], &flags[6], &flags[7],
                        &flags[8]);
  }
  // Day, month, year, hour, minutes, seconds and day of week, in order.
  std::vector<int> Fields() const {
    return {day, month, year, hour, minutes, seconds, day_of_week};
  }
  std::vector<bool> Flags() const {
    return std::vector<bool>(flags, flags + 9);
  }
  bool operator==(const DateTimeFields& other) const {
    return Fields() == other.Fields() && Flags() == other.Flags();
  }
};

}  // namespace morvane_test

#endif  // MORVANE_TESTS_SUPPORT_DATE_TIME_H_
