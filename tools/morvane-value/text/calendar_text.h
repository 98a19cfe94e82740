// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Dates, times and day names as text: "2013-12-24", "14:30:05",
// "Wednesday", and the partial dates "12-24" (a month and day) and "2013" (a
// year alone). Parsing checks only the shape and the ranges of a clock and a
// calendar; the year ranges of the KNX formats are the caller's.

#ifndef MORVANE_VALUE_TEXT_CALENDAR_TEXT_H_
#define MORVANE_VALUE_TEXT_CALENDAR_TEXT_H_

#include <string>
#include <string_view>

#include "morvane/group_value.h"

namespace morvane_value {

// "YYYY-MM-DD" and "HH:MM:SS", zero-padded; the fields as given, whatever
// their range.
std::string FormatDate(int year, int month, int day);
std::string FormatTime(int hour, int minutes, int seconds);

// "MM-DD", zero-padded: a month and day without their year.
std::string FormatMonthDay(int month, int day);

// "Monday" .. "Sunday"; empty for NoDay.
std::string DayName(Morvane::GroupValue::DayOfWeek day);

// A day name, any case ("wednesday"). False if text is none.
bool ParseDayName(std::string_view text, Morvane::GroupValue::DayOfWeek* day);

// True if text has the shape of a date, digits-digits-digits, and sets the
// fields; a shape alone, no range check.
bool ParseDateFields(std::string_view text, int* year, int* month, int* day);

// True if text has the shape M-D (one or two digits each), as
// FormatMonthDay writes it, and sets the fields; no range check.
bool ParseMonthDayFields(std::string_view text, int* month, int* day);

// True if text is a year alone, one to four digits, and sets it.
bool ParseYearField(std::string_view text, int* year);

// True if text has the shape H:M:S (one or two digits each) and sets the
// fields; no range check.
bool ParseTimeFields(std::string_view text, int* hour, int* minutes,
                     int* seconds);

// True for a day that exists in the proleptic Gregorian calendar.
bool IsRealDate(int year, int month, int day);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TEXT_CALENDAR_TEXT_H_
