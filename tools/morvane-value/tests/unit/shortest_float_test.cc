// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The shortest text of a float, against std::to_chars: at every exponent,
// the subnormals and the bounds between binades with the fractions next to
// their edges, and at a spread of bit patterns. bench/float_text_every
// compares every float.

#include "text/shortest_float.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "gtest/gtest.h"

namespace morvane_value {
namespace {

float FloatOf(std::uint32_t bits) {
  float x = 0;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

std::string Written(float x) {
  char text[kShortestFloatRoom];
  return std::string(text, WriteShortestFloat(x, text));
}

std::string ToChars(float x) {
  char text[64];
  return std::string(text, std::to_chars(text, text + sizeof text, x).ptr);
}

std::string BitsText(std::uint32_t bits) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", bits);
  return text;
}

TEST(ShortestFloatTest, Forms) {
  static const struct {
    float value;
    const char* text;
  } kCases[] = {
      {20.5f, "20.5"},
      {0.3f, "0.3"},
      {0.0025f, "0.0025"},
      {1e-4f, "1e-04"},  // "0.0001" is longer
      {1.5e-5f, "1.5e-05"},
      {100.0f, "100"},
      {12345678.0f, "12345678"},
      {1e7f, "1e+07"},
      // Plain where no longer, with every digit of the integer the float is.
      {1234567936.0f, "1234567936"},
      {-1.17549435e-38f, "-1.1754944e-38"},
      {-0.0f, "-0"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Written(c.value), c.text);
  }
}

TEST(ShortestFloatTest, EveryExponentAsToChars) {
  static const std::uint32_t kFractions[] = {
      0,        1,        2,        3,        5,       0x123456,
      0x3FFFFF, 0x400000, 0x6AAAAA, 0x7FFFFE, 0x7FFFFF};
  for (std::uint32_t exponent = 0; exponent < 255; ++exponent) {
    for (const std::uint32_t fraction : kFractions) {
      for (const std::uint32_t sign : {0u, 1u}) {
        const std::uint32_t bits = sign << 31 | exponent << 23 | fraction;
        const float x = FloatOf(bits);
        ASSERT_EQ(Written(x), ToChars(x)) << BitsText(bits);
      }
    }
  }
}

TEST(ShortestFloatTest, SpreadOfBitPatternsAsToChars) {
  // A prime step: every exponent, fractions of every kind.
  for (std::uint64_t bits = 7; bits <= 0xFFFFFFFFu; bits += 65521) {
    const float x = FloatOf(static_cast<std::uint32_t>(bits));
    if (!std::isfinite(x)) continue;
    ASSERT_EQ(Written(x), ToChars(x))
        << BitsText(static_cast<std::uint32_t>(bits));
  }
}

}  // namespace
}  // namespace morvane_value
