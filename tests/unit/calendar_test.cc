// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Time of day, date and date-time: the bytes of worked values, reduction by
// remainders against masking, the century rule of dates, the status flags,
// null optional pointers and the sharing of size 24 with other accessors.

#include <climits>
#include <vector>

#include "gtest/gtest.h"
#include "morvane/group_value.h"
#include "support/bytes.h"
#include "support/date_time.h"
#include "support/expect_throw_msg.h"

namespace {

using Morvane::BinaryData;
using Morvane::GroupValue;
using Morvane::GroupValueException;
using morvane_test::Bytes;
using morvane_test::Contents;
using morvane_test::DateTimeFields;
using V = std::vector<unsigned char>;
using Day = GroupValue::DayOfWeek;

// Byte 0 packs the day of the week above the hour, as day * 32 + hour, so Wednesday (3) at 14
// hours is 96 + 14 = 0x6E. Minutes and seconds take a byte apiece. Every row is written, compared
// byte for byte and then read back.
TEST(TimeOfDay, EncodesAndReadsBack) {
  static const struct {
    int hour, minutes, seconds;
    int day;
    V bytes;
    // The values read back are listed apart from the input, since out-of-range input does not
    // return. INT_MIN hours leave a remainder of -8, stored as 0xF8: the low five bits read as 24
    // and the top three as Sunday, although the day passed in has low bits of zero.
    int read_hour, read_minutes, read_seconds;
    Day read_day;
  } kCases[] = {
      {14,
       30,
       5,
       GroupValue::Wednesday,
       {0x6E, 0x1E, 0x05},
       14,
       30,
       5,
       GroupValue::Wednesday},
      {0,
       0,
       0,
       GroupValue::NoDay,
       {0x00, 0x00, 0x00},
       0,
       0,
       0,
       GroupValue::NoDay},
      {23,
       59,
       59,
       GroupValue::Sunday,
       {0xF7, 0x3B, 0x3B},
       23,
       59,
       59,
       GroupValue::Sunday},
      // Reduced by remainders, not masked.
      {25,
       61,
       59,
       GroupValue::NoDay,
       {0x01, 0x01, 0x3B},
       1,
       1,
       59,
       GroupValue::NoDay},
      {48,
       120,
       600,
       GroupValue::Monday,
       {0x20, 0x00, 0x00},
       0,
       0,
       0,
       GroupValue::Monday},
      // Only the low 3 bits of the day survive: 8 is NoDay, 9 Monday.
      {10, 0, 0, 8, {0x0A, 0x00, 0x00}, 10, 0, 0, GroupValue::NoDay},
      {10, 0, 0, 9, {0x2A, 0x00, 0x00}, 10, 0, 0, GroupValue::Monday},
      // Negative remainders keep their sign: -1 is the byte 0xFF, and the
      // day field of a negative day is its two's-complement low bits.
      {-1,
       -61,
       -1,
       GroupValue::NoDay,
       {0xFF, 0xFF, 0xFF},
       31,
       63,
       63,
       GroupValue::Sunday},
      {-25, 0, 0, -1, {0xFF, 0x00, 0x00}, 31, 0, 0, GroupValue::Sunday},
      {INT_MIN,
       INT_MIN,
       INT_MAX,
       INT_MIN,
       {0xF8, 0xF8, 0x07},
       24,
       56,
       7,
       GroupValue::Sunday},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minutes << ":"
                                    << c.seconds << " day " << c.day);
    GroupValue value;
    // The cast lets rows pass day numbers the enumeration does not name, such as 8 or -1.
    value.SetAsTimeOfDay(c.hour, c.minutes, c.seconds, static_cast<Day>(c.day));
    EXPECT_EQ(24u, value.GetDefinedSize());
    EXPECT_EQ(c.bytes, Contents(value.GetRawData()));
    // The getter masks its fields and cannot yield -1, so an output it failed to write would show
    // up in the comparisons below.
    int hour = -1, minutes = -1, seconds = -1;
    Day day = static_cast<Day>(-1);
    value.GetAsTimeOfDay(&hour, &minutes, &seconds, &day);
    EXPECT_EQ(c.read_hour, hour);
    EXPECT_EQ(c.read_minutes, minutes);
    EXPECT_EQ(c.read_seconds, seconds);
    EXPECT_EQ(c.read_day, day);
  }
}

