// Copyright (c) libmorvaneapi developers.

#include "formats/value_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "text/calendar_text.h"
#include "text/charset.h"
#include "errors.h"
#include "text/numbers.h"
#include "text/words.h"

namespace morvane_value {
namespace {

using Morvane::GroupValue;

// Abbreviations of the date-time flags, in DateTimeFlag order.
constexpr const char* kFlagNames[kDateTimeFlagCount] = {
    "F", "WD", "NWD", "NY", "ND", "NDoW", "NT", "SUTI", "CLQ"};

// Years the calendar formats read back unchanged.
constexpr int kDateFirstYear = 1990, kDateLastYear = 2089;
// Both ends are inclusive in ParseDate. 1900 to 2155 is 256 years, as many as one byte can tell
// apart.
constexpr int kDateTimeFirstYear = 1900, kDateTimeLastYear = 2155;

// The most bytes a KNX string holds.
constexpr std::size_t kStringBytes = 14;

// The unit is dereferenced, so a type without one needs an empty string, not null; its text then
// gets no trailing blank.
std::string WithUnit(const std::string& text, const DatapointType& type) {
  return *type.unit ? text + " " + type.unit : text;
}

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

std::string ByteText(unsigned char b) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", b);
  return hex;
}

std::string NumberText(double x) {
  char buffer[32];
  // to_chars writes the shortest text that reads back as the same double, 100 for 100.0, and adds
  // no terminating zero, so r.ptr marks the end.
  const std::to_chars_result r = std::to_chars(buffer, buffer + 32, x);
  return std::string(buffer, r.ptr);
}

// Marked noreturn, as is NotANumber, so that callers need no return of their own after the call.
[[noreturn]] void OutOfRange(std::string_view text, const DatapointType& type) {
  throw DataError(Quoted(text) + " is out of range for " + type.id + " (" +
                  NumberText(type.min) + " to " + NumberText(type.max) + ")");
}

[[noreturn]] void NotANumber(std::string_view text) {
  throw DataError(Quoted(text) + " is not a number");
}

double ParseNumberInRange(std::string_view text, const DatapointType& type) {
  double x = 0.0;
  const NumberStatus status = ParseDouble(text, &x);
  if (status == NumberStatus::kMalformed) NotANumber(text);
  if (status == NumberStatus::kOutOfRange || x < type.min || x > type.max) {
    OutOfRange(text, type);
  }
  return x;
}

long long ParseIntegerInRange(std::string_view text,
                              const DatapointType& type) {
  long long n = 0;
  const NumberStatus status = ParseInteger(text, &n);
  if (status == NumberStatus::kMalformed) {
    // ParseDouble is tried only to choose the message: 2.5 is a number but not a whole one, while
    // abc is no number at all.
    double ignored = 0.0;
    if (ParseDouble(text, &ignored) == NumberStatus::kOk) {
      throw DataError(Quoted(text) + " is not a whole number, as " + type.id +
                      " needs");
    }
    NotANumber(text);
  }
  // Every bound in the catalogue is a whole number that a double holds
  // exactly, so the comparison is exact.
  if (status == NumberStatus::kOutOfRange ||
      static_cast<double>(n) < type.min || static_cast<double>(n) > type.max) {
    OutOfRange(text, type);
  }
  return n;
}

// One of the two state words of a bit, "0"/"1" or "false"/"true".
bool ParseBit(std::string_view text, const DatapointType& type) {
  if (EqualsIgnoringCase(text, type.word1) || text == "1" ||
      EqualsIgnoringCase(text, "true")) {
    return true;
  }
  if (EqualsIgnoringCase(text, type.word0) || text == "0" ||
      EqualsIgnoringCase(text, "false")) {
    return false;
  }
  // Types whose state words are the digits themselves add no words, or the list would read 0, 1,
  // 0, 1, false, true.
  const std::string words =
      std::string(type.word0) == "0"
          ? ""
          : std::string(type.word0) + ", " + type.word1 + ", ";
  throw DataError(Quoted(text) + " is not a value of " + type.id + " (" +
                  words + "0, 1, false, true)");
}

// The text of a character or string type as the bytes it stores.
std::string ParseCharacters(std::string_view text, const DatapointType& type,
                            bool ascii) {
  if (ascii) {
    if (FindNonAscii(text) != std::string_view::npos) {
      throw DataError(std::string("the text is not ASCII, as ") + type.id +
                      " needs");
    }
    return std::string(text);
  }
  // Turns a two-byte UTF-8 character such as é (C3 A9) into one stored byte (E9), so callers must
  // check lengths on the result and not on text.
  return Utf8ToLatin1(text);
}

// The characters of a character or string type as UTF-8.
std::string FormatCharacters(const std::string& bytes, bool ascii) {
  if (!ascii) return Latin1ToUtf8(bytes);
  const std::size_t bad = FindNonAscii(bytes);
  if (bad != std::string::npos) {
    throw DataError("byte " + ByteText(static_cast<unsigned char>(bytes[bad])) +
                    " is not ASCII");
  }
  return bytes;
}

// Splits text into the time fields of v and checks them. The fields are written before the checks,
// so v is partly filled when this throws.
void ParseTime(std::string_view text, Value* v, bool allow_end_of_day) {
  if (!ParseTimeFields(text, &v->hour, &v->minutes, &v->seconds)) {
    throw DataError(Quoted(text) + " is not a time HH:MM:SS");
  }
  // 24:00:00 is the end of a day and passes only if the caller allows it; 24:00:01 and 24:30:00
  // fail the hour test below.
  const bool end_of_day =
      allow_end_of_day && v->hour == 24 && v->minutes == 0 && v->seconds == 0;
  if (!end_of_day && (v->hour > 23 || v->minutes > 59 || v->seconds > 59)) {
    throw DataError("impossible time " + Quoted(text));
  }
}

void ParseDate(std::string_view text, Value* v, int first_year, int last_year,
               const DatapointType& type) {
  if (!ParseDateFields(text, &v->year, &v->month, &v->day)) {
    throw DataError(Quoted(text) + " is not a date YYYY-MM-DD");
  }
  // The year is tested before the calendar, so 2200-02-30 is reported as a year out of range and
  // 2013-02-30 as an impossible date.
  if (v->year < first_year || v->year > last_year) {
    throw DataError("year " + std::to_string(v->year) +
                    " is out of range for " + type.id + " (" +
                    std::to_string(first_year) + " to " +
                    std::to_string(last_year) + ")");
  }
  if (!IsRealDate(v->year, v->month, v->day)) {
    throw DataError("impossible date " + Quoted(text));
  }
}

// Takes the time and an optional day name in either order. A word that is no day name is read as
// the time, so a misspelt day in front is reported as a bad time.
Value ParseTimeOfDay(std::string_view text) {
  Value v;
  bool have_time = false, have_day = false;
  for (std::string_view word : SplitWords(text)) {
    // Testing have_day first keeps a second day name from replacing the first. It is then read as
    // a time, or refused as unexpected if the time is already known.
    if (!have_day && ParseDayName(word, &v.dayOfWeek)) {
      have_day = true;
    } else if (!have_time) {
      ParseTime(word, &v, false);
      have_time = true;
    } else {
      throw DataError("unexpected " + Quoted(word) + " after the time and day");
    }
  }
  // Empty text and a day name alone end up here.
  if (!have_time) throw DataError("no time HH:MM:SS in " + Quoted(text));
  return v;
}

Value ParseDateTime(std::string_view text, const DatapointType& type) {
  Value v;
  std::vector<std::string_view> words = SplitWords(text);
  if (words.empty()) throw DataError("no date and time in " + Quoted(text));
  // "2013-12-24T18:45:00", or date and time as two words.
  std::string_view date = words[0], time;
  // Index of the first word after the date and time: 1 when a T joins them, 2 when they are
  // separate words. The loop over day and flags starts there.
  std::size_t next = 1;
  const std::size_t t = date.find('T');
  if (t != std::string_view::npos) {
    // In 2013-12-24T18:45:00 the T is at index 10. The time has to be taken before date is cut
    // short, as both are views cut from the same word.
    time = date.substr(t + 1);
    date = date.substr(0, t);
  } else if (words.size() > 1) {
    time = words[1];
    next = 2;
  } else {
    throw DataError("no time in " + Quoted(text) +
                    " (expected YYYY-MM-DDTHH:MM:SS)");
  }
  ParseDate(date, &v, kDateTimeFirstYear, kDateTimeLastYear, type);
  // Unlike ParseTimeOfDay, this lets 24:00:00 through.
  ParseTime(time, &v, true);
  bool have_day = false;
  for (; next < words.size(); ++next) {
    const std::string_view word = words[next];
    if (!have_day && ParseDayName(word, &v.dayOfWeek)) {
      have_day = true;
      continue;
    }
    bool flag = false;
    // The position in kFlagNames is also the index in flags, so the two orders must agree.
    // Repeating a flag changes nothing, and flags are not compared with the fields: with NY the
    // date still needs a year.
    for (int f = 0; f < kDateTimeFlagCount; ++f) {
      if (EqualsIgnoringCase(word, kFlagNames[f])) {
        v.flags[f] = true;
        flag = true;
      }
    }
    if (!flag) {
      throw DataError(Quoted(word) +
                      " is neither a day name nor a flag (F WD NWD NY ND "
                      "NDoW NT SUTI CLQ)");
    }
  }
  return v;
}

}  // namespace

