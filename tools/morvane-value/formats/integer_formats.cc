// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Integers of 8, 16, 32 and 64 bits, signed and unsigned. The type's scale
// turns the stored number into a value of its unit (5.001: raw 255 is
// 100 %, 7.003: raw 1 is 10 ms); decode and encode check the type's range
// in that unit, encode rounding to the nearest stored step.

#include <limits>

#include "formats/families.h"
#include "formats/format_helpers.h"
#include "text/errors.h"
#include "text/numbers.h"

namespace morvane_value {
namespace {

using Morvane::BinaryData;
using Morvane::GroupValue;

bool Unscaled(const Scale& s) { return s.num == 1 && s.den == 1; }

// Checks a decoded number in the type's unit, not as stored. The text for the message is built
// only after the test fails; CheckDecodedRange then repeats the comparison and throws.
void CheckRange(const DatapointType& type, long long raw) {
  const double value = ScaledValue(type.scale, raw);
  if (value >= type.min && value <= type.max) return;
  std::string shown;
  AppendScaled(type.scale, raw, &shown);
  CheckDecodedRange(value, shown, type);
}

// Turns text into the stored number in two checks: first against the type's range in its unit,
// then against lowest and highest, the limits of the stored type.
long long ParseRaw(const DatapointType& type, std::string_view text,
                   long long lowest, long long highest) {
  const std::string_view number = StripUnit(text, type.unit);
  long long raw = 0;
  if (Unscaled(type.scale)) {
    // Whole numbers stay out of floating point here, so a 64-bit value such as 9007199254740993,
    // which a double cannot hold, keeps its last digit.
    raw = ParseWholeInRange(number, type, type.min, type.max);
  } else {
    const double x = ParseNumberInRange(number, type);
    // Rounds to a stored step: for 7.003, where raw 1 is 10 ms, 25 gives 2.5 and is stored as 3,
    // which reads back as 30.
    raw = NearestRaw(type.scale, x);
  }
  // EncodeInteger narrows with a plain cast, which would silently change a number that does not
  // fit, so it has to be refused here.
  if (raw < lowest || raw > highest) ThrowOutOfRange(number, type);
  return raw;
}

// The accessor is a template argument, so each instantiation is an ordinary function that fits the
// decode pointer of FormatRow. Widening to long long lets one NumberValue serve every width and
// sign.
template <typename T, T (GroupValue::*Get)() const>
Value DecodeInteger(const DatapointType& type, const GroupValue& group) {
  const long long raw = static_cast<long long>((group.*Get)());
  CheckRange(type, raw);
  return NumberValue{raw};
}

// Does no checking of its own: it relies on a raw number that already fits T, as ParseStored
// returns. std::get throws if the value holds something other than a NumberValue.
template <typename T, void (GroupValue::*Set)(T)>
void EncodeInteger(const DatapointType&, const Value& value,
                   GroupValue* group) {
  (group->*Set)(static_cast<T>(std::get<NumberValue>(value).raw));
}

// T: the stored type; the 32-bit accessors take and give longs, but store
// 32 bits, so their T is the 32-bit int.
template <typename T>
Value ParseStored(const DatapointType& type, std::string_view text) {
  return NumberValue{ParseRaw(
      type, text, static_cast<long long>(std::numeric_limits<T>::min()),
      static_cast<long long>(std::numeric_limits<T>::max()))};
}

void IntegerText(const DatapointType& type, const Value& value,
                 std::string* out) {
  AppendScaled(type.scale, std::get<NumberValue>(value).raw, out);
  AppendUnit(type, out);
}

// Prints the same digits as IntegerText but leaves the unit out, since a JSON number cannot carry
// one.
void IntegerJson(const DatapointType& type, const Value& value,
                 std::string* out) {
  AppendScaled(type.scale, std::get<NumberValue>(value).raw, out);
}

// 64 bits have no GroupValue accessor: the bytes are read and written
// through BinaryData, most significant first.
Value DecodeSigned64(const DatapointType& type, const GroupValue& group) {
  const BinaryData& bytes = group.GetRawData();
  // The high word is widened before the shift because a 32-bit operand cannot be shifted by 32.
  // Two words of 0xFFFFFFFF join to all ones, which the signed conversion below turns into -1.
  const unsigned long long bits =
      (static_cast<unsigned long long>(bytes.GetUInt32Value(0)) << 32) |
      bytes.GetUInt32Value(4);
  const long long raw = static_cast<long long>(bits);
  CheckRange(type, raw);
  return NumberValue{raw};
}

void EncodeSigned64(const DatapointType&, const Value& value,
                    GroupValue* group) {
  // Splitting the unsigned form avoids shifting a negative number: -2 becomes the words 0xFFFFFFFF
  // and 0xFFFFFFFE.
  const unsigned long long bits =
      static_cast<unsigned long long>(std::get<NumberValue>(value).raw);
  BinaryData bytes;
  bytes.SetUInt32Value(0, static_cast<unsigned long>(bits >> 32));
  // The mask matters where unsigned long has 64 bits, as the high half would otherwise be passed
  // along too.
  bytes.SetUInt32Value(4, static_cast<unsigned long>(bits & 0xFFFFFFFFu));
  *group = GroupValue(bytes, 64);
}

}  // namespace

// The members are set by position, and text and json have the same signature, so exchanging
// IntegerText and IntegerJson would compile and put units into the JSON. The size, both accessors
// and the type given to ParseStored must agree within a row.
const FormatRow kUnsigned8Format = {
    Format::kUnsigned8,
    8,
    DecodeInteger<unsigned char, &GroupValue::GetAsUnsigned8>,
    EncodeInteger<unsigned char, &GroupValue::SetAsUnsigned8>,
    IntegerText,
    ParseStored<unsigned char>,
    IntegerJson};
const FormatRow kSigned8Format = {
    Format::kSigned8,
    8,
    DecodeInteger<signed char, &GroupValue::GetAsSigned8>,
    EncodeInteger<signed char, &GroupValue::SetAsSigned8>,
    IntegerText,
    ParseStored<signed char>,
    IntegerJson};
const FormatRow kUnsigned16Format = {
    Format::kUnsigned16,
    16,
    DecodeInteger<unsigned short, &GroupValue::GetAsUnsigned16>,
    EncodeInteger<unsigned short, &GroupValue::SetAsUnsigned16>,
    IntegerText,
    ParseStored<unsigned short>,
    IntegerJson};
const FormatRow kSigned16Format = {
    Format::kSigned16,
    16,
    DecodeInteger<short, &GroupValue::GetAsSigned16>,
    EncodeInteger<short, &GroupValue::SetAsSigned16>,
    IntegerText,
    ParseStored<short>,
    IntegerJson};
// ParseStored gets unsigned int while the accessors use unsigned long: where long has 64 bits, its
// limits would let through numbers above 4294967295.
const FormatRow kUnsigned32Format = {
    Format::kUnsigned32,
    32,
    DecodeInteger<unsigned long, &GroupValue::GetAsUnsigned32>,
    EncodeInteger<unsigned long, &GroupValue::SetAsUnsigned32>,
    IntegerText,
    ParseStored<unsigned int>,
    IntegerJson};
const FormatRow kSigned32Format = {
    Format::kSigned32,
    32,
    DecodeInteger<long, &GroupValue::GetAsSigned32>,
    EncodeInteger<long, &GroupValue::SetAsSigned32>,
    IntegerText,
    ParseStored<int>,
    IntegerJson};
// The limits of long long exclude nothing that ParseInteger can return, so the type's own range is
// the effective check on input here.
const FormatRow kSigned64Format = {Format::kSigned64, 64,
                                   DecodeSigned64,    EncodeSigned64,
                                   IntegerText,       ParseStored<long long>,
                                   IntegerJson};

}  // namespace morvane_value
