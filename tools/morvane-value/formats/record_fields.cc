// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The kinds of record fields.

#include "formats/record_fields.h"

#include <cmath>

#include "formats/format_helpers.h"
#include "formats/value.h"
#include "text/errors.h"
#include "text/escape.h"
#include "text/hex.h"
#include "text/json_string.h"
#include "text/json_writer.h"
#include "text/numbers.h"
#include "text/words.h"

namespace morvane_value {
namespace {

// Checks, prints and parses the single fields of a multi-field value, with one row of functions
// for each kind of field. A field is held as one raw number: payload bits pass through load, where
// the kind has one, and then check before text or json prints them, while typed text passes
// through parse and, where present, store. Several printing functions depend on check having
// refused numbers they cannot show, so it has to run first. Errors end in FieldError, which throws
// DataError naming field and type; as it never returns, parsers can end with it and need no return
// value.
[[noreturn]] void FieldError(const DatapointType& type, const Field& f,
                             const std::string& what) {
  throw DataError("field " + std::string(f.name) + " of " + type.id + ": " +
                  what);
}

// For kinds in which no bit pattern is wrong: flags, steps, and enumerations that print unnamed
// codes as reserved.
void NoCheck(const DatapointType&, const Field&, long long) {}

// Serves as both text and JSON, since the words true and false are JSON literals without quotes.
void AppendBool(const Field&, long long raw, std::string* out) {
  out->append(raw != 0 ? "true" : "false");
}

// --- numbers ---------------------------------------------------------------

void CheckInRange(const DatapointType& type, const Field& f, double value,
                  std::string_view shown) {
  // Both bounds belong to the range. The caller passes the spelling for the message: the user's
  // own number when parsing, the formatted one when checking a payload.
  if (value < f.min || value > f.max) {
    FieldError(type, f,
               EscapeForTerminal(shown) + " is out of range" +
                   RangeText(f.min, f.max));
  }
}

void CheckNumber(const DatapointType& type, const Field& f, long long raw) {
  const double value = ScaledValue(f.scale, raw);
  // Returns early so that the number is formatted only when an error message needs it.
  if (value >= f.min && value <= f.max) return;
  std::string shown;
  AppendScaled(f.scale, raw, &shown);
  CheckInRange(type, f, value, shown);
}

void NumberText(const Field& f, long long raw, std::string* out) {
  AppendScaled(f.scale, raw, out);
  out->append(f.unit);
}

// Leaves the unit out, as it would make the JSON number invalid.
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
  // The range is tested on the number as typed, before rounding, so NearestRaw only gets values
  // the field allows.
  CheckInRange(type, f, x, number);
  const long long raw = NearestRaw(f.scale, x);
  // A field with scale 1 counts whole things, so "2.5" is refused instead of rounded. Other scales
  // round to the nearest raw step without complaint.
  if (f.scale.num == 1 && f.scale.den == 1 && static_cast<double>(raw) != x) {
    FieldError(type, f, QuoteForTerminal(text) + " is not a whole number");
  }
  return raw;
}

// --- flags -----------------------------------------------------------------

long long ParseFlag(const DatapointType& type, const Field& f,
                    std::string_view text) {
  // Unlike names, these words must match in exact case.
  if (text == "true" || text == "1") return 1;
  if (text == "false" || text == "0") return 0;
  FieldError(type, f, QuoteForTerminal(text) + " is not true or false");
}

// --- names -----------------------------------------------------------------

void CheckName(const DatapointType& type, const Field& f, long long raw) {
  // NameText and NameJson use the result of Find without a null test, so this check has to come
  // before them for a decoded value.
  if (f.names.Find(raw) == nullptr) {
    FieldError(type, f, "code " + std::to_string(raw) + " is reserved");
  }
}

void NameText(const Field& f, long long raw, std::string* out) {
  // Find gives null for a code without a name, and appending null is undefined; raw must have
  // passed CheckName or come from ParseName.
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
  // Reads from the top nibble down. With width 8, 0x45 gives 4 and then 4 * 10 + 5 = 45, while
  // 0x4A stops at the A and gives -1. The width has to be a multiple of 4.
  for (int shift = static_cast<int>(width) - 4; shift >= 0; shift -= 4) {
    const long long digit = (raw >> shift) & 0x0F;
    if (digit > 9) return -1;
    n = n * 10 + digit;
  }
  return n;
}

// Once this has passed, DecimalOf cannot return -1, which CodeText and CodeJson rely on.
void CheckCode(const DatapointType& type, const Field& f, long long raw) {
  if (DecimalOf(raw, f.width) < 0)
    FieldError(type, f, "a digit is not decimal");
}

// All its digits, leading zeros included.
void CodeText(const Field& f, long long raw, std::string* out) {
  std::string digits;
  AppendInteger(DecimalOf(raw, f.width), &digits);
  // With width 16, raw 0x0042 gives "42", and 4 - 2 zeros in front make "0042". The subtraction is
  // unsigned but cannot wrap, as a checked code has at most width / 4 digits.
  out->append(f.width / 4 - digits.size(), '0');
  out->append(digits);
}

// JSON does not allow leading zeros, so 0x0042 is written as 42.
void CodeJson(const Field& f, long long raw, std::string* out) {
  AppendInteger(DecimalOf(raw, f.width), out);
}

long long ParseCode(const DatapointType& type, const Field& f,
                    std::string_view text) {
  long long n = 0;
  // Testing for digits alone also keeps out signs and blanks, whatever ParseInteger would accept.
  if (text.empty() || text.size() > f.width / 4 ||
      text.find_first_not_of("0123456789") != std::string_view::npos ||
      ParseInteger(text, &n) != NumberStatus::kOk) {
    FieldError(type, f,
               QuoteForTerminal(text) + " is not a code of up to " +
                   std::to_string(f.width / 4) + " digits");
  }
  long long raw = 0;
  // Packs the last digit into the lowest nibble: "42" puts 2 at shift 0 and 4 at shift 4, giving
  // 0x42. Shorter input leaves the upper nibbles zero, so "7" and "07" are stored alike.
  for (unsigned int shift = 0; shift < f.width; shift += 4) {
    raw |= (n % 10) << shift;
    n /= 10;
  }
  return raw;
}

// --- steps -------------------------------------------------------------------

void StepText(const Field&, long long raw, std::string* out) {
  // Bit 3 is the direction and the low three bits the step code: 0x0B prints as "+3" and 0x00 as
  // "-0".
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
    // The reverse of StepText: "+3" gives 0x08 | 3 = 0x0B. The sign counts even with step 0, as
    // "+0" is 0x08 and "-0" is 0.
    return (text[0] == '+' ? 0x08 : 0) | (text[1] - '0');
  }
  FieldError(type, f,
             QuoteForTerminal(text) + " is not a step +N or -N (N 0 to 7)");
}

