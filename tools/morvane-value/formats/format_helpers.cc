// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Units, ranges and names shared by the format families.

#include "formats/format_helpers.h"

#include <cmath>

#include "text/errors.h"
#include "text/escape.h"
#include "text/numbers.h"
#include "text/words.h"

namespace morvane_value {
namespace {

// raw * num / den in units of 10^-decimals, rounded half away from zero.
long long ScaledCount(const Scale& s, long long raw) {
  // The sum stays in whole numbers so that no binary fraction can tip a tie. With num 100, den 255
  // and decimals 2, raw 128 gives the numerator 1280000, quotient 5019 and remainder 155; twice
  // 155 reaches 255, so the count becomes 5020, read as 50.20. The division truncates toward zero
  // and the remainder takes the numerator's sign, hence the step of -1 for negative values. den
  // must be positive, and raw * num * 10^decimals must fit a long long.
  long long p = 1;
  for (int i = 0; i < s.decimals; ++i) p *= 10;
  const long long numerator = raw * s.num * p;
  long long q = numerator / s.den;
  const long long r = numerator % s.den;
  if (2 * (r < 0 ? -r : r) >= s.den) q += numerator < 0 ? -1 : 1;
  return q;
}

}  // namespace

std::string RangeText(double min, double max) {
  std::string text = " (";
  AppendShortest(min, &text);
  text += " to ";
  AppendShortest(max, &text);
  return text + ")";
}

void AppendScaled(const Scale& scale, long long raw, std::string* out) {
  // An unscaled number skips the multiplication in ScaledCount, so a raw value of any size prints
  // with all its digits.
  if (scale.num == 1 && scale.den == 1) {
    AppendInteger(raw, out);
  } else {
    AppendFixedPoint(ScaledCount(scale, raw), scale.decimals, true, 0, out);
  }
}

double ScaledValue(const Scale& scale, long long raw) {
  // Multiplying before dividing keeps the ends of a range exact: 255 * 100 / 255 is exactly 100,
  // where a rounded factor of 100/255 could land just above a maximum of 100 and be refused.
  return static_cast<double>(raw) * static_cast<double>(scale.num) /
         static_cast<double>(scale.den);
}

long long NearestRaw(const Scale& scale, double value) {
  // llround takes halves away from zero: 50 with num 100 and den 255 gives 127.5 and is stored as
  // 128. A result beyond long long is unspecified, so callers check the value's range first.
  return std::llround(value * static_cast<double>(scale.den) /
                      static_cast<double>(scale.num));
}

// Returns the name of the first row with this code, or nullptr for a code without a name, which
// callers must test before use.
const char* Names::Find(long long code) const {
  for (const EnumName& n : *this) {
    if (n.code == code) return n.name;
  }
  return nullptr;
}

void AppendUnit(const DatapointType& type, std::string* out) {
  if (*type.unit != '\0') {
    out->push_back(' ');
    out->append(type.unit);
  }
}

std::string_view StripUnit(std::string_view text, std::string_view unit) {
  text = TrimBlanks(text);
  // The unit goes only if something is left in front of it, so a lone "%" stays and is reported as
  // not a number. The match is exact in case, and the second trim removes the blank between number
  // and unit. The result is a view into the caller's text.
  if (!unit.empty() && text.size() > unit.size() &&
      text.substr(text.size() - unit.size()) == unit) {
    text = TrimBlanks(text.substr(0, text.size() - unit.size()));
  }
  return text;
}

void ThrowOutOfRange(std::string_view text, const DatapointType& type) {
  throw DataError(QuoteForTerminal(text) + " is out of range for " + type.id +
                  RangeText(type.min, type.max));
}

void ThrowNotANumber(std::string_view text) {
  throw DataError(QuoteForTerminal(text) + " is not a number");
}

double ParseNumberInRange(std::string_view text, const DatapointType& type) {
  double x = 0.0;
  const NumberStatus status = ParseDouble(text, &x);
  if (status == NumberStatus::kMalformed) ThrowNotANumber(text);
  // A number too large for a double gets the same message as one outside the type's range. Both
  // bounds are themselves allowed.
  if (status == NumberStatus::kOutOfRange || x < type.min || x > type.max) {
    ThrowOutOfRange(text, type);
  }
  return x;
}

long long ParseWholeInRange(std::string_view text, const DatapointType& type,
                            double min, double max) {
  long long n = 0;
  const NumberStatus status = ParseInteger(text, &n);
  if (status == NumberStatus::kMalformed) {
    // The second parse only picks the message: "2.5" is a number but not a whole one, while "abc"
    // is no number at all.
    double ignored = 0.0;
    if (ParseDouble(text, &ignored) == NumberStatus::kOk) {
      throw DataError(QuoteForTerminal(text) + " is not a whole number, as " +
                      type.id + " needs");
    }
    ThrowNotANumber(text);
  }
  // Every bound in the catalogue is a whole number that a double holds
  // exactly, so the comparison is exact.
  if (status == NumberStatus::kOutOfRange || static_cast<double>(n) < min ||
      static_cast<double>(n) > max) {
    ThrowOutOfRange(text, type);
  }
  return n;
}

void CheckDecodedRange(double value, std::string_view shown,
                       const DatapointType& type) {
  if (value < type.min || value > type.max) {
    throw DataError("value " + EscapeForTerminal(shown) +
                    " is out of range for " + type.id +
                    RangeText(type.min, type.max));
  }
}

// Takes the first match in table order and leaves *code untouched when it returns false.
bool FindCode(const Names& names, std::string_view name, long long* code) {
  for (const EnumName& n : names) {
    if (EqualsIgnoringCase(name, n.name)) {
      *code = n.code;
      return true;
    }
  }
  return false;
}

std::string NameList(const Names& names) {
  std::string list;
  for (const EnumName& n : names) {
    if (!list.empty()) list += ", ";
    list += n.name;
  }
  return list;
}

}  // namespace morvane_value
