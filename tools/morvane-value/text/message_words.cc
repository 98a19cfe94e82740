// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT

#include "text/message_words.h"

#include <cstdio>

namespace morvane_value {

std::string CountOf(std::size_t n, const char* one, const char* many) {
  // Exactly 1 takes the singular, so 0 gives "0 bytes".
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string ByteCount(std::size_t n) { return CountOf(n, "byte", "bytes"); }

std::string HexCode(unsigned value, int digits) {
  char text[16];
  // The * takes the minimum width from digits, not counting the 0x; longer values keep all their
  // digits.
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

}  // namespace morvane_value
