// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Time of day (10.001), date (11.001) and date and time with its status
// flags (19.001). Decode refuses a field outside its range (month 13,
// hour 25, 30 February), naming it, as encode refuses it; encode also
// refuses the years a format cannot read back.
//
// The flags NY, ND, NDoW and NT of 19.001 mark its year, its month and day,
// its day of week and its time as unused: those fields are not range-checked
// in either direction; encode only keeps them within their bits. The text
// leaves an unused part out when its bits are all zero, as devices send it,
// and keeps the flag words, so that the text stays unambiguous:
// "12-24T18:45:00 NY", "2013T18:45:00 ND", "2013-12-24 NT", "NY ND NT". An
// unused part whose bits are not all zero is written as stored
// ("2013-01-01T31:63:63 NT"), so that encode writes the very same bits
// back. JSON shows what the text shows: a part left out is null.

#include <vector>

#include "formats/families.h"
#include "formats/format_helpers.h"
#include "text/calendar_text.h"
#include "text/errors.h"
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
// A leap year: the days a month may have when the year is unused (NY).
constexpr int kAnyLeapYear = 2000;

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

// year_known false (NY): the day is checked against its month alone, so
// 29 February passes.
void CheckDate(const DateValue& d, bool year_known = true) {
  CheckField("month", d.month, 1, 12);
  if (!IsRealDate(year_known ? d.year : kAnyLeapYear, d.month, d.day)) {
    throw DataError(
        "day " + std::to_string(d.day) + " does not exist in " +
        (year_known ? FormatDate(d.year, d.month, 1).substr(0, 7)
                    : "month " + std::to_string(d.month) + " of any year"));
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

void CheckYear(int year, int first_year, int last_year,
               const DatapointType& type) {
  if (year < first_year || year > last_year) {
    throw DataError("year " + std::to_string(year) + " is out of range for " +
                    type.id + " (" + std::to_string(first_year) + " to " +
                    std::to_string(last_year) + ")");
  }
}

void ParseDate(std::string_view text, DateValue* d, int first_year,
               int last_year, const DatapointType& type) {
  if (!ParseDateFields(text, &d->year, &d->month, &d->day)) {
    throw DataError(QuoteForTerminal(text) + " is not a date YYYY-MM-DD");
  }
  CheckYear(d->year, first_year, last_year, type);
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

// The parts of a date-time value its text shows: all but those its flags
// mark unused and whose bits are all zero.
struct ShownParts {
  bool year, month_day, time;
};

ShownParts Shown(const DateTimeValue& v) {
  const auto& f = v.flags;
  return {!f[kNoYear] || v.date.year != kDateTimeFirstYear,
          !f[kNoDate] || v.date.month != 0 || v.date.day != 0,
          !f[kNoTime] || v.time.hour != 0 || v.time.minutes != 0 ||
              v.time.seconds != 0};
}

Value DecodeDateTime(const DatapointType&, const GroupValue& group) {
  DateTimeValue v;
  bool* f = v.flags.data();
  group.GetAsDateTime(&v.date.day, &v.date.month, &v.date.year, &v.time.hour,
                      &v.time.minutes, &v.time.seconds, &v.time.day, &f[kFault],
                      &f[kWorkingDay], &f[kNoWorkingDay], &f[kNoYear],
                      &f[kNoDate], &f[kNoDayOfWeek], &f[kNoTime],
                      &f[kSummerTime], &f[kClockQuality]);
  // Every year of the byte is in range; the day of week has no range.
  if (!f[kNoDate]) CheckDate(v.date, !f[kNoYear]);
  if (!f[kNoTime]) CheckTime(v.time, true);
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
  const ShownParts shown = Shown(v);
  std::string text;
  if (shown.year && shown.month_day) {
    AppendDate(v.date, &text);
  } else if (shown.month_day) {
    text = FormatMonthDay(v.date.month, v.date.day);
  } else if (shown.year) {
    text = std::to_string(v.date.year);
  }
  if (shown.time) {
    if (!text.empty()) text.push_back('T');
    AppendTime(v.time, &text);
  }
  const std::string day = DayName(v.time.day);
  if (!day.empty()) text.append((text.empty() ? "" : " ") + day);
  for (int f = 0; f < kDateTimeFlagCount; ++f) {
    if (!v.flags[f]) continue;
    if (!text.empty()) text.push_back(' ');
    text.append(kFlagNames[f]);
  }
  out->append(text);
}

// Sets the flag word names; false if it names none.
bool ParseFlag(std::string_view word, DateTimeValue* v) {
  for (int f = 0; f < kDateTimeFlagCount; ++f) {
    if (EqualsIgnoringCase(word, kFlagNames[f])) {
      v->flags[f] = true;
      return true;
    }
  }
  return false;
}

bool IsDayOrFlag(std::string_view word) {
  GroupValue::DayOfWeek day;
  DateTimeValue v;
  return ParseDayName(word, &day) || ParseFlag(word, &v);
}

// The date of a date-time text (whole): "YYYY-MM-DD"; with NY also
// "MM-DD", the year's bits zero; with ND also "YYYY", the month's and
// day's bits zero; with both also none at all. A field its flag marks
// unused is taken as stored, within its bits.
void ParseDateTimeDate(std::string_view text, std::string_view whole,
                       const DatapointType& type, DateTimeValue* v) {
  const bool no_year = v->flags[kNoYear], no_date = v->flags[kNoDate];
  DateValue& d = v->date;
  d = DateValue{kDateTimeFirstYear, 0, 0};
  bool have_year = false, have_month_day = false;
  if (text.empty()) {
  } else if (ParseDateFields(text, &d.year, &d.month, &d.day)) {
    have_year = have_month_day = true;
  } else if (ParseMonthDayFields(text, &d.month, &d.day)) {
    have_month_day = true;
  } else if (ParseYearField(text, &d.year)) {
    have_year = true;
  } else {
    throw DataError(QuoteForTerminal(text) + " is not a date YYYY-MM-DD");
  }
  if (!have_year && !have_month_day && !no_year && !no_date) {
    throw DataError("no date in " + QuoteForTerminal(whole) +
                    " (expected YYYY-MM-DDTHH:MM:SS)");
  }
  if (!have_year && !no_year) {
    throw DataError("no year in " + QuoteForTerminal(whole) +
                    " (a date without its year needs the flag NY)");
  }
  if (!have_month_day && !no_date) {
    throw DataError("no month and day in " + QuoteForTerminal(whole) +
                    " (a date without them needs the flag ND)");
  }
  if (have_year) CheckYear(d.year, kDateTimeFirstYear, kDateTimeLastYear, type);
  if (no_date) {
    CheckField("month", d.month, 0, 15);
    CheckField("day", d.day, 0, 31);
  } else if (!IsRealDate(no_year ? kAnyLeapYear : d.year, d.month, d.day)) {
    throw DataError("impossible date " + QuoteForTerminal(text));
  }
}

// The time of a date-time text (whole): "HH:MM:SS", 24:00:00 included; with
// NT also none, its bits zero, or any fields within their bits.
void ParseDateTimeTime(std::string_view text, std::string_view whole,
                       DateTimeValue* v) {
  TimeValue& t = v->time;
  if (!v->flags[kNoTime]) {
    if (text.empty()) {
      throw DataError("no time in " + QuoteForTerminal(whole) +
                      " (expected YYYY-MM-DDTHH:MM:SS)");
    }
    ParseTime(text, &t, true);
    return;
  }
  t.hour = t.minutes = t.seconds = 0;
  if (text.empty()) return;
  if (!ParseTimeFields(text, &t.hour, &t.minutes, &t.seconds)) {
    throw DataError(QuoteForTerminal(text) + " is not a time HH:MM:SS");
  }
  CheckField("hour", t.hour, 0, 31);
  CheckField("minutes", t.minutes, 0, 63);
  CheckField("seconds", t.seconds, 0, 63);
}

// "2013-12-24T18:45:00" or date and time as two words, then an optional day
// name and flags; a part the flags mark unused may be left out, as
// DateTimeText leaves it out.
Value ParseDateTime(const DatapointType& type, std::string_view text) {
  DateTimeValue v;
  const std::vector<std::string_view> words = SplitWords(text);
  if (words.empty()) {
    throw DataError("no date and time in " + QuoteForTerminal(text));
  }
  std::string_view date, time;
  std::size_t next = 0;
  if (!IsDayOrFlag(words[0])) {
    const std::string_view first = words[next++];
    const std::size_t t = first.find('T');
    if (t != std::string_view::npos) {
      date = first.substr(0, t);
      time = first.substr(t + 1);
    } else if (first.find(':') != std::string_view::npos) {
      time = first;
    } else {
      date = first;
      if (next < words.size() && !IsDayOrFlag(words[next])) {
        time = words[next++];
      }
    }
  }
  bool have_day = false;
  for (; next < words.size(); ++next) {
    const std::string_view word = words[next];
    if (!have_day && ParseDayName(word, &v.time.day)) {
      have_day = true;
      continue;
    }
    if (!ParseFlag(word, &v)) {
      throw DataError(QuoteForTerminal(word) +
                      " is neither a day name nor a flag (F WD NWD NY ND "
                      "NDoW NT SUTI CLQ)");
    }
  }
  ParseDateTimeDate(date, text, type, &v);
  ParseDateTimeTime(time, text, &v);
  return v;
}

// A member whose part the text leaves out is null.
void AppendMember(const char* name, bool shown, int number,
                  JsonObject& object) {
  if (shown) {
    object.Integer(name, number);
  } else {
    object.Null(name);
  }
}

void DateTimeJson(const DatapointType&, const Value& value, std::string* out) {
  const DateTimeValue& v = std::get<DateTimeValue>(value);
  const ShownParts shown = Shown(v);
  JsonObject object(out);
  AppendMember("year", shown.year, v.date.year, object);
  AppendMember("month", shown.month_day, v.date.month, object);
  AppendMember("dayOfMonth", shown.month_day, v.date.day, object);
  AppendMember("hour", shown.time, v.time.hour, object);
  AppendMember("minutes", shown.time, v.time.minutes, object);
  AppendMember("seconds", shown.time, v.time.seconds, object);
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
