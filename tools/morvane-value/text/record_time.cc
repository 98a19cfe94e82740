// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Record times: parsing the forms recordings hold, and writing the one form
// records print.

#include "text/record_time.h"

#include <time.h>

#include <cstdio>

#include "text/calendar_text.h"

namespace morvane_value {
namespace {

// Reads exactly n digits at text[*at]; false if they are not there.
bool ReadDigits(std::string_view text, std::size_t* at, int n, int* value) {
  // Tested up front so that the loop stays inside text; *at and *value change only once all n
  // digits are read.
  if (*at + static_cast<std::size_t>(n) > text.size()) return false;
  int v = 0;
  for (int i = 0; i < n; ++i) {
    const char c = text[*at + static_cast<std::size_t>(i)];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  *at += static_cast<std::size_t>(n);
  *value = v;
  return true;
}

bool Expect(std::string_view text, std::size_t* at, char c) {
  if (*at >= text.size() || text[*at] != c) return false;
  ++*at;
  return true;
}

// ".637", ".2720000" or nothing: the milliseconds, cut.
bool ReadFraction(std::string_view text, std::size_t* at, int* millisecond) {
  *millisecond = 0;
  if (*at >= text.size() || text[*at] != '.') return true;
  ++*at;
  int digits = 0;
  for (; *at < text.size() && text[*at] >= '0' && text[*at] <= '9'; ++*at) {
    // Digits past the third are stepped over but not added, so ".2720000" gives 272.
    if (digits < 3) *millisecond = *millisecond * 10 + (text[*at] - '0');
    ++digits;
  }
  if (digits == 0) return false;
  // Scales a short fraction to thousandths: ".5" reads as 5, then becomes 50 and 500.
  for (; digits < 3; ++digits) *millisecond *= 10;
  return true;
}

// HH:MM:SS[.fff] at text[*at], checked against the clock's ranges.
bool ReadClock(std::string_view text, std::size_t* at, WallTime* t) {
  // Each step moves *at on for the next one. The fields are written before their ranges are
  // tested, so t may be half filled after a failure; the callers pass a local WallTime for that
  // reason. Second 60 is let through for leap seconds.
  return ReadDigits(text, at, 2, &t->hour) && Expect(text, at, ':') &&
         ReadDigits(text, at, 2, &t->minute) && Expect(text, at, ':') &&
         ReadDigits(text, at, 2, &t->second) &&
         ReadFraction(text, at, &t->millisecond) && t->hour <= 23 &&
         t->minute <= 59 && t->second <= 60;
}

// YYYY-MM-DD at text[*at], a real day.
bool ReadDate(std::string_view text, std::size_t* at, WallTime* t) {
  return ReadDigits(text, at, 4, &t->year) && Expect(text, at, '-') &&
         ReadDigits(text, at, 2, &t->month) && Expect(text, at, '-') &&
         ReadDigits(text, at, 2, &t->day) &&
         IsRealDate(t->year, t->month, t->day);
}

// Writes n in width digits with leading zeros at p; 0 <= n < 10^width.
char* PutDigits(char* p, int n, int width) {
  // Fills the field from the right, lowest digit first, and returns the place after it so that
  // calls can follow one another: 7 in width 3 gives "007".
  for (int i = width - 1; i >= 0; --i) {
    p[i] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  return p + width;
}

// Tests what PutDigits requires, with limit as 10^width: a negative n would give characters below
// '0', and too large a one would lose its leading digits.
bool Fits(int n, int limit) { return n >= 0 && n < limit; }

// As "%04d-%02d-%02dT%02d:%02d:%02d.%03d" would write it; by hand, as this
// is written for every record of a recording with times.
void AppendWall(const WallTime& t, std::string* out) {
  char text[32];
  if (!Fits(t.year, 10000) || !Fits(t.month, 100) || !Fits(t.day, 100) ||
      !Fits(t.hour, 100) || !Fits(t.minute, 100) || !Fits(t.second, 100) ||
      !Fits(t.millisecond, 1000)) {
    const int n = std::snprintf(
        text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", t.year,
        t.month, t.day, t.hour, t.minute, t.second, t.millisecond);
    out->append(text, static_cast<std::size_t>(n));
    return;
  }
  char* p = PutDigits(text, t.year, 4);
  *p++ = '-';
  p = PutDigits(p, t.month, 2);
  *p++ = '-';
  p = PutDigits(p, t.day, 2);
  *p++ = 'T';
  p = PutDigits(p, t.hour, 2);
  *p++ = ':';
  p = PutDigits(p, t.minute, 2);
  *p++ = ':';
  p = PutDigits(p, t.second, 2);
  *p++ = '.';
  p = PutDigits(p, t.millisecond, 3);
  out->append(text, static_cast<std::size_t>(p - text));
}

// "+01:00" for an offset east of UTC in seconds.
void AppendOffset(long seconds, std::string* out) {
  const char sign = seconds < 0 ? '-' : '+';
  // The sign is already kept, so the divisions work on a positive number: -19800 gives 330
  // minutes, written "-05:30". Seconds beyond a whole minute are dropped.
  if (seconds < 0) seconds = -seconds;
  const long minutes = seconds / 60;
  char text[8];
  text[0] = sign;
  PutDigits(text + 1, static_cast<int>(minutes / 60 % 100), 2);
  text[3] = ':';
  PutDigits(text + 4, static_cast<int>(minutes % 60), 2);
  out->append(text, 6);
}

WallTime FromTm(const tm& local, int millisecond) {
  WallTime t;
  // tm counts years from 1900 and months from 0: 126 and 11 become 2026 and 12.
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  t.millisecond = millisecond;
  return t;
}

}  // namespace

void AppendLocalTime(std::chrono::system_clock::time_point when,
                     std::string* out) {
  using namespace std::chrono;
  const auto since = duration_cast<milliseconds>(when.time_since_epoch());
  long long ms = since.count();
  long long s = ms / 1000;
  ms %= 1000;
  // Division cuts toward zero, so a time before the epoch can leave a negative remainder.
  // Borrowing a second brings it into 0 to 999: -1 ms becomes second -1 and 999 ms.
  if (ms < 0) ms += 1000, --s;
  const time_t seconds = static_cast<time_t>(s);
  tm local{};
  localtime_r(&seconds, &local);
  AppendWall(FromTm(local, static_cast<int>(ms)), out);
  AppendOffset(local.tm_gmtoff, out);
}

void AppendLocalWallTime(const WallTime& time, std::string* out) {
  tm local{};
  local.tm_year = time.year - 1900;
  local.tm_mon = time.month - 1;
  local.tm_mday = time.day;
  local.tm_hour = time.hour;
  local.tm_min = time.minute;
  local.tm_sec = time.second;
  // -1 leaves it to mktime to find out whether daylight saving time holds at that moment.
  local.tm_isdst = -1;
  // Written from time and not from local, which has no milliseconds and whose fields mktime may
  // change.
  AppendWall(time, out);
  // mktime runs in the condition, before tm_gmtoff is read; that call is what fills it in.
  AppendOffset(mktime(&local) == static_cast<time_t>(-1) ? 0 : local.tm_gmtoff,
               out);
}

bool AppendOffsetTime(std::string_view text, std::string* out) {
  WallTime t;
  std::size_t at = 0;
  if (!ReadDate(text, &at, &t) || !Expect(text, &at, 'T') ||
      !ReadClock(text, &at, &t)) {
    return false;
  }
  long offset = 0;
  if (at < text.size() && (text[at] == 'Z' || text[at] == 'z')) {
    ++at;
  } else {
    if (at >= text.size() || (text[at] != '+' && text[at] != '-')) return false;
    // The sign is kept apart from the hours, because "-00:30" has hours 0, which cannot carry it.
    const bool west = text[at++] == '-';
    int hours = 0, minutes = 0;
    if (!ReadDigits(text, &at, 2, &hours) || !Expect(text, &at, ':') ||
        !ReadDigits(text, &at, 2, &minutes) || hours > 23 || minutes > 59) {
      return false;
    }
    offset = (hours * 60L + minutes) * 60L * (west ? -1 : 1);
  }
  // out is first touched after this test, so a text with anything left over appends nothing.
  if (at != text.size()) return false;
  AppendWall(t, out);
  AppendOffset(offset, out);
  return true;
}

bool ParseWallDateTime(std::string_view text, WallTime* time) {
  WallTime t;
  std::size_t at = 0;
  if (!ReadDate(text, &at, &t) || !Expect(text, &at, ' ') ||
      !ReadClock(text, &at, &t) || at != text.size()) {
    return false;
  }
  *time = t;
  return true;
}

bool ParseWallTimeOfDay(std::string_view text, WallTime* time) {
  // Works on a copy of *time: the date in it survives, and a failed parse leaves *time as it was.
  WallTime t = *time;
  std::size_t at = 0;
  if (!ReadClock(text, &at, &t) || at != text.size()) return false;
  *time = t;
  return true;
}

WallTime NextDay(WallTime time) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30,
                                  31, 31, 30, 31, 30, 31};
  // A month outside 1 to 12 would index outside kDays, so such a time comes back unchanged.
  if (time.month < 1 || time.month > 12) return time;
  const bool leap =
      (time.year % 4 == 0 && time.year % 100 != 0) || time.year % 400 == 0;
  const int days = time.month == 2 && leap ? 29 : kDays[time.month - 1];
  // 2026-12-31 becomes day 32, then day 1 of month 13, then 2027-01-01; 2028-02-28 stops at day
  // 29.
  if (++time.day > days) {
    time.day = 1;
    if (++time.month > 12) time.month = 1, ++time.year;
  }
  return time;
}

}  // namespace morvane_value
