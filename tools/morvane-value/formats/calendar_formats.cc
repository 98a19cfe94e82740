// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Time of day (10.001), date (11.001) and date and time with its status
// flags (19.001). Decode refuses a field outside its range (month 13,
// hour 25, 30 February), naming it, as encode refuses it; encode also
// refuses the years a format cannot read back.

#include <vector>

#include "text/errors.h"
#include "formats/families.h"
#include "formats/format_helpers.h"
#include "text/calendar_text.h"
#include "text/escape.h"
#include "text/json_writer.h"
#include "text/words.h"

namespace morvane_value {
namespace {

using Morvane::GroupValue;

// Abbreviations and JSON members of the date-time flags, in DateTimeFlag
// order.
constexpr const char* kFlagNames[kDateTimeFlagCount] = {
    "F", "WD", "NWD", "NY", "ND", "NDoW", "NT", "SUTI", "CLQ"};
constexpr const char* kFlagMembers[kDateTimeFlagCount] = {
    "fault",       "workingDay", "noWorkingDay", "noYear",      "noDate",
    "noDayOfWeek", "noTime",     "summerTime",   "clockQuality"};

// Years the calendar formats read back unchanged.
constexpr int kDateFirstYear = 1990, kDateLastYear = 2089;
constexpr int kDateTimeFirstYear = 1900, kDateTimeLastYear = 2155;

// --- checks shared by both directions ---------------------------------------

void CheckField(const char* field, int value, int first, int last) {
  if (value < first || value > last) {
    throw DataError(std::string(field) + " " + std::to_string(value) +
                    " is out of range (" + std::to_string(first) + " to " +
                    std::to_string(last) + ")");
  }
}

// end_of_day: 24:00:00 is allowed (19.001).
void CheckTime(const TimeValue& t, bool end_of_day) {
  if (end_of_day && t.hour == 24 && t.minutes == 0 && t.seconds == 0) return;
  CheckField("hour", t.hour, 0, 23);
  CheckField("minutes", t.minutes, 0, 59);
  CheckField("seconds", t.seconds, 0, 59);
}

void CheckDate(const DateValue& d) {
  CheckField("month", d.month, 1, 12);
  if (!IsRealDate(d.year, d.month, d.day)) {
    throw DataError("day " + std::to_string(d.day) + " does not exist in " +
                    FormatDate(d.year, d.month, 1).substr(0, 7));
  }
}

// --- text --------------------------------------------------------------------

void AppendTime(const TimeValue& t, std::string* out) {
  out->append(FormatTime(t.hour, t.minutes, t.seconds));
}

void AppendDate(const DateValue& d, std::string* out) {
  out->append(FormatDate(d.year, d.month, d.day));
}

void ParseTime(std::string_view text, TimeValue* t, bool end_of_day) {
  if (!ParseTimeFields(text, &t->hour, &t->minutes, &t->seconds)) {
    throw DataError(QuoteForTerminal(text) + " is not a time HH:MM:SS");
  }
  try {
    CheckTime(*t, end_of_day);
  } catch (const DataError&) {
    throw DataError("impossible time " + QuoteForTerminal(text));
  }
}

void ParseDate(std::string_view text, DateValue* d, int first_year,
               int last_year, const DatapointType& type) {
  if (!ParseDateFields(text, &d->year, &d->month, &d->day)) {
    throw DataError(QuoteForTerminal(text) + " is not a date YYYY-MM-DD");
  }
  if (d->year < first_year || d->year > last_year) {
    throw DataError("year " + std::to_string(d->year) +
                    " is out of range for " + type.id + " (" +
                    std::to_string(first_year) + " to " +
                    std::to_string(last_year) + ")");
  }
  if (!IsRealDate(d->year, d->month, d->day)) {
    throw DataError("impossible date " + QuoteForTerminal(text));
  }
}

void AppendDayMember(GroupValue::DayOfWeek day, JsonObject& object) {
  object.StringOrNull("dayOfWeek", DayName(day));
}

void AppendTimeMembers(const TimeValue& t, JsonObject& object) {
  object.Integer("hour", t.hour)
      .Integer("minutes", t.minutes)
      .Integer("seconds", t.seconds);
}

void AppendDateMembers(const DateValue& d, JsonObject& object) {
  object.Integer("year", d.year)
      .Integer("month", d.month)
      .Integer("dayOfMonth", d.day);
}

// --- 10.001 ------------------------------------------------------------------

Value DecodeTimeOfDay(const DatapointType&, const GroupValue& group) {
  TimeValue t;
  group.GetAsTimeOfDay(&t.hour, &t.minutes, &t.seconds, &t.day);
  CheckTime(t, false);
  return t;
}

void EncodeTimeOfDay(const DatapointType&, const Value& value,
                     GroupValue* group) {
  const TimeValue& t = std::get<TimeValue>(value);
  group->SetAsTimeOfDay(t.hour, t.minutes, t.seconds, t.day);
}

void TimeOfDayText(const DatapointType&, const Value& value, std::string* out) {
  const TimeValue& t = std::get<TimeValue>(value);
  const std::string day = DayName(t.day);
  if (!day.empty()) out->append(day + " ");
  AppendTime(t, out);
}

// A time and an optional day name, in either order.
Value ParseTimeOfDay(const DatapointType&, std::string_view text) {
  TimeValue t;
  bool have_time = false, have_day = false;
  for (std::string_view word : SplitWords(text)) {
    if (!have_day && ParseDayName(word, &t.day)) {
      have_day = true;
    } else if (!have_time) {
      ParseTime(word, &t, false);
      have_time = true;
    } else {
      throw DataError("unexpected " + QuoteForTerminal(word) +
                      " after the time and day");
    }
  }
  if (!have_time) {
    throw DataError("no time HH:MM:SS in " + QuoteForTerminal(text));
  }
  return t;
}

void TimeOfDayJson(const DatapointType&, const Value& value, std::string* out) {
  const TimeValue& t = std::get<TimeValue>(value);
  JsonObject object(out);
  AppendTimeMembers(t, object);
  AppendDayMember(t.day, object);
  object.Close();
}

// --- 11.001 ------------------------------------------------------------------

Value DecodeDate(const DatapointType&, const GroupValue& group) {
  DateValue d;
  group.GetAsDate(&d.day, &d.month, &d.year);
  CheckDate(d);
  return d;
}

void EncodeDate(const DatapointType&, const Value& value, GroupValue* group) {
  const DateValue& d = std::get<DateValue>(value);
  group->SetAsDate(d.day, d.month, d.year);
}

void DateText(const DatapointType&, const Value& value, std::string* out) {
  AppendDate(std::get<DateValue>(value), out);
}

Value ParseDateValue(const DatapointType& type, std::string_view text) {
  const std::vector<std::string_view> words = SplitWords(text);
  if (words.size() != 1) {
    throw DataError(QuoteForTerminal(text) + " is not a date YYYY-MM-DD");
  }
  DateValue d;
  ParseDate(words[0], &d, kDateFirstYear, kDateLastYear, type);
  return d;
}

void DateJson(const DatapointType&, const Value& value, std::string* out) {
  JsonObject object(out);
  AppendDateMembers(std::get<DateValue>(value), object);
  object.Close();
}

// --- 19.001 ------------------------------------------------------------------

Value DecodeDateTime(const DatapointType&, const GroupValue& group) {
  DateTimeValue v;
  bool* f = v.flags.data();
  group.GetAsDateTime(&v.date.day, &v.date.month, &v.date.year, &v.time.hour,
                      &v.time.minutes, &v.time.seconds, &v.time.day, &f[kFault],
                      &f[kWorkingDay], &f[kNoWorkingDay], &f[kNoYear],
                      &f[kNoDate], &f[kNoDayOfWeek], &f[kNoTime],
                      &f[kSummerTime], &f[kClockQuality]);
  CheckDate(v.date);
  CheckTime(v.time, true);
  return v;
}

void EncodeDateTime(const DatapointType&, const Value& value,
                    GroupValue* group) {
  const DateTimeValue& v = std::get<DateTimeValue>(value);
  const auto& f = v.flags;
  group->SetAsDateTime(v.date.day, v.date.month, v.date.year, v.time.hour,
                       v.time.minutes, v.time.seconds, v.time.day, f[kFault],
                       f[kWorkingDay], f[kNoWorkingDay], f[kNoYear], f[kNoDate],
                       f[kNoDayOfWeek], f[kNoTime], f[kSummerTime],
                       f[kClockQuality]);
}

void DateTimeText(const DatapointType&, const Value& value, std::string* out) {
  const DateTimeValue& v = std::get<DateTimeValue>(value);
  AppendDate(v.date, out);
  out->push_back('T');
  AppendTime(v.time, out);
  const std::string day = DayName(v.time.day);
  if (!day.empty()) out->append(" " + day);
  for (int f = 0; f < kDateTimeFlagCount; ++f) {
    if (v.flags[f]) out->append(std::string(" ") + kFlagNames[f]);
  }
}

// "2013-12-24T18:45:00" or date and time as two words, then an optional day
// name and flags.
Value ParseDateTime(const DatapointType& type, std::string_view text) {
  DateTimeValue v;
  const std::vector<std::string_view> words = SplitWords(text);
  if (words.empty()) {
    throw DataError("no date and time in " + QuoteForTerminal(text));
  }
  std::string_view date = words[0], time;
  std::size_t next = 1;
  const std::size_t t = date.find('T');
  if (t != std::string_view::npos) {
    time = date.substr(t + 1);
    date = date.substr(0, t);
  } else if (words.size() > 1) {
    time = words[1];
    next = 2;
  } else {
    throw DataError("no time in " + QuoteForTerminal(text) +
                    " (expected YYYY-MM-DDTHH:MM:SS)");
  }
  ParseDate(date, &v.date, kDateTimeFirstYear, kDateTimeLastYear, type);
  ParseTime(time, &v.time, true);
  bool have_day = false;
  for (; next < words.size(); ++next) {
    const std::string_view word = words[next];
    if (!have_day && ParseDayName(word, &v.time.day)) {
      have_day = true;
      continue;
    }
    bool flag = false;
    for (int f = 0; f < kDateTimeFlagCount; ++f) {
      if (EqualsIgnoringCase(word, kFlagNames[f])) {
        v.flags[f] = true;
        flag = true;
      }
    }
    if (!flag) {
      throw DataError(QuoteForTerminal(word) +
                      " is neither a day name nor a flag (F WD NWD NY ND "
                      "NDoW NT SUTI CLQ)");
    }
  }
  return v;
}

void DateTimeJson(const DatapointType&, const Value& value, std::string* out) {
  const DateTimeValue& v = std::get<DateTimeValue>(value);
  JsonObject object(out);
  AppendDateMembers(v.date, object);
  AppendTimeMembers(v.time, object);
  AppendDayMember(v.time.day, object);
  for (int f = 0; f < kDateTimeFlagCount; ++f) {
    object.Bool(kFlagMembers[f], v.flags[f]);
  }
  object.Close();
}

}  // namespace

const FormatRow kTimeOfDayFormat = {Format::kTimeOfDay, 24,
                                    DecodeTimeOfDay,    EncodeTimeOfDay,
                                    TimeOfDayText,      ParseTimeOfDay,
                                    TimeOfDayJson};
const FormatRow kDateFormat = {Format::kDate, 24,       DecodeDate,
                               EncodeDate,    DateText, ParseDateValue,
                               DateJson};
const FormatRow kDateTimeFormat = {Format::kDateTime, 64,
                                   DecodeDateTime,    EncodeDateTime,
                                   DateTimeText,      ParseDateTime,
                                   DateTimeJson};

}  // namespace morvane_value
