// Copyright (c) libmorvaneapi developers.
//
// std::from_chars and std::to_chars never consult the locale, unlike
// strtod and printf.

#include "text/numbers.h"

#include <charconv>
#include <cmath>
#include <string>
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

// count / scale written with `digits` decimals, of which trailing zeros
// are dropped down to min_digits (no point at all for 0).
std::string FormatFixedPoint(long count, unsigned long scale,
                             std::size_t digits, std::size_t min_digits) {
  const bool negative = count < 0;
  // Widen before negating: -LONG_MIN does not fit a long.
  const unsigned long magnitude = negative
                                      ? 0ul - static_cast<unsigned long>(count)
                                      : static_cast<unsigned long>(count);
  std::string decimals = std::to_string(magnitude % scale);
  decimals.insert(0, digits - decimals.size(), '0');
  while (decimals.size() > min_digits && decimals.back() == '0') {
    decimals.pop_back();
  }
  std::string text = negative ? "-" : "";
  text += std::to_string(magnitude / scale);
  if (!decimals.empty()) text += "." + decimals;
  return text;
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

std::string FormatShortest(float value) {
  char buffer[32];
  const std::to_chars_result r =
      std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}

std::string FormatTenths(long tenths) {
  return FormatFixedPoint(tenths, 10, 1, 0);
}

std::string FormatHundredths(long hundredths, bool trim) {
  return FormatFixedPoint(hundredths, 100, 2, trim ? 1 : 2);
}

}  // namespace morvane_value
