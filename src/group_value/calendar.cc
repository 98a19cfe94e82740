// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Calendar datapoints: time of day (DPT 10.001), date (DPT 11.001) and
// date-time with its status flags (DPT 19.001). The setters never reject a
// field: time of day and date reduce by remainders (truncated toward zero,
// so a negative field keeps its sign and lands as the low byte of its two's
// complement), date-time masks each field to its bit width. The day of week
// is shifted into the top 3 bits unmasked; only its low 3 bits survive.
//
// Bytes are composed in unsigned arithmetic: a negative field is never
// shifted and a year far from 1900 never overflows.

#include "group_value/bit_fields.h"
#include "morvane/group_value.h"

namespace Morvane {
namespace {

using bit_fields::LowBits;
using bit_fields::LowByte;

// Byte holding a 5-bit field under the day of week in bits 7..5.
unsigned char WithDayOfWeek(unsigned long low_bits,
                            GroupValue::DayOfWeek dayOfWeek) {
  return LowByte(low_bits | (static_cast<unsigned long>(dayOfWeek) << 5));
}

GroupValue::DayOfWeek DayOfWeekOf(unsigned char byte) {
  return static_cast<GroupValue::DayOfWeek>(byte >> 5);
}

// Two-digit years of a date: 90..99 are 1990..1999, 0..89 are 2000..2089
// (bit 7 of the byte is not part of the year).
int YearOfDate(unsigned char byte) {
  const int y = LowBits(byte, 7);
  return 1900 + y <= 1989 ? 2000 + y : 1900 + y;
}

// The date-time status flags: position 6, bits 7..0, then position 7 bit 7.
constexpr unsigned char kFault = 0x80;
constexpr unsigned char kWorkingDay = 0x40;
constexpr unsigned char kNoWorkingDay = 0x20;
constexpr unsigned char kNoYear = 0x10;
constexpr unsigned char kNoDate = 0x08;
constexpr unsigned char kNoDayOfWeek = 0x04;
constexpr unsigned char kNoTime = 0x02;
constexpr unsigned char kSummerTime = 0x01;
constexpr unsigned char kClockQuality = 0x80;

void StoreFlag(bool* flag, unsigned char byte, unsigned char bit) {
  if (flag != nullptr) *flag = (byte & bit) != 0;
}

}  // namespace

void GroupValue::GetAsTimeOfDay(int* hour, int* minutes, int* seconds,
                                DayOfWeek* dayOfWeek) const {
  CheckGetterSize(24);
  const unsigned char day_hour = _rawData.GetUInt8Value(0);
  if (dayOfWeek != nullptr) *dayOfWeek = DayOfWeekOf(day_hour);
  *hour = LowBits(day_hour, 5);
  *minutes = LowBits(_rawData.GetUInt8Value(1), 6);
  *seconds = LowBits(_rawData.GetUInt8Value(2), 6);
}

void GroupValue::SetAsTimeOfDay(int hour, int minutes, int seconds,
                                DayOfWeek dayOfWeek) {
  AdoptSetterSize(24);
  _rawData.SetUInt8Value(0, WithDayOfWeek(hour % 24, dayOfWeek));
  _rawData.SetUInt8Value(1, LowByte(minutes % 60));
  _rawData.SetUInt8Value(2, LowByte(seconds % 60));
}

void GroupValue::GetAsDate(int* dayOfMonth, int* month, int* year) const {
  CheckGetterSize(24);
  *dayOfMonth = LowBits(_rawData.GetUInt8Value(0), 5);
  *month = LowBits(_rawData.GetUInt8Value(1), 4);
  *year = YearOfDate(_rawData.GetUInt8Value(2));
}

void GroupValue::SetAsDate(int dayOfMonth, int month, int year) {
  AdoptSetterSize(24);
  _rawData.SetUInt8Value(0, LowBits(dayOfMonth, 5));
  _rawData.SetUInt8Value(1, LowBits(month, 4));
  _rawData.SetUInt8Value(2, LowByte(year % 100));
}

void GroupValue::GetAsDateTime(int* dayOfMonth, int* month, int* year,
                               int* hour, int* minutes, int* seconds,
                               DayOfWeek* dayOfWeek, bool* fault,
                               bool* workingDay, bool* noWorkingDay,
                               bool* noYear, bool* noDate, bool* noDayOfWeek,
                               bool* noTime, bool* summerTime,
                               bool* clockQuality) const {
  CheckGetterSize(64);
  const unsigned char status = _rawData.GetUInt8Value(6);
  StoreFlag(fault, status, kFault);
  StoreFlag(workingDay, status, kWorkingDay);
  StoreFlag(noWorkingDay, status, kNoWorkingDay);
  StoreFlag(noYear, status, kNoYear);
  StoreFlag(noDate, status, kNoDate);
  StoreFlag(noDayOfWeek, status, kNoDayOfWeek);
  StoreFlag(noTime, status, kNoTime);
  StoreFlag(summerTime, status, kSummerTime);
  StoreFlag(clockQuality, _rawData.GetUInt8Value(7), kClockQuality);

  const unsigned char day_hour = _rawData.GetUInt8Value(3);
  if (dayOfWeek != nullptr) *dayOfWeek = DayOfWeekOf(day_hour);
  *seconds = LowBits(_rawData.GetUInt8Value(5), 6);
  *minutes = LowBits(_rawData.GetUInt8Value(4), 6);
  *hour = LowBits(day_hour, 5);
  *dayOfMonth = LowBits(_rawData.GetUInt8Value(2), 5);
  *month = LowBits(_rawData.GetUInt8Value(1), 4);
  *year = 1900 + _rawData.GetUInt8Value(0);
}

void GroupValue::SetAsDateTime(int dayOfMonth, int month, int year, int hour,
                               int minutes, int seconds, DayOfWeek dayOfWeek,
                               bool fault, bool workingDay, bool noWorkingDay,
                               bool noYear, bool noDate, bool noDayOfWeek,
                               bool noTime, bool summerTime,
                               bool clockQuality) {
  AdoptSetterSize(64);
  unsigned char status = 0;
  if (fault) status |= kFault;
  if (workingDay) status |= kWorkingDay;
  if (noWorkingDay) status |= kNoWorkingDay;
  if (noYear) status |= kNoYear;
  if (noDate) status |= kNoDate;
  if (noDayOfWeek) status |= kNoDayOfWeek;
  if (noTime) status |= kNoTime;
  if (summerTime) status |= kSummerTime;

  // Highest position first: one growth brings a shorter buffer to 8 bytes.
  _rawData.SetUInt8Value(7, clockQuality ? kClockQuality : 0x00);
  _rawData.SetUInt8Value(6, status);
  _rawData.SetUInt8Value(5, LowBits(seconds, 6));
  _rawData.SetUInt8Value(4, LowBits(minutes, 6));
  _rawData.SetUInt8Value(3, WithDayOfWeek(LowBits(hour, 5), dayOfWeek));
  _rawData.SetUInt8Value(2, LowBits(dayOfMonth, 5));
  _rawData.SetUInt8Value(1, LowBits(month, 4));
  _rawData.SetUInt8Value(0, LowByte(static_cast<unsigned long>(year) - 1900u));
}

}  // namespace Morvane
