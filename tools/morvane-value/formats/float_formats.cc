// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The KNX two-byte float (9.x), in hundredths as GroupValue stores it, and
// the IEEE 754 single (14.x). Both have values that are no numbers: 9.x
// its invalid marker 7F FF, written "invalid"; 14.x NaN and the infinities,
// written "nan", "inf" and "-inf". Each is taken back by encode in that
// form and is null in JSON; a NaN other than the usual quiet one is written
// with its bits.

#include <cmath>
#include <cstdint>
#include <cstring>

#include "formats/codec.h"
#include "formats/families.h"
#include "formats/format_helpers.h"
#include "text/errors.h"
#include "text/escape.h"
#include "text/numbers.h"
#include "text/shortest_float.h"
#include "text/words.h"

namespace morvane_value {
namespace {

using Morvane::GroupValue;

// --- 9.x ------------------------------------------------------------------

// The hundredths of the word GroupValue writes for hundredths.
long StoredHundredths(long hundredths) {
  GroupValue word;
  word.SetAsFloat16Int(hundredths);
  return word.GetAsFloat16Int();
}

// The word's hundredths: the 12-bit mantissa (sign in bit 15) shifted by
// the 4-bit exponent; kFloat16Invalid for the invalid marker 7F FF.
long Float16Hundredths(const unsigned char* data) {
  const unsigned int word = static_cast<unsigned int>(data[0] << 8 | data[1]);
  if (word == 0x7FFF) return kFloat16Invalid;
  const long mantissa =
      static_cast<long>(word & 0x7FFu) - ((word & 0x8000u) != 0 ? 2048 : 0);
  return mantissa * (1L << ((word >> 11) & 0x0Fu));
}

// A word beyond the type's range is refused, but for the word its bound
// itself encodes to: that word is read as the bound, which encode takes
// back to it. Near -670760 the float's step is 327.68, so -670760, the
// lower bound of most 9.x subtypes, encodes as F8 01 (-670760.96), and F8 01
// reads as -670760 for them; F8 00 (-671088.64) is refused.
Value Float16FromHundredths(const DatapointType& type, long hundredths) {
  const double value = static_cast<double>(hundredths) * 0.01;
  if (hundredths != kFloat16Invalid &&
      (hundredths < type.min * 100 || hundredths > type.max * 100)) {
    const double limit = hundredths < type.min * 100 ? type.min : type.max;
    const long bound = static_cast<long>(std::llround(limit * 100));
    if (StoredHundredths(bound) == hundredths) return Float16Value{bound};
    std::string shown;
    AppendFixedPoint(hundredths, 2, false, 2, &shown);
    CheckDecodedRange(value, shown, type);
  }
  return Float16Value{hundredths};
}

Value DecodeFloat16(const DatapointType& type, const GroupValue& group) {
  unsigned char bytes[2];
  group.GetRawData().GetBinaryData(bytes, 0, 2);
  return Float16FromHundredths(type, Float16Hundredths(bytes));
}

void EncodeFloat16(const DatapointType&, const Value& value,
                   GroupValue* group) {
  group->SetAsFloat16Int(std::get<Float16Value>(value).hundredths);
}

void Float16Text(const DatapointType& type, const Value& value,
                 std::string* out) {
  const long hundredths = std::get<Float16Value>(value).hundredths;
  if (hundredths == kFloat16Invalid) {
    out->append("invalid");
    return;
  }
  AppendFixedPoint(hundredths, 2, false, 2, out);
  AppendUnit(type, out);
}

Value ParseFloat16(const DatapointType& type, std::string_view text) {
  const std::string_view number = StripUnit(text, type.unit);
  if (EqualsIgnoringCase(number, "invalid")) {
    return Float16Value{kFloat16Invalid};
  }
  // To the nearest hundredth; GroupValue then rounds the mantissa.
  return Float16Value{static_cast<long>(
      std::llround(ParseNumberInRange(number, type) * 100.0))};
}

void Float16Json(const DatapointType&, const Value& value, std::string* out) {
  const long hundredths = std::get<Float16Value>(value).hundredths;
  if (hundredths == kFloat16Invalid) {
    out->append("null");
  } else {
    AppendFixedPoint(hundredths, 2, true, 1, out);
  }
}

// --- 14.x -----------------------------------------------------------------

// The quiet NaN that "nan" encodes; any other NaN is written with its bit
// pattern, "nan(0xFFC00000)", so that it is taken back as it was.
constexpr std::uint32_t kDefaultNan = 0x7FC00000;

std::uint32_t BitsOf(float x) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

float FloatOf(std::uint32_t bits) {
  float x = 0.0f;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// "nan(0x7FC5AAA2)": the bits of a NaN, or false.
bool ParseNanBits(std::string_view text, float* x) {
  constexpr std::string_view kOpen = "nan(0x";
  if (text.size() != kOpen.size() + 9 ||
      !EqualsIgnoringCase(text.substr(0, kOpen.size()), kOpen) ||
      text.back() != ')') {
    return false;
  }
  unsigned long long bits = 0;
  if (ParseUnsigned(text.substr(kOpen.size(), 8), 0xFFFFFFFF, &bits, 16) !=
      NumberStatus::kOk) {
    return false;
  }
  *x = FloatOf(static_cast<std::uint32_t>(bits));
  return std::isnan(*x);
}

Value DecodeFloat32(const DatapointType&, const GroupValue& group) {
  unsigned char bytes[4];
  group.GetRawData().GetBinaryData(bytes, 0, 4);
  return Float32Value{Float32Of(bytes)};
}

void EncodeFloat32(const DatapointType&, const Value& value,
                   GroupValue* group) {
  group->SetAsFloat32(std::get<Float32Value>(value).number);
}

void Float32Text(const DatapointType& type, const Value& value,
                 std::string* out) {
  const std::size_t at = out->size();
  out->resize(at + Float32TextRoom(type));
  char* const end =
      WriteFloat32Text(type, std::get<Float32Value>(value).number, &(*out)[at]);
  out->resize(static_cast<std::size_t>(end - out->data()));
}

Value ParseFloat32(const DatapointType& type, std::string_view text) {
  const std::string_view number = StripUnit(text, type.unit);
  if (EqualsIgnoringCase(number, "nan"))
    return Float32Value{FloatOf(kDefaultNan)};
  float bits_nan = 0.0f;
  if (ParseNanBits(number, &bits_nan)) return Float32Value{bits_nan};
  if (EqualsIgnoringCase(number, "inf")) return Float32Value{INFINITY};
  if (EqualsIgnoringCase(number, "-inf")) return Float32Value{-INFINITY};
  float x = 0.0f;
  const NumberStatus status = ParseFloat(number, &x);
  if (status == NumberStatus::kMalformed) ThrowNotANumber(number);
  if (status == NumberStatus::kOutOfRange) {
    throw DataError(QuoteForTerminal(number) + " is out of range for " +
                    type.id +
                    " (a 4-byte float holds 0 and magnitudes from 1.4e-45 to "
                    "3.4028235e+38)");
  }
  return Float32Value{x};
}

void Float32Json(const DatapointType&, const Value& value, std::string* out) {
  const float x = std::get<Float32Value>(value).number;
  if (std::isfinite(x)) {
    AppendShortest(x, out);
  } else {
    out->append("null");
  }
}

}  // namespace

Value DecodeFloat16Bytes(const DatapointType& type, const unsigned char* data) {
  return Float16FromHundredths(type, Float16Hundredths(data));
}

// The single whose bit pattern the four bytes are, most significant
// first.
float Float32Of(const unsigned char* data) {
  return FloatOf(static_cast<std::uint32_t>(data[0]) << 24 |
                 static_cast<std::uint32_t>(data[1]) << 16 |
                 static_cast<std::uint32_t>(data[2]) << 8 | data[3]);
}

Value DecodeFloat32Bytes(const DatapointType&, const unsigned char* data) {
  return Float32Value{Float32Of(data)};
}

std::size_t Float32TextRoom(const DatapointType& type) {
  // The number (or "nan(0x7FC5AAA2)"), a blank and the unit.
  return kShortestFloatRoom + 1 + std::strlen(type.unit);
}

char* WriteFloat32Text(const DatapointType& type, float x, char* out) {
  if (std::isnan(x)) {
    const std::uint32_t bits = BitsOf(x);
    if (bits == kDefaultNan) {
      std::memcpy(out, "nan", 3);
      return out + 3;
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::memcpy(out, "nan(0x", 6);
    for (int shift = 28; shift >= 0; shift -= 4) {
      out[6 + (28 - shift) / 4] = kHex[(bits >> shift) & 0x0F];
    }
    out[14] = ')';
    return out + 15;
  }
  if (std::isinf(x)) {
    const std::string_view text = x > 0 ? "inf" : "-inf";
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
  }
  char* p = WriteShortestFloat(x, out);
  if (*type.unit != '\0') {
    const std::size_t unit = std::strlen(type.unit);
    *p++ = ' ';
    std::memcpy(p, type.unit, unit);
    p += unit;
  }
  return p;
}

const FormatRow kFloat16Format = {Format::kFloat16, 16,          DecodeFloat16,
                                  EncodeFloat16,    Float16Text, ParseFloat16,
                                  Float16Json};
const FormatRow kFloat32Format = {Format::kFloat32, 32,          DecodeFloat32,
                                  EncodeFloat32,    Float32Text, ParseFloat32,
                                  Float32Json};

}  // namespace morvane_value
