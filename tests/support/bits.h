// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// IEEE 754 bit patterns of floats and doubles, for tests that compare
// values bit for bit (NaN payloads, negative zero, last-bit rounding).

#ifndef MORVANE_TESTS_SUPPORT_BITS_H_
#define MORVANE_TESTS_SUPPORT_BITS_H_

#include <cstdint>
#include <cstring>

namespace morvane_test {

inline std::uint32_t BitsOf(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline std::uint64_t BitsOf(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline float FloatFromBits(std::uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

inline double DoubleFromBits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace morvane_test

#endif  // MORVANE_TESTS_SUPPORT_BITS_H_
