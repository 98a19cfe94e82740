// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Dates, times and day names as text.

#include "text/calendar_text.h"

#include <cstdio>

#include "text/numbers.h"
#include "text/words.h"

namespace morvane_value {
namespace {

using Morvane::GroupValue;

// Converts dates, times, month-day pairs and weekday names to text and back. The parsers share one
// splitter that checks only the shape of the text, so a caller can receive a month of 13 or an
// hour of 99. Whether a year, month and day exist together is a separate test, to be made on the
// parsed fields. The formatters likewise print whatever numbers they are given.
constexpr const char* kDayNames[] = {"Monday",   "Tuesday", "Wednesday",
                                     "Thursday", "Friday",  "Saturday",
                                     "Sunday"};

// Splits text at separator into exactly count (up to 3) runs of digits,
// each of min to max digits (the first up to first_max); sets the fields
// only when it succeeds.
bool Numbers(std::string_view text, char separator, std::size_t min,
             std::size_t max, std::size_t first_max, int count,
             int* const* fields) {
  int numbers[3] = {};
  for (int i = 0; i < count; ++i) {
    const bool last = i == count - 1;
    // The last run takes all the remaining text, so a surplus part is not dropped: in "1-2-3-4"
    // the third run is "3-4", three characters where two are allowed, and parsing fails.
    const std::size_t end = last ? text.size() : text.find(separator);
    if (end == std::string_view::npos) return false;
    const std::string_view run = text.substr(0, end);
    const std::size_t longest = i == 0 ? first_max : max;
    unsigned long long number = 0;
    // With min at 1 an empty run fails here, as in "2024--5". The 9999 limit keeps the cast to int
    // lossless.
    if (run.size() < min || run.size() > longest ||
        ParseUnsigned(run, 9999, &number) != NumberStatus::kOk) {
      return false;
    }
    numbers[i] = static_cast<int>(number);
    text.remove_prefix(last ? end : end + 1);
  }
  for (int i = 0; i < count; ++i) *fields[i] = numbers[i];
  return true;
}

bool ThreeNumbers(std::string_view text, char separator, std::size_t min,
                  std::size_t max, std::size_t first_max, int* a, int* b,
                  int* c) {
  int* const fields[] = {a, b, c};
  return Numbers(text, separator, min, max, first_max, 3, fields);
}

}  // namespace

std::string FormatDate(int year, int month, int day) {
  // Three ints of at most 11 characters, two separators and the terminator need 36 bytes, so even
  // extreme values fit.
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

std::string FormatTime(int hour, int minutes, int seconds) {
  char text[40];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, minutes, seconds);
  return text;
}

std::string FormatMonthDay(int month, int day) {
  char text[40];
  std::snprintf(text, sizeof text, "%02d-%02d", month, day);
  return text;
}

std::string DayName(GroupValue::DayOfWeek day) {
  // The index below relies on this check and on the enum running consecutively from Monday to
  // Sunday.
  if (day < GroupValue::Monday || day > GroupValue::Sunday) return "";
  return kDayNames[day - GroupValue::Monday];
}

bool ParseDayName(std::string_view text, GroupValue::DayOfWeek* day) {
  for (int i = 0; i < 7; ++i) {
    if (EqualsIgnoringCase(text, kDayNames[i])) {
      *day = static_cast<GroupValue::DayOfWeek>(GroupValue::Monday + i);
      return true;
    }
  }
  return false;
}

// Padding is optional: "2024-2-9" yields 2024, 2 and 9.
bool ParseDateFields(std::string_view text, int* year, int* month, int* day) {
  return ThreeNumbers(text, '-', 1, 2, 4, year, month, day);
}

bool ParseMonthDayFields(std::string_view text, int* month, int* day) {
  int* const fields[] = {month, day};
  return Numbers(text, '-', 1, 2, 2, 2, fields);
}

bool ParseYearField(std::string_view text, int* year) {
  int* const fields[] = {year};
  return Numbers(text, '-', 1, 4, 4, 1, fields);
}

bool ParseTimeFields(std::string_view text, int* hour, int* minutes,
                     int* seconds) {
  return ThreeNumbers(text, ':', 1, 2, 2, hour, minutes, seconds);
}

bool IsRealDate(int year, int month, int day) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return false;
  // Century years need divisibility by 400: 1900 has 28 days in February, 2000 has 29.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int days = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
  return day <= days;
}

}  // namespace morvane_value
