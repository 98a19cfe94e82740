// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The kinds of record fields.

#include "formats/record_fields.h"

#include "text/errors.h"
#include "formats/format_helpers.h"
#include "text/escape.h"
#include "text/json_string.h"
#include "text/json_writer.h"
#include "text/numbers.h"

namespace morvane_value {
namespace {

[[noreturn]] void FieldError(const DatapointType& type, const Field& f,
                             const std::string& what) {
  throw DataError("field " + std::string(f.name) + " of " + type.id + ": " +
                  what);
}

void NoCheck(const DatapointType&, const Field&, long long) {}

void AppendBool(const Field&, long long raw, std::string* out) {
  out->append(raw != 0 ? "true" : "false");
}

// --- numbers ---------------------------------------------------------------

void CheckInRange(const DatapointType& type, const Field& f, double value,
                  std::string_view shown) {
  if (value < f.min || value > f.max) {
    FieldError(type, f,
               EscapeForTerminal(shown) + " is out of range" +
                   RangeText(f.min, f.max));
  }
}

void CheckNumber(const DatapointType& type, const Field& f, long long raw) {
  const double value = ScaledValue(f.scale, raw);
  if (value >= f.min && value <= f.max) return;
  std::string shown;
  AppendScaled(f.scale, raw, &shown);
  CheckInRange(type, f, value, shown);
}

void NumberText(const Field& f, long long raw, std::string* out) {
  AppendScaled(f.scale, raw, out);
  out->append(f.unit);
}

void NumberJson(const Field& f, long long raw, std::string* out) {
  AppendScaled(f.scale, raw, out);
}

long long ParseNumber(const DatapointType& type, const Field& f,
                      std::string_view text) {
  const std::string_view number = StripUnit(text, f.unit);
  double x = 0.0;
  if (ParseDouble(number, &x) != NumberStatus::kOk) {
    FieldError(type, f, QuoteForTerminal(text) + " is not a number");
  }
  CheckInRange(type, f, x, number);
  const long long raw = NearestRaw(f.scale, x);
  if (f.scale.num == 1 && f.scale.den == 1 && static_cast<double>(raw) != x) {
    FieldError(type, f, QuoteForTerminal(text) + " is not a whole number");
  }
  return raw;
}

// --- flags -----------------------------------------------------------------

long long ParseFlag(const DatapointType& type, const Field& f,
                    std::string_view text) {
  if (text == "true" || text == "1") return 1;
  if (text == "false" || text == "0") return 0;
  FieldError(type, f, QuoteForTerminal(text) + " is not true or false");
}

// --- names -----------------------------------------------------------------

void CheckName(const DatapointType& type, const Field& f, long long raw) {
  if (f.names.Find(raw) == nullptr) {
    FieldError(type, f, "code " + std::to_string(raw) + " is reserved");
  }
}

void NameText(const Field& f, long long raw, std::string* out) {
  out->append(f.names.Find(raw));
}

void NameJson(const Field& f, long long raw, std::string* out) {
  AppendJsonString(f.names.Find(raw), out);
}

long long ParseName(const DatapointType& type, const Field& f,
                    std::string_view text) {
  long long code = 0;
  if (FindCode(f.names, text, &code)) return code;
  FieldError(type, f, QuoteForTerminal(text) + " is not " + NameList(f.names));
}

// --- decimal codes -----------------------------------------------------------

// The number the nibbles of raw spell, or -1 for a nibble above 9.
long long DecimalOf(long long raw, unsigned int width) {
  long long n = 0;
  for (int shift = static_cast<int>(width) - 4; shift >= 0; shift -= 4) {
    const long long digit = (raw >> shift) & 0x0F;
    if (digit > 9) return -1;
    n = n * 10 + digit;
  }
  return n;
}

void CheckCode(const DatapointType& type, const Field& f, long long raw) {
  if (DecimalOf(raw, f.width) < 0)
    FieldError(type, f, "a digit is not decimal");
}

// All its digits, leading zeros included.
void CodeText(const Field& f, long long raw, std::string* out) {
  std::string digits;
  AppendInteger(DecimalOf(raw, f.width), &digits);
  out->append(f.width / 4 - digits.size(), '0');
  out->append(digits);
}

void CodeJson(const Field& f, long long raw, std::string* out) {
  AppendInteger(DecimalOf(raw, f.width), out);
}

long long ParseCode(const DatapointType& type, const Field& f,
                    std::string_view text) {
  long long n = 0;
  if (text.empty() || text.size() > f.width / 4 ||
      text.find_first_not_of("0123456789") != std::string_view::npos ||
      ParseInteger(text, &n) != NumberStatus::kOk) {
    FieldError(type, f,
               QuoteForTerminal(text) + " is not a code of up to " +
                   std::to_string(f.width / 4) + " digits");
  }
  long long raw = 0;
  for (unsigned int shift = 0; shift < f.width; shift += 4) {
    raw |= (n % 10) << shift;
    n /= 10;
  }
  return raw;
}

// --- steps -------------------------------------------------------------------

void StepText(const Field&, long long raw, std::string* out) {
  out->push_back((raw & 0x08) != 0 ? '+' : '-');
  out->push_back(static_cast<char>('0' + (raw & 0x07)));
}

void StepJson(const Field&, long long raw, std::string* out) {
  JsonObject(out)
      .Bool("control", (raw & 0x08) != 0)
      .Integer("stepcode", raw & 0x07)
      .Close();
}

long long ParseStep(const DatapointType& type, const Field& f,
                    std::string_view text) {
  if (text.size() == 2 && (text[0] == '+' || text[0] == '-') &&
      text[1] >= '0' && text[1] <= '7') {
    return (text[0] == '+' ? 0x08 : 0) | (text[1] - '0');
  }
  FieldError(type, f,
             QuoteForTerminal(text) + " is not a step +N or -N (N 0 to 7)");
}

}  // namespace

const FieldKind kNumberField = {CheckNumber, NumberText, NumberJson,
                                ParseNumber};
const FieldKind kFlagField = {NoCheck, AppendBool, AppendBool, ParseFlag};
const FieldKind kNameField = {CheckName, NameText, NameJson, ParseName};
const FieldKind kCodeField = {CheckCode, CodeText, CodeJson, ParseCode};
const FieldKind kStepField = {NoCheck, StepText, StepJson, ParseStep};

}  // namespace morvane_value
