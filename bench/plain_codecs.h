// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The baselines of the codec benchmarks: plain codecs of the KNX formats on
// byte arrays, as a client program would write them, with the parameters of
// the library's accessors. They live in a source file of their own, so that
// a call of one is an ordinary call, as a call into the library is.

#ifndef MORVANE_BENCH_PLAIN_CODECS_H_
#define MORVANE_BENCH_PLAIN_CODECS_H_

#include "morvane/group_value.h"

namespace morvane_bench {

// The fields and flags of a date-time.
struct DateTime {
  int day, month, year, hour, minutes, seconds;
  Morvane::GroupValue::DayOfWeek dayOfWeek;
  bool fault, workingDay, noWorkingDay, noYear, noDate, noDayOfWeek, noTime,
      summerTime, clockQuality;
};

// Two-byte float, DPT 9: the word at bytes[0..1] in hundredths, and a
// double written there.
long DecodeFloat16(const unsigned char* bytes);
// The two-byte float word of hundredths, by up to fifteen halvings in a loop.
void EncodeFloat16Int(std::int32_t hundredths, unsigned char* bytes);
void EncodeFloat16(double value, unsigned char* bytes);

// 32-bit unsigned, DPT 12, at bytes[0..3].
unsigned long DecodeUnsigned32(const unsigned char* bytes);
void EncodeUnsigned32(unsigned long value, unsigned char* bytes);

// Date-time, DPT 19.001, at b[0..7]. The decoder skips null flag and
// day-of-week pointers.
void DecodeDateTime(const unsigned char* b, int* day, int* month, int* year,
                    int* hour, int* minutes, int* seconds,
                    Morvane::GroupValue::DayOfWeek* dayOfWeek, bool* fault,
                    bool* workingDay, bool* noWorkingDay, bool* noYear,
                    bool* noDate, bool* noDayOfWeek, bool* noTime,
                    bool* summerTime, bool* clockQuality);
void EncodeDateTime(unsigned char* b, int day, int month, int year, int hour,
                    int minutes, int seconds,
                    Morvane::GroupValue::DayOfWeek dayOfWeek, bool fault,
                    bool workingDay, bool noWorkingDay, bool noYear,
                    bool noDate, bool noDayOfWeek, bool noTime, bool summerTime,
                    bool clockQuality);

}  // namespace morvane_bench

#endif  // MORVANE_BENCH_PLAIN_CODECS_H_
