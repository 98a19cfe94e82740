// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The KNX two-byte float, DPT 9: a 16-bit word of sign (bit 15), exponent E
// (bits 14..11) and the low 11 bits of a 12-bit two's-complement mantissa M
// (bits 10..0), worth M * 2^E hundredths. The integer pair is the codec; the
// double pair scales by exact constants and goes through its decoding and
// encoding, so the size rule is applied once per call.
//
// The arithmetic is carried out exactly in the order written here: the
// product with 0.01 is not a division by 100, and the rounding of a double
// to hundredths is an addition, a product and a truncation, not a library
// rounding function. Each step is one IEEE operation, so there is nothing
// for the compiler to contract.

#include <cstdint>
#include <cstring>

#include "group_value/bit_fields.h"
#include "group_value/field_read.h"
#include "morvane/group_value.h"

namespace Morvane {
namespace {

// The word that marks "no valid value", and the hundredths standing for it.
constexpr unsigned short kInvalidWord = 0x7FFF;
constexpr std::int32_t kInvalidHundredths = 0x7FFFFFFF;

// The constants as exact bit patterns, written as hexadecimal literals:
// 0x3F847AE147AE147B, 0x3F747AE147AE147B and 0x4059000000000000.
constexpr double kHundredth = 0x1.47AE147AE147Bp-7;
constexpr double kHalfHundredth = 0x1.47AE147AE147Bp-8;
constexpr double kHundred = 0x1.9p+6;
static_assert(kHundredth == 0.01, "0.01 is the nearest double");
static_assert(kHalfHundredth == 0.005, "0.005 is the nearest double");
static_assert(kHundred == 100.0, "100 is exact");

// The quiet NaN 0x7FF8000000000000 that stands for the invalid marker.
double InvalidValue() {
  constexpr std::uint64_t kBits = 0x7FF8000000000000u;
  static_assert(sizeof(double) == sizeof kBits, "IEEE 754 double");
  double value;
  std::memcpy(&value, &kBits, sizeof value);
  return value;
}

// The word's value M * 2^E in hundredths, taken arithmetically (0x7FFF is
// the caller's business). |M| <= 2^11 and E <= 15, so the product is at most
// 2^26 in magnitude and cannot overflow.
std::int32_t DecodeWord(unsigned short word) {
  const unsigned int exponent = (word >> 11) & 0x0Fu;
  // Bit 15 is the mantissa's twelfth bit, its sign.
  const unsigned int mantissa_bits = ((word >> 4) & 0x800u) | (word & 0x7FFu);
  const auto mantissa =
      static_cast<std::int32_t>(bit_fields::SignExtend(mantissa_bits, 12));
  return mantissa * (std::int32_t{1} << exponent);
}

// The rounding bias of k halvings that alternately truncate and round half
// away from zero: halving the magnitude a k times this way gives
// (a + (0xAAAA & (2^k - 1))) >> k, the round-ups of halvings 2, 4, ...
// adding 2^1, 2^3, ... before one shift.
constexpr std::uint32_t kHalvingBias = 0xAAAAu;

// The mantissa's largest magnitudes: 2047 for positive, 2048 for negative.
constexpr std::uint32_t kMaxPositiveMantissa = 0x7FFu;

// The most halvings the 4-bit exponent can count.
constexpr unsigned int kMaxExponent = 15;

// The magnitude a after k alternating halvings.
inline std::uint32_t Halved(std::uint32_t a, unsigned int k) {
  return (a + (kHalvingBias & ((1u << k) - 1u))) >> k;
}

// The word of v hundredths: v halved as often as it takes to fit the 12-bit
// mantissa, at most fifteen times, the halvings alternately truncating and
// rounding half away from zero; what is left after the fifteenth is
// clamped. Computed without data-dependent branches: with L the bit length
// of |v|, a positive v fits after L - 11 halvings or, when those round it
// up to 2048, one more; a negative v fits its larger limit 2048 after
// L - 12 of them or one more.
unsigned short EncodeHundredths(std::int32_t v) {
  const std::uint32_t negative = v < 0 ? 1u : 0u;
  const std::uint32_t sign_mask = 0u - negative;
  const std::uint32_t a =
      (static_cast<std::uint32_t>(v) ^ sign_mask) - sign_mask;
  const std::uint32_t limit = kMaxPositiveMantissa + negative;

  const int bit_length = 32 - __builtin_clz(a | 1u);
  int k = bit_length - 11 - static_cast<int>(negative);
  k = k < 0 ? 0 : k;
  k = k > static_cast<int>(kMaxExponent) ? static_cast<int>(kMaxExponent) : k;
  // The magnitudes after k halvings and after one more, computed side by
  // side; the second is taken when the first is still too large and the
  // exponent has room.
  const std::uint32_t m_k = Halved(a, static_cast<unsigned int>(k));
  const std::uint32_t m_next = Halved(a, static_cast<unsigned int>(k) + 1u);
  const bool again = m_k > limit && k < static_cast<int>(kMaxExponent);
  std::uint32_t m = again ? m_next : m_k;
  k += again ? 1 : 0;
  m = m > limit ? limit : m;

  const std::uint32_t bits = (m ^ sign_mask) - sign_mask;  // the mantissa M
  return static_cast<unsigned short>((static_cast<std::uint32_t>(k) << 11) |
                                     (bits & 0x7FFu) | ((bits & 0x800u) << 4));
}

// The signed 32-bit number nearest to hundredths in the direction of zero,
// saturated at both ends: beyond the range (infinities included) it gives
// 0x7FFFFFFF or -2147483648, which encode as the largest and smallest words.
// REQUIRES: hundredths is not a NaN.
std::int32_t TruncateSaturated(double hundredths) {
  if (hundredths >= 2147483648.0) return INT32_MAX;
  if (hundredths <= -2147483649.0) return INT32_MIN;
  return static_cast<std::int32_t>(hundredths);
}

// A long of 64 bits beyond the signed 32-bit range counts as its nearest
// end of that range.
std::int32_t ClampToInt32(long value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

// The hundredths of a word, the invalid marker apart.
long DecodeHundredths(unsigned long raw) {
  const auto word = static_cast<unsigned short>(raw);
  if (word == kInvalidWord) return kInvalidHundredths;
  return DecodeWord(word);
}

// The value of a word as a double: the hundredths of DecodeHundredths
// scaled by 0.01, the quiet NaN for the invalid marker.
double DecodeValue(unsigned long raw) {
  const long hundredths = DecodeHundredths(raw);
  if (hundredths == kInvalidHundredths) return InvalidValue();
  return static_cast<double>(hundredths) * kHundredth;
}

}  // namespace

long GroupValue::GetAsFloat16Int() const {
  return field_read::Read<16, 2, DecodeHundredths>(_rawData, _definedSize);
}

void GroupValue::SetAsFloat16Int(long hundredths) {
  AdoptSetterSize(16);
  const std::int32_t v = ClampToInt32(hundredths);
  _rawData.SetUInt16Value(
      0, v == kInvalidHundredths ? kInvalidWord : EncodeHundredths(v));
}

// The same read as GetAsFloat16Int, with the scaling folded into its
// decoding, so that both getters are leaves on their usual path.
double GroupValue::GetAsFloat16() const {
  return field_read::Read<16, 2, DecodeValue>(_rawData, _definedSize);
}

void GroupValue::SetAsFloat16(double value) {
  if (value != value) {  // NaN
    SetAsFloat16Int(kInvalidHundredths);
    return;
  }
  const double shifted =
      value > 0.0 ? value + kHalfHundredth : value - kHalfHundredth;
  const double product = shifted * kHundred;
  SetAsFloat16Int(TruncateSaturated(product));
}

}  // namespace Morvane
