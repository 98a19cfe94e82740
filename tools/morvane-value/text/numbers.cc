// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Locale-free number parsing and formatting over std::from_chars and
// std::to_chars.

#include "text/numbers.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <type_traits>

namespace morvane_value {
namespace {

// from_chars takes a '-' but no '+'; a leading '+' is allowed here as long
// as a digit or a point follows it directly.
bool StripPlus(std::string_view* text) {
  if (text->empty() || (*text)[0] != '+') return true;
  text->remove_prefix(1);
  return !text->empty() && (*text)[0] != '-' && (*text)[0] != '+';
}

template <typename T>
NumberStatus ParseWhole(std::string_view text, T* value) {
  if (!StripPlus(&text) || text.empty()) return NumberStatus::kMalformed;
  T result{};
  const char* end = text.data() + text.size();
  const std::from_chars_result r = std::from_chars(text.data(), end, result);
  if (r.ptr != end) return NumberStatus::kMalformed;
  if (r.ec == std::errc::result_out_of_range) return NumberStatus::kOutOfRange;
  if (r.ec != std::errc()) return NumberStatus::kMalformed;
  if constexpr (std::is_floating_point_v<T>) {
    // "inf" and "nan" are accepted by from_chars but are no values here.
    if (!std::isfinite(result)) return NumberStatus::kMalformed;
  }
  *value = result;
  return NumberStatus::kOk;
}

template <typename T>
void AppendChars(T value, std::string* out) {
  char buffer[40];
  const std::to_chars_result r =
      std::to_chars(buffer, buffer + sizeof buffer, value);
  out->append(buffer, r.ptr);
}

}  // namespace

NumberStatus ParseInteger(std::string_view text, long long* value) {
  return ParseWhole(text, value);
}

NumberStatus ParseDouble(std::string_view text, double* value) {
  return ParseWhole(text, value);
}

NumberStatus ParseFloat(std::string_view text, float* value) {
  return ParseWhole(text, value);
}

void AppendInteger(long long n, std::string* out) { AppendChars(n, out); }

void AppendFixedPoint(long long count, int decimals, bool trim,
                      int min_decimals, std::string* out) {
  if (decimals == 0) {
    AppendChars(count, out);
    return;
  }
  // Widen before negating: -LLONG_MIN does not fit a long long.
  const bool negative = count < 0;
  const unsigned long long magnitude =
      negative ? 0ull - static_cast<unsigned long long>(count)
               : static_cast<unsigned long long>(count);
  unsigned long long scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  char digits[24];
  unsigned long long fraction = magnitude % scale;
  for (int i = decimals - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  int kept = decimals;
  if (trim) {
    while (kept > min_decimals && digits[kept - 1] == '0') --kept;
  }
  if (negative) out->push_back('-');
  AppendChars(magnitude / scale, out);
  if (kept > 0) {
    out->push_back('.');
    out->append(digits, static_cast<std::size_t>(kept));
  }
}

void AppendShortest(float value, std::string* out) { AppendChars(value, out); }

void AppendShortest(double value, std::string* out) {
  AppendChars(value, out);
}

}  // namespace morvane_value
