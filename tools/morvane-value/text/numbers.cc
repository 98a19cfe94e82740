// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Locale-free number parsing and formatting over std::from_chars and
// std::to_chars.

#include "text/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// "00" to "99", the digits of every number below 100.
struct DigitPairs {
  char text[200];
  constexpr DigitPairs() : text() {
    for (int i = 0; i < 100; ++i) {
      text[2 * i] = static_cast<char>('0' + i / 10);
      text[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
  }
};
constexpr DigitPairs kDigitPairs;

// The shortest text of a float of at least 1 and below 2^23 in size, as
// most measured values are, as to_chars writes it, in about a third of its
// time (log of frame hex spends an eighth of its time on 14.x values
// otherwise); false where to_chars is left to decide. Such a float is
// fixed-point text with the fewest decimals (up to eight) whose number is
// nearer to it than to either neighbour: half a unit in the last place
// either way, the ends included when the float's last bit is 0, as reading
// rounds ties to even. Of the numbers with that many decimals in reach, the
// nearest to the float; the float times 10^decimals and the ends of its
// reach so scaled are exact in a double (at most 25 + 27 bits). Left to
// to_chars: a power of two (its reach is narrower below), a float halfway
// between two such numbers, and a whole number ending in 0 (which it may
// write as 1e+06).
bool AppendShortFloat(float value, std::string* out) {
  const float size = std::fabs(value);
  if (!(size >= 1.0f && size < 8388608.0f)) return false;
  std::uint32_t bits;
  std::memcpy(&bits, &size, sizeof bits);
  if ((bits & 0x7FFFFFu) == 0) return false;
  const bool ends_in = (bits & 1u) == 0;
  // Half a unit in the last place: 2^(exponent - 24), made from its bits
  // (a call of ldexp costs more than the rest).
  const std::uint64_t half_bits =
      static_cast<std::uint64_t>(bits >> 23) - 127 - 24 + 1023;
  double half;
  const std::uint64_t half_word = half_bits << 52;
  std::memcpy(&half, &half_word, sizeof half);
  const double x = size;
  double scale = 1;
  for (int decimals = 0; decimals <= 8; ++decimals, scale *= 10) {
    const double y = x * scale;
    const double low = (x - half) * scale;
    const double high = (x + half) * scale;
    // y is below 2^50: its whole part by a conversion, not a call of floor.
    const auto below = static_cast<std::int64_t>(y);
    const double rest = y - static_cast<double>(below);
    const std::int64_t digits_near = rest < 0.5 ? below : below + 1;
    const auto nearest = static_cast<double>(digits_near);
    const bool in_reach = ends_in ? nearest >= low && nearest <= high
                                  : nearest > low && nearest < high;
    if (!in_reach) continue;
    if (rest == 0.5) return false;
    if (decimals == 0 && digits_near % 10 == 0) return false;
    // The whole part (below 2^23) and the decimals (below 10^8) apart, each
    // in 32 bits, two digits at a time.
    static constexpr std::uint32_t kPowers[] = {
        1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    const auto whole_part =
        static_cast<std::uint32_t>(digits_near / kPowers[decimals]);
    std::uint32_t fraction =
        static_cast<std::uint32_t>(digits_near % kPowers[decimals]);
    char text[32];
    char* const end = text + sizeof text;
    char* p = end;
    int left = decimals;
    for (; left >= 2; left -= 2) {
      p -= 2;
      std::memcpy(p, kDigitPairs.text + 2 * (fraction % 100), 2);
      fraction /= 100;
    }
    if (left == 1) *--p = static_cast<char>('0' + fraction);
    if (decimals > 0) *--p = '.';
    std::uint32_t whole = whole_part;
    while (whole >= 100) {
      p -= 2;
      std::memcpy(p, kDigitPairs.text + 2 * (whole % 100), 2);
      whole /= 100;
    }
    if (whole >= 10) {
      p -= 2;
      std::memcpy(p, kDigitPairs.text + 2 * whole, 2);
    } else {
      *--p = static_cast<char>('0' + whole);
    }
    if (value < 0) *--p = '-';
    out->append(p, end);
    return true;
  }
  return false;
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
  if (!AppendShortFloat(value, out)) AppendChars(value, out);
}

void AppendShortest(double value, std::string* out) { AppendChars(value, out); }

}  // namespace morvane_value