// With all bits set, the hour keeps five bits (31) and the minutes and seconds six (63), so the
// getter can return times that no clock shows. Callers that need a valid time must check the range
// themselves.
TEST(TimeOfDay, GetterMasksAndSkipsNullDay) {
  const GroupValue value(Bytes({0xFF, 0xFF, 0xFF}));
  int hour = -1, minutes = -1, seconds = -1;
  value.GetAsTimeOfDay(&hour, &minutes, &seconds, nullptr);
  EXPECT_EQ(31, hour);
  EXPECT_EQ(63, minutes);
  EXPECT_EQ(63, seconds);
}

// The year is stored as its remainder by 100, so 2090 is written as 90 (0x5A) and comes back as
// 1990. Only years from 1990 to 2089 survive the round trip.
TEST(Date, EncodesAndReadsBack) {
  static const struct {
    int day, month, year;
    // Order on the bus is day, month, year. A negative year keeps the sign of its remainder:
    // INT_MIN leaves -48, the byte 0xD0, whose low seven bits are 80 and read as 2080.
    V bytes;
    int read_day, read_month, read_year;
  } kCases[] = {
      {24, 12, 2013, {0x18, 0x0C, 0x0D}, 24, 12, 2013},
      {1, 1, 2090, {0x01, 0x01, 0x5A}, 1, 1, 1990},
      {1, 1, 2089, {0x01, 0x01, 0x59}, 1, 1, 2089},
      {1, 1, 1999, {0x01, 0x01, 0x63}, 1, 1, 1999},
      {1, 1, 2000, {0x01, 0x01, 0x00}, 1, 1, 2000},
      {1, 1, 13, {0x01, 0x01, 0x0D}, 1, 1, 2013},  // a two-digit year
      // Day and month are masked to 5 and 4 bits.
      {33, 17, 2024, {0x01, 0x01, 0x18}, 1, 1, 2024},
      {-1, -1, -1, {0x1F, 0x0F, 0xFF}, 31, 15, 2027},
      {INT_MIN, INT_MIN, INT_MIN, {0x00, 0x00, 0xD0}, 0, 0, 2080},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << c.day << "." << c.month << "." << c.year);
    GroupValue value;
    value.SetAsDate(c.day, c.month, c.year);
    EXPECT_EQ(24u, value.GetDefinedSize());
    EXPECT_EQ(c.bytes, Contents(value.GetRawData()));
    int day = -1, month = -1, year = -1;
    value.GetAsDate(&day, &month, &year);
    EXPECT_EQ(c.read_day, day);
    EXPECT_EQ(c.read_month, month);
    EXPECT_EQ(c.read_year, year);
  }
}

// Stored bytes are given directly here, because the setter cannot produce some of them, such as
// 0x64. The expected years follow from dropping the top bit, taking the remainder by 100 and
// placing 90 to 99 in the 1900s: 0xFF becomes 127, then 27, then 2027.
TEST(Date, CenturyRuleOnStoredYear) {
  static const struct {
    unsigned char byte;
    int year;
  } kCases[] = {{0x00, 2000}, {0x59, 2089}, {0x5A, 1990}, {0x63, 1999},
                {0x64, 2000}, {0x7F, 2027}, {0xFF, 2027}, {0xDA, 1990}};
  for (const auto& c : kCases) {
    // The unary plus promotes the byte to int, so the trace prints a number and not a character.
    SCOPED_TRACE(+c.byte);
    const GroupValue value(Bytes({0x00, 0x00, c.byte}));
    int day, month, year;
    value.GetAsDate(&day, &month, &year);
    EXPECT_EQ(c.year, year);
  }
}

// Byte 0 is the year less 1900, 113 or 0x71, followed by month and day, the reverse of the
// three-byte date. Tuesday (2) and 18 hours make 64 + 18 = 0x52. The third and eighth flags give
// 0x20 + 0x01 = 0x21, and the ninth is the top bit of the last byte.
TEST(DateTime, WorkedValueRoundTrips) {
  GroupValue value;
  value.SetAsDateTime(24, 12, 2013, 18, 45, 0, GroupValue::Tuesday, false,
                      false, true, false, false, false, false, true, true);
  EXPECT_EQ(64u, value.GetDefinedSize());
  EXPECT_EQ((V{0x71, 0x0C, 0x18, 0x52, 0x2D, 0x00, 0x21, 0x80}),
            Contents(value.GetRawData()));
  DateTimeFields read;
  read.ReadFrom(value);
  EXPECT_EQ((std::vector<int>{24, 12, 2013, 18, 45, 0, GroupValue::Tuesday}),
            read.Fields());
  EXPECT_EQ((std::vector<bool>{false, false, true, false, false, false, false,
                               true, true}),
            read.Flags());
}