// --- enumerations -----------------------------------------------------------

constexpr std::string_view kReserved = "reserved ";

// Unlike NameText, this handles a missing name itself, so the kind needs no check.
void EnumText(const Field& f, long long raw, std::string* out) {
  if (const char* name = f.names.Find(raw)) {
    out->append(name);
  } else {
    out->append(kReserved);
    AppendInteger(raw, out);
  }
}

// An unnamed code is a bare number here, without the word "reserved" that the text form carries.
void EnumJson(const Field& f, long long raw, std::string* out) {
  if (const char* name = f.names.Find(raw)) {
    AppendJsonString(name, out);
  } else {
    AppendInteger(raw, out);
  }
}

// A name, a code, or "reserved N".
long long ParseEnum(const DatapointType& type, const Field& f,
                    std::string_view text) {
  long long code = 0;
  if (FindCode(f.names, text, &code)) return code;
  std::string_view word = text;
  if (word.size() > kReserved.size() &&
      EqualsIgnoringCase(word.substr(0, kReserved.size()), kReserved)) {
    word = TrimBlanks(word.substr(kReserved.size()));
  }
  // The largest code follows from the field's width, 255 for 8 bits. It limits typed numbers only,
  // as a name has already returned above.
  const long long max = (1LL << f.width) - 1;
  if (ParseInteger(word, &code) != NumberStatus::kOk || code < 0 ||
      code > max) {
    FieldError(type, f,
               QuoteForTerminal(text) + " is not " + NameList(f.names) +
                   ", or a code 0 to " + std::to_string(max));
  }
  return code;
}

