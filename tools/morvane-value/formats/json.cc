// Copyright (c) libmorvaneapi developers.

#include "formats/json.h"

#include <cmath>
#include <cstdio>

#include "text/calendar_text.h"
#include "text/numbers.h"
#include "formats/value_text.h"

namespace morvane_value {
namespace {

// Flag member names of a date-time object, in DateTimeFlag order.
constexpr const char* kFlagMembers[kDateTimeFlagCount] = {
    "fault",       "workingDay", "noWorkingDay", "noYear",      "noDate",
    "noDayOfWeek", "noTime",     "summerTime",   "clockQuality"};

// Quotes the text and escapes what JSON forbids inside a string: quote, backslash and control
// characters. Bytes from 0x80 up are copied as they are, so the input must already be valid UTF-8.
std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    // Where char is signed, the bytes of a multi-byte character are negative and would pass the
    // test for control characters below.
    const unsigned char b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", b);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string JsonBool(bool b) { return b ? "true" : "false"; }

// json is inserted as it stands and must already be JSON text; name is not escaped, so it has to
// be a plain identifier.
std::string Member(const char* name, const std::string& json) {
  return std::string("\"") + name + "\":" + json;
}

std::string DayMember(Morvane::GroupValue::DayOfWeek day) {
  const std::string name = DayName(day);
  // A day without a name becomes null, so the member is present in either case.
  return Member("dayOfWeek", name.empty() ? "null" : JsonString(name));
}

// Returns the members without braces, so that a time of day and a date-time can both embed them.
// The numbers are not padded, because JSON allows no leading zeros: five minutes past is 5, not
// 05.
std::string TimeMembers(const Value& v) {
  return Member("hour", std::to_string(v.hour)) + "," +
         Member("minutes", std::to_string(v.minutes)) + "," +
         Member("seconds", std::to_string(v.seconds));
}

std::string DateMembers(const Value& v) {
  return Member("year", std::to_string(v.year)) + "," +
         Member("month", std::to_string(v.month)) + "," +
         Member("dayOfMonth", std::to_string(v.day));
}

// The JSON of the value, or "" for an invalid one.
std::string JsonValue(const DatapointType& type, const Value& v) {
  // The empty string can mark an invalid value because no valid one produces it: even an empty
  // text comes back from JsonString as two quotes.
  switch (type.format) {
    case Format::kBoolean:
      return JsonBool(v.bit);
    case Format::kControlled:
      return "{" + Member("control", JsonBool(v.control)) + "," +
             Member("value", JsonBool(v.bit)) + "}";
    case Format::kStep:
      return "{" + Member("control", JsonBool(v.bit)) + "," +
             Member("stepcode", std::to_string(v.integer)) + "}";
    case Format::kCharAscii:
    case Format::kCharLatin1:
    case Format::kStringAscii:
    case Format::kStringLatin1:
      // The text line without a unit is exactly the characters.
      return JsonString(FormatValue(type, v));
    case Format::kScaled8:
      return FormatTenths(ScaledTenths(type, v.integer));
    case Format::kUnsigned8:
    case Format::kSigned8:
    case Format::kUnsigned16:
    case Format::kSigned16:
    case Format::kUnsigned32:
    case Format::kSigned32:
      return std::to_string(v.integer);
    case Format::kFloat16:
      // The invalid marker is an ordinary number in hundredths and would print as a measurement if
      // it were not caught first.
      if (v.hundredths == kFloat16Invalid) return "";
      return FormatHundredths(v.hundredths, true);
    case Format::kFloat32:
      // JSON has no notation for NaN or infinity.
      if (!std::isfinite(v.real)) return "";
      return FormatShortest(v.real);
    case Format::kTimeOfDay:
      return "{" + TimeMembers(v) + "," + DayMember(v.dayOfWeek) + "}";
    case Format::kDate:
      return "{" + DateMembers(v) + "}";
    case Format::kDateTime: {
      std::string json = "{" + DateMembers(v) + "," + TimeMembers(v) + "," +
                         DayMember(v.dayOfWeek);
      // The index ties flags to kFlagMembers, so both must keep the same order: flag 2 is written
      // as noWorkingDay. A name missing from the array would leave a null pointer for Member to
      // append.
      for (int f = 0; f < kDateTimeFlagCount; ++f) {
        json += "," + Member(kFlagMembers[f], JsonBool(v.flags[f]));
      }
      return json + "}";
    }
  }
  // A format without a case above ends here as well and is treated like an invalid value.
  return "";
}

}  // namespace

// Gives the bare value for embedding in other JSON; null replaces the empty marker, which would
// leave a member without a value.
std::string FormatJsonValue(const DatapointType& type, const Value& value) {
  const std::string json_value = JsonValue(type, value);
  return json_value.empty() ? "null" : json_value;
}

std::string FormatJson(const DatapointType& type, const Value& value,
                       const Morvane::BinaryData& payload) {
  const std::string json_value = JsonValue(type, value);
  std::string json = "{" + Member("dpt", JsonString(type.id)) + "," +
                     Member("name", JsonString(type.name)) + "," +
                     Member("unit", JsonString(type.unit)) + ",";
  // The invalid member appears only beside a null value, so readers must take its absence as
  // valid. The payload bytes are written in both cases, which keeps an undecodable value
  // traceable.
  if (json_value.empty()) {
    json += Member("value", "null") + "," + Member("invalid", "true");
  } else {
    json += Member("value", json_value);
  }
  return json + "," + Member("bytes", JsonString(payload.ToString())) + "}";
}

}  // namespace morvane_value