// The scale is taken to start at 0: type.min plays no part, and type.max is cut to a whole number.
long ScaledTenths(const DatapointType& type, long long raw) {
  // raw * max / 255 in tenths, + 1/2 for rounding, all in integers.
  const long long full = static_cast<long long>(type.max);
  // Tenths are raw * full * 10 / 255; doubling both parts makes the rounding half the integer 255.
  // Raw 128 with full 100 gives (256000 + 255) / 510 = 502. Division truncates toward zero, so the
  // rounding holds for raw of 0 or more.
  return static_cast<long>((raw * full * 20 + 255) / 510);
}

// type.format decides which members of v are read, so v must have been filled for the same type.
std::string FormatValue(const DatapointType& type, const Value& v) {
  switch (type.format) {
    case Format::kBoolean:
      return v.bit ? type.word1 : type.word0;
    case Format::kControlled:
      return std::string(v.control ? "1 " : "0 ") +
             (v.bit ? type.word1 : type.word0);
    case Format::kStep:
      // The bit picks the direction word and the integer is the step code, as in "increase 3", the
      // form that ParseValue takes apart.
      return std::string(v.bit ? type.word1 : type.word0) + " " +
             std::to_string(v.integer);
    case Format::kCharAscii:
    case Format::kStringAscii:
      return FormatCharacters(v.text, true);
    case Format::kCharLatin1:
    case Format::kStringLatin1:
      return FormatCharacters(v.text, false);
    case Format::kScaled8:
      return WithUnit(FormatTenths(ScaledTenths(type, v.integer)), type);
    case Format::kUnsigned8:
    case Format::kSigned8:
    case Format::kUnsigned16:
    case Format::kSigned16:
    case Format::kUnsigned32:
    case Format::kSigned32:
      return WithUnit(std::to_string(v.integer), type);
    case Format::kFloat16:
      // The marker has to be caught before formatting, or 0x7FFFFFFF would be shown as the number
      // 21474836.47 with a unit.
      if (v.hundredths == kFloat16Invalid) return "invalid";
      return WithUnit(FormatHundredths(v.hundredths, false), type);
    case Format::kFloat32:
      // Not-a-number and the infinities are shown without a unit.
      if (std::isnan(v.real)) return "nan";
      if (std::isinf(v.real)) return v.real > 0 ? "inf" : "-inf";
      return WithUnit(FormatShortest(v.real), type);
    case Format::kTimeOfDay: {
      const std::string day = DayName(v.dayOfWeek);
      const std::string time = FormatTime(v.hour, v.minutes, v.seconds);
      return day.empty() ? time : day + " " + time;
    }
    case Format::kDate:
      return FormatDate(v.year, v.month, v.day);
    case Format::kDateTime: {
      std::string text = FormatDate(v.year, v.month, v.day) + "T" +
                         FormatTime(v.hour, v.minutes, v.seconds);
      const std::string day = DayName(v.dayOfWeek);
      if (!day.empty()) text += " " + day;
      // Flags come out in DateTimeFlag order, whatever order they were typed in.
      for (int f = 0; f < kDateTimeFlagCount; ++f) {
        if (v.flags[f]) text += std::string(" ") + kFlagNames[f];
      }
      return text;
    }
  }
  return "";
}

