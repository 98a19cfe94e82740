// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The time of a telegram as records print it, whatever its source: ISO 8601
// with milliseconds and the UTC offset, "2026-12-24T09:46:03.637+01:00".
// ETS exports carry an offset of their own; knxd's *time monitors print the
// local time without one, which takes the offset the local time zone had
// at that moment; telegrams received live take the local time of arrival.

#ifndef MORVANE_VALUE_TEXT_RECORD_TIME_H_
#define MORVANE_VALUE_TEXT_RECORD_TIME_H_

#include <chrono>
#include <string>
#include <string_view>

namespace morvane_value {

// A time of day on a calendar day, as a clock on the wall shows it.
struct WallTime {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// Appends the local time of when.
void AppendLocalTime(std::chrono::system_clock::time_point when,
                     std::string* out);

// Appends a local wall time with the offset of the local time zone then
// (for a time a change of offset skips or repeats, the one mktime picks).
void AppendLocalWallTime(const WallTime& time, std::string* out);

// An ISO 8601 time with an offset or Z and any number of fractional digits
// ("2026-12-23T12:20:16.2720000+00:00"), appended in the record form: the
// fraction cut to milliseconds, Z written +00:00. False, out unchanged,
// when text is no such time.
bool AppendOffsetTime(std::string_view text, std::string* out);

// "2026-12-24 09:46:03.637" (the fraction optional, up to any digits):
// true and the fields, or false.
bool ParseWallDateTime(std::string_view text, WallTime* time);

// "09:46:03.637": true and the time of day (the date untouched), or false.
bool ParseWallTimeOfDay(std::string_view text, WallTime* time);

// The calendar day after time's, time of day unchanged.
WallTime NextDay(WallTime time);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TEXT_RECORD_TIME_H_
