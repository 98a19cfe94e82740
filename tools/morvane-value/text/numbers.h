// Copyright (c) libmorvaneapi developers.
//
// Reading and writing numbers the same way in every locale: decimal point
// '.', no digit grouping, nothing taken from the environment.

#ifndef MORVANE_VALUE_NUMBERS_H_
#define MORVANE_VALUE_NUMBERS_H_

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

// A finite decimal number with an optional sign and exponent, the whole
// text ("21", "-0.5", "2.1e1"). Infinities and NaNs are malformed.
NumberStatus ParseDouble(std::string_view text, double* value);

// As ParseDouble, rounded once to the nearest float.
NumberStatus ParseFloat(std::string_view text, float* value);

// The shortest decimal that reads back as the same float ("20.5", "1e+20").
std::string FormatShortest(float value);

// A count of tenths with one decimal, the decimal left out when it is 0:
// 502 gives "50.2", 1000 gives "100".
std::string FormatTenths(long tenths);

// A count of hundredths with two decimals ("21.00", "-0.35"); with
// trim, trailing zeros of the decimals are dropped down to one ("21.0").
std::string FormatHundredths(long hundredths, bool trim);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_NUMBERS_H_