// Setting one flag at a time catches two flags that are swapped or share a bit, which a value with
// several flags set could hide.
TEST(DateTime, EachFlagHasItsOwnBit) {
  // Flags in parameter order, with the byte and bit each one lands in.
  static const struct {
    unsigned int position;
    unsigned char bit;
  } kFlags[] = {{6, 0x80}, {6, 0x40}, {6, 0x20}, {6, 0x10}, {6, 0x08},
                {6, 0x04}, {6, 0x02}, {6, 0x01}, {7, 0x80}};
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    bool f[9] = {};
    f[i] = true;
    GroupValue value;
    // The year 1900 is stored as zero, so apart from month and day the flag under test is the sole
    // non-zero content.
    value.SetAsDateTime(1, 1, 1900, 0, 0, 0, GroupValue::NoDay, f[0], f[1],
                        f[2], f[3], f[4], f[5], f[6], f[7], f[8]);
    V expected{0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00};
    expected[kFlags[i].position] = kFlags[i].bit;
    EXPECT_EQ(expected, Contents(value.GetRawData()));

    DateTimeFields read;
    read.ReadFrom(value);
    std::vector<bool> expected_flags(9, false);
    expected_flags[i] = true;
    EXPECT_EQ(expected_flags, read.Flags());
  }
  // Reserved bits around the flags are ignored by the getter.
  DateTimeFields read;
  // All bits of the last byte except 0x80 are set, so a getter that tested the whole byte against
  // zero would wrongly report the ninth flag.
  read.ReadFrom(GroupValue(Bytes({0, 0, 0, 0, 0, 0, 0x00, 0x7F})));
  EXPECT_FALSE(read.flags[8]);
}

// Hour 25 stays 25 (0x19) here, while the time-of-day setter turns it into 1. The year wraps
// modulo 256 after 1900 is subtracted: 1899 gives 0xFF, 2156 gives 0x00, and -1 gives the low byte
// of -1901, 0x93.
TEST(DateTime, FieldsAreMaskedNotReduced) {
  static const struct {
    int day, month, year, hour, minutes, seconds, day_of_week;
    // In the last row the year byte 0x94 is the low byte of INT_MIN - 1900. That difference lies
    // below the range of int, so a setter must not compute it in plain signed arithmetic.
    V bytes;
  } kCases[] = {
      {1, 1, 1899, 25, 64, 0, 0, {0xFF, 0x01, 0x01, 0x19, 0x00, 0x00, 0, 0}},
      {1, 1, 2156, 0, 0, 0, 0, {0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0, 0}},
      {1, 1, 2155, 31, 63, 63, 7, {0xFF, 0x01, 0x01, 0xFF, 0x3F, 0x3F, 0, 0}},
      {32, 16, 1900, 32, 0, 0, 8, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0, 0}},
      {-1, -1, -1, -1, -1, -1, -1, {0x93, 0x0F, 0x1F, 0xFF, 0x3F, 0x3F, 0, 0}},
      {INT_MIN,
       INT_MAX,
       INT_MIN,
       INT_MIN,
       INT_MAX,
       INT_MIN,
       INT_MIN,
       {0x94, 0x0F, 0x00, 0x00, 0x3F, 0x00, 0, 0}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.year << " " << c.hour);
    GroupValue value;
    value.SetAsDateTime(c.day, c.month, c.year, c.hour, c.minutes, c.seconds,
                        static_cast<Day>(c.day_of_week), false, false, false,
                        false, false, false, false, false, false);
    EXPECT_EQ(c.bytes, Contents(value.GetRawData()));
  }
  DateTimeFields read;
  // With every field bit set, the year is 255 + 1900 = 2155, the last one this format can hold.
  read.ReadFrom(GroupValue(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0})));
  EXPECT_EQ((std::vector<int>{31, 15, 2155, 31, 63, 63, GroupValue::Sunday}),
            read.Fields());
}

