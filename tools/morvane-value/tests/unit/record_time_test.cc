// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT

#include "text/record_time.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <string>

namespace morvane_value {
namespace {

// Runs the tests in Berlin's zone, whose offset changes in spring and in
// autumn, and restores the zone afterwards.
class RecordTime : public ::testing::Test {
 protected:
  // TZ belongs to the whole process, so its old value is copied into a string before setenv, which
  // may invalidate the pointer getenv returned. tzset then makes the C library take up the new
  // zone.
  void SetUp() override {
    const char* zone = getenv("TZ");
    _had_zone = zone != nullptr;
    if (_had_zone) _zone = zone;
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
  }
  // A TZ that was not set is removed rather than set to an empty text, since the two can mean
  // different zones.
  void TearDown() override {
    if (_had_zone) {
      setenv("TZ", _zone.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  bool _had_zone = false;
  // Meaningful only when _had_zone is true.
  std::string _zone;
};

// The offset in the text is kept, not converted to Berlin's, and Z is written as +00:00. Fractions
// of any length come out as three digits: .5 becomes .500 and .2720000 becomes .272.
TEST_F(RecordTime, OffsetTimesInTheRecordForm) {
  static const struct {
    const char* text;
    const char* shown;  // null: refused
  } kCases[] = {
      {"2026-12-23T12:20:16.2720000+00:00", "2026-12-23T12:20:16.272+00:00"},
      {"2026-12-23T10:58:00.123456Z", "2026-12-23T10:58:00.123+00:00"},
      {"2026-12-23T10:58:00Z", "2026-12-23T10:58:00.000+00:00"},
      {"2026-12-23T10:58:00.5-05:30", "2026-12-23T10:58:00.500-05:30"},
      {"2026-07-01T23:59:59.999+14:00", "2026-07-01T23:59:59.999+14:00"},
      {"2026-12-23T10:58:00", nullptr},   // no offset
      {"2026-12-23 10:58:00Z", nullptr},  // no T
      {"2026-02-30T10:58:00Z", nullptr},  // no such day
      {"2026-12-23T24:00:00Z", nullptr},
      {"2026-12-23T10:58:00.Z", nullptr},  // a dot without digits
      {"2026-12-23T10:58:00+0100", nullptr},
      {"2026-12-23T10:58:00Z trailing", nullptr},
      {"", nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    std::string out = "x";
    // A refused text must leave the output as it was, here "x", with no half-written time.
    EXPECT_EQ(AppendOffsetTime(c.text, &out), c.shown != nullptr);
    EXPECT_EQ(out, c.shown ? std::string("x") + c.shown : "x");
  }
}

TEST_F(RecordTime, LocalWallTimesTakeTheOffsetOfTheirDay) {
  static const struct {
    const char* text;
    const char* shown;
  } kCases[] = {
      {"2026-12-24 09:46:03.637", "2026-12-24T09:46:03.637+01:00"},
      {"2026-07-01 12:00:00", "2026-07-01T12:00:00.000+02:00"},
      // Just before and after the change to summer time (02:00 → 03:00).
      {"2026-03-29 01:59:59.999", "2026-03-29T01:59:59.999+01:00"},
      {"2026-03-29 03:00:00.000", "2026-03-29T03:00:00.000+02:00"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    WallTime t;
    ASSERT_TRUE(ParseWallDateTime(c.text, &t));
    std::string out;
    AppendLocalWallTime(t, &out);
    EXPECT_EQ(out, c.shown);
  }
  WallTime t;
  // This form wants a blank between date and time, where the offset form above wants a T.
  EXPECT_FALSE(ParseWallDateTime("2026-12-24T09:46:03", &t));
  EXPECT_FALSE(ParseWallDateTime("2026-13-24 09:46:03", &t));
}

TEST_F(RecordTime, TimeOfDayKeepsTheDateAndDaysRollOver) {
  WallTime t;
  ASSERT_TRUE(ParseWallDateTime("2026-12-31 23:59:59.900", &t));
  // Replaces only the time in t, so t needs a date from an earlier parse. The date stays 31
  // December although the clock went back to 00:00:00.100; the caller has to notice midnight and
  // call NextDay.
  ASSERT_TRUE(ParseWallTimeOfDay("00:00:00.100", &t));
  t = NextDay(t);
  std::string out;
  AppendLocalWallTime(t, &out);
  EXPECT_EQ(out, "2027-01-01T00:00:00.100+01:00");
  EXPECT_FALSE(ParseWallTimeOfDay("9:46:03", &t));
  // 2028 is a leap year, so 29 February follows. 2100 is divisible by 100 but not by 400, so the
  // next day is already in March.
  EXPECT_EQ(NextDay(WallTime{2028, 2, 28}).day, 29);
  EXPECT_EQ(NextDay(WallTime{2100, 2, 28}).month, 3);
}

// The expected text depends on the zone set in SetUp: Berlin is one hour ahead of UTC in December.
// The last three digits of the millisecond count, 637, become the fraction.
TEST_F(RecordTime, LocalTimeOfAnInstant) {
  // 2026-12-24T08:46:03.637Z is 09:46:03.637 in Berlin.
  const auto when = std::chrono::system_clock::time_point(
      std::chrono::milliseconds(1798101963637LL));
  std::string out;
  AppendLocalTime(when, &out);
  EXPECT_EQ(out, "2026-12-24T09:46:03.637+01:00");
}

}  // namespace
}  // namespace morvane_value
