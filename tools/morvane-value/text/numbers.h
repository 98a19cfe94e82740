// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Reading and writing numbers the same way in every locale: decimal point
// '.', no digit grouping, nothing taken from the environment
// (std::from_chars and std::to_chars, unlike strtod and printf). Writers
// append to a buffer so that a batch reuses one.

#ifndef MORVANE_VALUE_TEXT_NUMBERS_H_
#define MORVANE_VALUE_TEXT_NUMBERS_H_

#include <string>
#include <string_view>

namespace morvane_value {

enum class NumberStatus {
  kOk,
  kMalformed,   // not a number, or not only a number ("21abc", "", "nan")
  kOutOfRange,  // a number, but beyond what the result type holds
};

// A decimal integer with an optional sign, the whole text.
NumberStatus ParseInteger(std::string_view text, long long* value);

// Digits alone, the whole text: no sign, no prefix, no blank; decimal, or
// with base 16 hexadecimal in either case. Leading zeros are allowed.
// Beyond max is out of range ("256" with max 255).
NumberStatus ParseUnsigned(std::string_view digits, unsigned long long max,
                           unsigned long long* value, int base = 10);

// A finite decimal number with an optional sign and exponent, the whole
// text ("21", "-0.5", "2.1e1"). Infinities and NaNs are malformed.
NumberStatus ParseDouble(std::string_view text, double* value);

// As ParseDouble, rounded once to the nearest float.
NumberStatus ParseFloat(std::string_view text, float* value);

// Appends n in decimal.
void AppendInteger(long long n, std::string* out);

// Appends count / 10^decimals with exactly `decimals` decimals, or, with
// trim, with trailing zeros of the decimals dropped down to min_decimals
// (no point at all when none are left): 2100 with 2 gives "21.00", trimmed
// to 1 "21.0"; 502 with 1 trimmed to 0 gives "50.2", 1000 gives "100".
void AppendFixedPoint(long long count, int decimals, bool trim,
                      int min_decimals, std::string* out);

// Appends the shortest decimal that reads back as the same float ("20.5",
// "1e+20").
void AppendShortest(float value, std::string* out);

// Appends a double the shortest way that reads back the same ("-273").
void AppendShortest(double value, std::string* out);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TEXT_NUMBERS_H_
