// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Locale-free number parsing and formatting over std::from_chars and
// std::to_chars, a float's shortest text by text/shortest_float.h.

#include "text/numbers.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <type_traits>

#include "text/shortest_float.h"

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
  out->append(buffer, static_cast<std::size_t>(r.ptr - buffer));
}

}  // namespace

NumberStatus ParseInteger(std::string_view text, long long* value) {
  return ParseWhole(text, value);
}

NumberStatus ParseUnsigned(std::string_view digits, unsigned long long max,
                           unsigned long long* value, int base) {
  // from_chars takes no '+' and, for an unsigned type, no '-' either.
  if (digits.empty()) return NumberStatus::kMalformed;
  unsigned long long result = 0;
  const char* end = digits.data() + digits.size();
  const std::from_chars_result r =
      std::from_chars(digits.data(), end, result, base);
  if (r.ptr != end) return NumberStatus::kMalformed;
  if (r.ec == std::errc::result_out_of_range) return NumberStatus::kOutOfRange;
  if (r.ec != std::errc()) return NumberStatus::kMalformed;
  if (result > max) return NumberStatus::kOutOfRange;
  *value = result;
  return NumberStatus::kOk;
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
  // Built in one buffer and appended once: this runs for every line of a
  // batch.
  char buffer[48];
  char* const end = buffer + sizeof buffer;
  if (decimals == 0) {
    out->append(buffer, std::to_chars(buffer, end, count).ptr);
    return;
  }
  // Widen before negating: -LLONG_MIN does not fit a long long.
  const bool negative = count < 0;
  unsigned long long magnitude =
      negative ? 0ull - static_cast<unsigned long long>(count)
               : static_cast<unsigned long long>(count);
  // The digits from the last decimal backwards.
  char* p = end;
  int kept = decimals;
  for (int i = 0; i < decimals; ++i) {
    const char digit = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
    if (trim && kept > min_decimals && digit == '0' && p == end) {
      --kept;
      continue;
    }
    *--p = digit;
  }
  if (kept > 0) *--p = '.';
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) *--p = '-';
  out->append(p, end);
}

void AppendShortest(float value, std::string* out) {
  if (!std::isfinite(value)) {
    AppendChars(value, out);
    return;
  }
  char buffer[kShortestFloatRoom];
  out->append(buffer, WriteShortestFloat(value, buffer));
}

void AppendShortest(double value, std::string* out) { AppendChars(value, out); }

}  // namespace morvane_value