// --- two-byte floats --------------------------------------------------------

long long LoadFloat16(const Field&, unsigned long long bits) {
  // Has to come before the arithmetic, which would turn the marker into an ordinary number, 2047 *
  // 32768.
  if (bits == 0x7FFF) return kFloat16Invalid;
  long long mantissa = static_cast<long long>(bits & 0x07FF);
  // The sign bit weighs -2048 against the 11 mantissa bits, as in two's complement: 0x87FF is 2047
  // - 2048 = -1.
  if ((bits & 0x8000) != 0) mantissa -= 2048;
  // The result is in hundredths: 0x0C1A has exponent 1 and mantissa 1050, so 2100, or 21.00. It
  // multiplies because shifting a negative number left was undefined before C++20.
  return mantissa * (1LL << ((bits >> 11) & 0x0F));
}

// The word of the smallest exponent that holds the value; a decoded value
// comes back as it was, as its mantissa fits at that exponent too.
unsigned long long StoreFloat16(const Field&, long long hundredths) {
  if (hundredths == kFloat16Invalid) return 0x7FFF;
  // The smallest exponent gives the finest steps. For 2100, exponent 0 fails as 2100 is above
  // 2047, and exponent 1 gives 1050, so the word is 0x0C1A. The limit is tested after rounding,
  // since rounding can push a mantissa past 2047.
  for (unsigned long long exponent = 0; exponent < 16; ++exponent) {
    const long long mantissa = std::llround(
        static_cast<double>(hundredths) / static_cast<double>(1LL << exponent));
    if (mantissa >= -2048 && mantissa <= 2047) {
      // The sign goes into bit 15 and the mask keeps the low 11 bits of the mantissa, so -1 is
      // stored as 0x87FF.
      return (mantissa < 0 ? 0x8000 : 0) | (exponent << 11) |
             (static_cast<unsigned long long>(mantissa) & 0x07FF);
    }
  }
  return 0x7FFF;  // beyond every range that parse lets through
}

void CheckFloat16(const DatapointType& type, const Field& f, long long raw) {
  // The invalid marker is not a measurement, so it passes whatever the field's range is.
  if (raw == kFloat16Invalid) return;
  // The raw number is in hundredths but min and max are in the unit: 2100 is compared as 21.0.
  const double value = static_cast<double>(raw) / 100.0;
  if (value >= f.min && value <= f.max) return;
  std::string shown;
  AppendFixedPoint(raw, 2, false, 2, &shown);
  CheckInRange(type, f, value, shown);
}

// "invalid" is written without a unit, and ParseFloat16 takes it back in that form.
void Float16Text(const Field& f, long long raw, std::string* out) {
  if (raw == kFloat16Invalid) {
    out->append("invalid");
    return;
  }
  AppendFixedPoint(raw, 2, true, 0, out);
  out->append(f.unit);
}

void Float16Json(const Field&, long long raw, std::string* out) {
  if (raw == kFloat16Invalid) {
    // Without quotes, so it is the JSON null and not a string.
    out->append("null");
  } else {
    AppendFixedPoint(raw, 2, true, 1, out);
  }
}

long long ParseFloat16(const DatapointType& type, const Field& f,
                       std::string_view text) {
  const std::string_view number = StripUnit(text, f.unit);
  // Tested before ParseDouble, which would otherwise decide the fate of a word that is no number.
  if (EqualsIgnoringCase(number, "invalid")) return kFloat16Invalid;
  double x = 0.0;
  if (ParseDouble(number, &x) != NumberStatus::kOk) {
    FieldError(type, f, QuoteForTerminal(text) + " is not a number");
  }
  CheckInRange(type, f, x, number);
  // Rounds because the product can fall just short of a whole number: 0.29 * 100 is slightly below
  // 29 in a double, and truncating would store 28.
  return std::llround(x * 100.0);
}