// Most formats read the trimmed text; characters and strings take text as given, because blanks
// are part of their value.
Value ParseValue(const DatapointType& type, std::string_view text) {
  Value v;
  const std::string_view trimmed = TrimBlanks(text);
  switch (type.format) {
    case Format::kBoolean:
      v.bit = ParseBit(trimmed, type);
      break;
    case Format::kControlled: {
      // The control bit, then the value: "1 0", "1 on".
      const std::size_t space = trimmed.find_first_of(" \t");
      const std::string_view control = trimmed.substr(0, space);
      // A missing blank must be ruled out here, as substr(space) below would throw
      // std::out_of_range and not DataError.
      if (space == std::string_view::npos ||
          (control != "0" && control != "1")) {
        throw DataError(Quoted(text) + " is not a control bit and a value (" +
                        "e.g. '1 " + type.word1 + "')");
      }
      v.control = control == "1";
      v.bit = ParseBit(TrimBlanks(trimmed.substr(space)), type);
      break;
    }
    case Format::kStep: {
      // The direction, then the step code: "increase 3".
      const std::size_t space = trimmed.find_last_of(" \t");
      // Splitting at the last blank lets the direction word contain blanks itself. Trimming has
      // removed blanks at the end, so the step code after the split is not empty.
      if (space == std::string_view::npos) {
        throw DataError(Quoted(text) + " is not a direction and a step code" +
                        " (e.g. '" + type.word1 + " 3')");
      }
      v.bit = ParseBit(TrimBlanks(trimmed.substr(0, space)), type);
      v.integer = ParseIntegerInRange(trimmed.substr(space + 1), type);
      break;
    }
    case Format::kCharAscii:
    case Format::kCharLatin1: {
      v.text = ParseCharacters(text, type, type.format == Format::kCharAscii);
      // Counts stored bytes, so é passes for a Latin-1 type although it is two bytes as typed.
      // Empty text is refused.
      if (v.text.size() != 1) {
        throw DataError(Quoted(text) + " is not one character");
      }
      break;
    }
    case Format::kStringAscii:
    case Format::kStringLatin1: {
      v.text = ParseCharacters(text, type, type.format == Format::kStringAscii);
      if (v.text.size() > kStringBytes) {
        throw DataError("the text has " + std::to_string(v.text.size()) +
                        " bytes; " + type.id + " holds at most 14");
      }
      break;
    }
    case Format::kScaled8: {
      // To the nearest of the 256 raw steps.
      const double x = ParseNumberInRange(trimmed, type);
      // Adding 0.5 before floor rounds to the nearest step, halves up: 50 of 100 gives 127.5 and
      // so 128, which FormatValue shows as 50.2.
      v.integer =
          static_cast<long long>(std::floor(x * 255.0 / type.max + 0.5));
      break;
    }
    case Format::kUnsigned8:
    case Format::kSigned8:
    case Format::kUnsigned16:
    case Format::kSigned16:
    case Format::kUnsigned32:
    case Format::kSigned32:
      v.integer = ParseIntegerInRange(trimmed, type);
      break;
    case Format::kFloat16:
      v.number = ParseNumberInRange(trimmed, type);
      break;
    case Format::kFloat32: {
      // type.min and type.max are not consulted here; the status from ParseFloat alone decides the
      // range.
      const NumberStatus status = ParseFloat(trimmed, &v.real);
      if (status == NumberStatus::kMalformed) NotANumber(trimmed);
      if (status == NumberStatus::kOutOfRange) {
        throw DataError(Quoted(trimmed) + " is out of range for " + type.id +
                        " (a 4-byte float holds 0 and magnitudes from "
                        "1.4e-45 to 3.4028235e+38)");
      }
      break;
    }
    case Format::kTimeOfDay:
      v = ParseTimeOfDay(trimmed);
      break;
    case Format::kDate: {
      const std::vector<std::string_view> words = SplitWords(trimmed);
      // Refuses empty text and anything after the date, which ParseDate would not notice as it is
      // given words[0] alone.
      if (words.size() != 1) {
        throw DataError(Quoted(text) + " is not a date YYYY-MM-DD");
      }
      ParseDate(words[0], &v, kDateFirstYear, kDateLastYear, type);
      break;
    }
    case Format::kDateTime:
      v = ParseDateTime(trimmed, type);
      break;
  }
  return v;
}

}  // namespace morvane_value