// The day of the week and the nine flags may be null. All eight bits of byte 6 are set, so the
// getter has something to store for each of those flags and must test the pointer first.
TEST(DateTime, NullOptionalPointersAreSkipped) {
  const GroupValue value(
      Bytes({0x71, 0x0C, 0x18, 0x52, 0x2D, 0x07, 0xFF, 0x80}));
  int day = -1, month = -1, year = -1, hour = -1, minutes = -1, seconds = -1;
  value.GetAsDateTime(&day, &month, &year, &hour, &minutes, &seconds, nullptr,
                      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr, nullptr);
  EXPECT_EQ(24, day);
  EXPECT_EQ(12, month);
  EXPECT_EQ(2013, year);
  EXPECT_EQ(18, hour);
  EXPECT_EQ(45, minutes);
  EXPECT_EQ(7, seconds);

  // Some flags wanted, others not.
  bool fault = false, summer_time = false, clock_quality = false;
  // The first, eighth and ninth flags are requested with nulls between them, which shows that the
  // pointers are tested one by one and that a null does not shift the others.
  value.GetAsDateTime(&day, &month, &year, &hour, &minutes, &seconds, nullptr,
                      &fault, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr, &summer_time, &clock_quality);
  EXPECT_TRUE(fault);
  EXPECT_TRUE(summer_time);
  EXPECT_TRUE(clock_quality);
}

// Zero fields do not mean the same year in both formats: the date reads 2000 by the century rule,
// the date-time 1900 by its offset.
TEST(Calendar, EmptyValueReadsZeroFields) {
  const GroupValue empty;
  int hour = -1, minutes = -1, seconds = -1;
  // Starting from Sunday makes the later NoDay check prove that the output was written.
  Day day_of_week = GroupValue::Sunday;
  empty.GetAsTimeOfDay(&hour, &minutes, &seconds, &day_of_week);
  EXPECT_EQ(0, hour);
  EXPECT_EQ(0, minutes);
  EXPECT_EQ(0, seconds);
  EXPECT_EQ(GroupValue::NoDay, day_of_week);

  int day = -1, month = -1, year = -1;
  empty.GetAsDate(&day, &month, &year);
  EXPECT_EQ(0, day);
  EXPECT_EQ(0, month);
  EXPECT_EQ(2000, year);

  DateTimeFields read;
  read.ReadFrom(empty);
  EXPECT_EQ((std::vector<int>{0, 0, 1900, 0, 0, 0, GroupValue::NoDay}),
            read.Fields());
  EXPECT_EQ(std::vector<bool>(9, false), read.Flags());
  // The reads above must not have given the empty value a size.
  EXPECT_EQ(0u, empty.GetDefinedSize());
}

TEST(Calendar, SettersGrowAndKeepLaterBytes) {
  // Three bytes with size 0 are too short for a date-time, so the setter has to extend the buffer
  // to eight and set the size to 64.
  GroupValue date_time(Bytes({0xAA, 0xBB, 0xCC}), 0);
  date_time.SetAsDateTime(1, 2, 1903, 4, 5, 6, GroupValue::NoDay, false, false,
                          false, false, false, false, false, false, false);
  EXPECT_EQ(64u, date_time.GetDefinedSize());
  EXPECT_EQ((V{0x03, 0x02, 0x01, 0x04, 0x05, 0x06, 0x00, 0x00}),
            Contents(date_time.GetRawData()));

  // The buffer is longer than its 24 bits of content. The setter replaces the first three bytes
  // and must leave the two 0x77 bytes behind them alone.
  GroupValue time(BinaryData(V(5, 0x77)), 24);
  time.SetAsTimeOfDay(1, 2, 3, GroupValue::NoDay);
  EXPECT_EQ((V{0x01, 0x02, 0x03, 0x77, 0x77}), Contents(time.GetRawData()));
}

// Size 24 carries no record of which setter wrote it. The bytes 6E 1E 05 read as a date give day
// 14 (0x6E AND 0x1F) and year 2005, without an error, so the caller has to know the type.
TEST(Calendar, SizeTwentyFourIsSharedWithOtherAccessors) {
  GroupValue value;
  value.SetAsTimeOfDay(14, 30, 5, GroupValue::Wednesday);
  EXPECT_EQ(0x6E1E05u, value.GetAsUnsigned24());
  int day, month, year;
  value.GetAsDate(&day, &month, &year);
  EXPECT_EQ(14, day);
  EXPECT_EQ(14, month);  // 0x1E AND 0x0F
  EXPECT_EQ(2005, year);
  value.SetAsDate(24, 12, 2013);
  EXPECT_EQ(0x180C0Du, value.GetAsUnsigned24());
  EXPECT_EQ(24u, value.GetDefinedSize());
}

}  // namespace