// --- letter codes -----------------------------------------------------------

bool IsLetter(unsigned char c) {
  // Plain ASCII ranges, independent of the locale, unlike std::isalpha.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

template <bool kUpper>
unsigned char InCase(unsigned char c) {
  // Upper and lower case ASCII letters lie 32 apart: 'd' is 100 and 'D' is 68.
  if (kUpper && c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  if (!kUpper && c >= 'A' && c <= 'Z')
    return static_cast<unsigned char>(c + 32);
  return c;
}

// The two letters in the code's case; anything else as it was, for check.
template <bool kUpper>
long long LoadLetters(const Field&, unsigned long long bits) {
  // The first letter is the high byte. For a region, 0x6465 ("de") becomes 0x4445 ("DE"), so a
  // payload in the other case is accepted and printed in the code's own case.
  return (InCase<kUpper>(static_cast<unsigned char>(bits >> 8)) << 8) |
         InCase<kUpper>(static_cast<unsigned char>(bits));
}

void CheckLetters(const DatapointType& type, const Field& f, long long raw) {
  if (IsLetter(static_cast<unsigned char>(raw >> 8)) &&
      IsLetter(static_cast<unsigned char>(raw))) {
    return;
  }
  // A byte that is no letter came through InCase unchanged, so the message shows it as received; a
  // letter beside it appears in the code's case.
  const unsigned char letters[] = {static_cast<unsigned char>(raw >> 8),
                                   static_cast<unsigned char>(raw)};
  std::string bytes;
  AppendHex(letters, 2, &bytes);
  FieldError(type, f, "bytes " + bytes + " are not two ASCII letters");
}

void LettersText(const Field&, long long raw, std::string* out) {
  out->push_back(static_cast<char>(raw >> 8));
  out->push_back(static_cast<char>(raw & 0xFF));
}

void LettersJson(const Field& f, long long raw, std::string* out) {
  std::string letters;
  LettersText(f, raw, &letters);
  AppendJsonString(letters, out);
}

// Uses the same case folding as a payload, so "DE" typed for a language is stored as "de".
template <bool kUpper>
long long ParseLetters(const DatapointType& type, const Field& f,
                       std::string_view text) {
  if (text.size() != 2 || !IsLetter(static_cast<unsigned char>(text[0])) ||
      !IsLetter(static_cast<unsigned char>(text[1]))) {
    FieldError(type, f,
               QuoteForTerminal(text) + " is not a code of two ASCII letters");
  }
  return LoadLetters<kUpper>(f, (static_cast<unsigned char>(text[0]) << 8) |
                                    static_cast<unsigned char>(text[1]));
}

// --- the status/command octet -----------------------------------------------

// The STATUS bits, named as 21.001 (the status octet alone) names them,
// and the COMMAND codes of a write, after the KNX datapoint-type document.
constexpr EnumName kStatusBits[] = {{0, "outOfService"},
                                    {1, "fault"},
                                    {2, "overridden"},
                                    {3, "inAlarm"},
                                    {4, "alarmUnacknowledged"}};
// These codes share their numbers with combinations of the status bits, and the octet does not
// tell which is meant. The printing functions read it as status bits, so an encoded "setOSV" (3)
// prints as "outOfService,fault".
constexpr EnumName kCommands[] = {
    {0, "normalWrite"}, {1, "override"}, {2, "release"},     {3, "setOSV"},
    {4, "resetOSV"},    {5, "alarmAck"}, {6, "setToDefault"}};

void CheckStatusCommand(const DatapointType& type, const Field& f,
                        long long raw) {
  // The mask covers bits 5 to 7: 0x1F passes and 0x20 is refused.
  if ((raw & 0xE0) != 0) {
    FieldError(
        type, f,
        "bits 5 to 7 are reserved, but the octet is " + std::to_string(raw));
  }
}

void StatusCommandText(const Field&, long long raw, std::string* out) {
  bool any = false;
  for (const EnumName& bit : kStatusBits) {
    if ((raw >> bit.code & 1) == 0) continue;
    // No blank after the comma, so the field stays one word; its kind is not marked as spaced.
    if (any) out->push_back(',');
    out->append(bit.name);
    any = true;
  }
  if (!any) out->append("none");
}

void StatusCommandJson(const Field&, long long raw, std::string* out) {
  JsonObject object(out);
  for (const EnumName& bit : kStatusBits) {
    object.Bool(bit.name, (raw >> bit.code & 1) != 0);
  }
  object.Close();
}

// "none", status bits joined by commas, one command, or the octet as a
// number.
long long ParseStatusCommand(const DatapointType& type, const Field& f,
                             std::string_view text) {
  long long code = 0;
  if (EqualsIgnoringCase(text, "none")) return 0;
  // The whole text is tried as a command first; a status bit such as "fault" is not in that list
  // and goes on to the loop below.
  if (FindCode(Names(kCommands), text, &code)) return code;
  // The same limit as CheckStatusCommand sets, so a typed octet cannot have a reserved bit.
  if (ParseInteger(text, &code) == NumberStatus::kOk && code >= 0 &&
      code <= 0x1F) {
    return code;
  }
  long long bits = 0;
  std::string_view rest = text;
  // Ends only by returning after the last name or by throwing. "fault,inAlarm" sets bits 1 and 3,
  // 0x02 | 0x08 = 0x0A, and a repeated name changes nothing.
  while (true) {
    const std::size_t comma = rest.find(',');
    const std::string_view name = TrimBlanks(rest.substr(0, comma));
    long long bit = 0;
    if (!FindCode(Names(kStatusBits), name, &bit)) {
      FieldError(type, f,
                 QuoteForTerminal(text) +
                     " is not none, status bits joined by commas (" +
                     NameList(Names(kStatusBits)) + ") or a command (" +
                     NameList(Names(kCommands)) + "; or 0 to 31)");
    }
    bits |= 1LL << bit;
    if (comma == std::string_view::npos) return bits;
    rest = rest.substr(comma + 1);
  }
}

}  // namespace

// The rows fill FieldKind by position: check, text, json, parse, spaced, load, store. Members left
// off the end keep their defaults, so this kind is one word and its value is its bits.
const FieldKind kNumberField = {CheckNumber, NumberText, NumberJson,
                                ParseNumber};
const FieldKind kFlagField = {NoCheck, AppendBool, AppendBool, ParseFlag};
// The last member marks the text as possibly several words, since a name may contain blanks.
const FieldKind kNameField = {CheckName, NameText, NameJson, ParseName, true};
const FieldKind kEnumField = {NoCheck, EnumText, EnumJson, ParseEnum, true};
const FieldKind kCodeField = {CheckCode, CodeText, CodeJson, ParseCode};
const FieldKind kStepField = {NoCheck, StepText, StepJson, ParseStep};
// The one kind here with both load and store, as hundredths differ from the stored word in both
// directions. The false is spaced, written out only to reach the members after it.
const FieldKind kFloat16Field = {CheckFloat16, Float16Text, Float16Json,
                                 ParseFloat16, false,       LoadFloat16,
                                 StoreFloat16};
// Has load but no store: the parser already returns the two letters as payload bits in the right
// case, so nothing is left to convert.
const FieldKind kLanguageField = {CheckLetters, LettersText,
                                  LettersJson,  ParseLetters<false>,
                                  false,        LoadLetters<false>};
const FieldKind kRegionField = {CheckLetters, LettersText,
                                LettersJson,  ParseLetters<true>,
                                false,        LoadLetters<true>};
const FieldKind kStatusCommandField = {CheckStatusCommand, StatusCommandText,
                                       StatusCommandJson, ParseStatusCommand};

}  // namespace morvane_value
