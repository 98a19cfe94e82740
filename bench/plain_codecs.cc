// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT

#include "plain_codecs.h"

#include <cstdint>

namespace morvane_bench {

using Morvane::GroupValue;

// Two-byte float, DPT 9, to hundredths.
long DecodeFloat16(const unsigned char* bytes) {
  const unsigned int word = (bytes[0] << 8) | bytes[1];
  // 0x7FFF is set apart before any arithmetic, since its fields would otherwise read as the
  // ordinary number 2047 * 32768.
  if (word == 0x7FFF) return 0x7FFFFFFF;
  int mantissa = static_cast<int>(word & 0x7FF);
  // The sign sits in bit 15, apart from the low eleven bits, so taking off 2048 completes the
  // two's complement: 0x87FF gives 2047 - 2048 = -1.
  if (word & 0x8000) mantissa -= 2048;
  // 0C 1A has exponent 1 and mantissa 1050, hence 2100 hundredths.
  return mantissa * (1 << ((word >> 11) & 0x0F));
}

// A double to the two-byte float: rounded to hundredths (halves away from
// zero), then halved, alternately truncating and rounding, until the
// mantissa fits.
void EncodeFloat16Int(std::int32_t v, unsigned char* bytes) {
  unsigned int word = 0x7FFF;
  // INT32_MAX stands for "no valid value" and keeps the word 0x7FFF, which DecodeFloat16 turns
  // back into 0x7FFFFFFF.
  if (v != INT32_MAX) {
    unsigned int exponent = 0;
    while ((v < -2048 || v > 2047) && exponent < 15) {
      ++exponent;
      // Even steps round halves away from zero, odd ones truncate: 4099 becomes 2049, then (2049 +
      // 1) / 2 = 1025 with exponent 2, read back as 4100. One halving has always come first, so
      // the added 1 cannot overflow.
      if (exponent % 2 == 0) v += v > 0 ? 1 : -1;
      v /= 2;
    }
    // Fifteen halvings may still leave v out of range; a large positive v then ends as 0x7FFF too,
    // a large negative one as 0xF800.
    v = v > 2047 ? 2047 : v < -2048 ? -2048 : v;
    word = (exponent << 11) | (static_cast<unsigned int>(v) & 0x7FF) |
           (v < 0 ? 0x8000 : 0);
  }
  bytes[0] = static_cast<unsigned char>(word >> 8);
  bytes[1] = static_cast<unsigned char>(word);
}

void EncodeFloat16(double value, unsigned char* bytes) {
  std::int32_t v = INT32_MAX;
  // NaN is unequal to itself, so it skips the conversion and goes out as INT32_MAX.
  if (value == value) {
    const double product =
        (value > 0.0 ? value + 0.005 : value - 0.005) * 100.0;
    v = INT32_MIN;
    // Both bounds are tested before the cast, because converting an out-of-range double to an
    // integer is undefined; infinities end at the limits as well.
    if (product >= 2147483648.0) {
      v = INT32_MAX;
    } else if (product > -2147483649.0) {
      v = static_cast<std::int32_t>(product);
    }
  }
  EncodeFloat16Int(v, bytes);
}

unsigned long DecodeUnsigned32(const unsigned char* bytes) {
  // Widening to an unsigned type first keeps a top byte of 0x80 or more from reaching a sign bit.
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
         (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

void EncodeUnsigned32(unsigned long value, unsigned char* bytes) {
  bytes[0] = static_cast<unsigned char>(value >> 24);
  bytes[1] = static_cast<unsigned char>(value >> 16);
  bytes[2] = static_cast<unsigned char>(value >> 8);
  bytes[3] = static_cast<unsigned char>(value);
}

// Date-time, DPT 19.001.

void DecodeDateTime(const unsigned char* b, int* day, int* month, int* year,
                    int* hour, int* minutes, int* seconds,
                    GroupValue::DayOfWeek* dayOfWeek, bool* fault,
                    bool* workingDay, bool* noWorkingDay, bool* noYear,
                    bool* noDate, bool* noDayOfWeek, bool* noTime,
                    bool* summerTime, bool* clockQuality) {
  if (fault) *fault = b[6] & 0x80;
  if (workingDay) *workingDay = b[6] & 0x40;
  if (noWorkingDay) *noWorkingDay = b[6] & 0x20;
  if (noYear) *noYear = b[6] & 0x10;
  if (noDate) *noDate = b[6] & 0x08;
  if (noDayOfWeek) *noDayOfWeek = b[6] & 0x04;
  if (noTime) *noTime = b[6] & 0x02;
  if (summerTime) *summerTime = b[6] & 0x01;
  if (clockQuality) *clockQuality = b[7] & 0x80;
  // Weekday and hour share b[3]: 0xAC is day 5, hour 12.
  if (dayOfWeek) *dayOfWeek = static_cast<GroupValue::DayOfWeek>(b[3] >> 5);
  *seconds = b[5] & 0x3F;
  *minutes = b[4] & 0x3F;
  *hour = b[3] & 0x1F;
  *day = b[2] & 0x1F;
  *month = b[1] & 0x0F;
  *year = 1900 + b[0];
}

void EncodeDateTime(unsigned char* b, int day, int month, int year, int hour,
                    int minutes, int seconds, GroupValue::DayOfWeek dayOfWeek,
                    bool fault, bool workingDay, bool noWorkingDay, bool noYear,
                    bool noDate, bool noDayOfWeek, bool noTime, bool summerTime,
                    bool clockQuality) {
  // One byte holds 1900 to 2155; years beyond wrap modulo 256.
  b[0] = static_cast<unsigned char>(year - 1900);
  b[1] = static_cast<unsigned char>(month & 0x0F);
  b[2] = static_cast<unsigned char>(day & 0x1F);
  b[3] = static_cast<unsigned char>((hour & 0x1F) | (dayOfWeek << 5));
  b[4] = static_cast<unsigned char>(minutes & 0x3F);
  b[5] = static_cast<unsigned char>(seconds & 0x3F);
  b[6] = static_cast<unsigned char>(
      (fault ? 0x80 : 0) | (workingDay ? 0x40 : 0) | (noWorkingDay ? 0x20 : 0) |
      (noYear ? 0x10 : 0) | (noDate ? 0x08 : 0) | (noDayOfWeek ? 0x04 : 0) |
      (noTime ? 0x02 : 0) | (summerTime ? 0x01 : 0));
  b[7] = clockQuality ? 0x80 : 0x00;
}

}  // namespace morvane_bench
