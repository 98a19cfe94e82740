// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Reading frame hex.

#include "telegrams/frame_hex.h"

#include "text/escape.h"

namespace morvane_value {
namespace {

// The value of each hex digit, -1 for every other byte.
struct DigitTable {
  signed char value[256];
  // Before C++20 a constexpr constructor must initialize every member, so value() zeroes the array
  // before the loop fills it.
  constexpr DigitTable() : value() {
    for (int c = 0; c < 256; ++c) {
      value[c] = c >= '0' && c <= '9'   ? static_cast<signed char>(c - '0')
                 : c >= 'A' && c <= 'F' ? static_cast<signed char>(c - 'A' + 10)
                 : c >= 'a' && c <= 'f' ? static_cast<signed char>(c - 'a' + 10)
                                        : -1;
    }
  }
};
constexpr DigitTable kDigits;

// The cast keeps the index in 0 to 255: where char is signed, byte 0xE9 would otherwise index at
// -23.
int DigitValue(char c) { return kDigits.value[static_cast<unsigned char>(c)]; }

}  // namespace

bool ParseFrameHex(std::string_view text, std::vector<unsigned char>& bytes,
                   std::string& error) {
  // An upper bound, since each byte uses up two characters: "2900" gets room for 3 and fills 2.
  // The resize after the loop trims it to count.
  bytes.resize(text.size() / 2 + 1);
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ' || c == '\t') {
      ++i;
      continue;
    }
    const int high = DigitValue(c);
    // A digit at the very end has no partner and counts as -1, which avoids a read past the text.
    const int low = i + 1 < text.size() ? DigitValue(text[i + 1]) : -1;
    if (high < 0 || low < 0) {
      bytes.clear();
      // In "2G" the G is named; in "2 9" the blank after the 2 means an odd number of digits.
      const std::size_t bad = high < 0 ? i : i + 1;
      if (bad < text.size() && text[bad] != ' ' && text[bad] != '\t') {
        error = "malformed hex: " + QuoteForTerminal(text.substr(bad, 1)) +
                " is not a hex digit";
      } else {
        error = "malformed hex: odd number of digits";
      }
      return false;
    }
    bytes[count++] = static_cast<unsigned char>(high << 4 | low);
    i += 2;
  }
  bytes.resize(count);
  // Reached with empty text or blanks alone; bytes is then empty as well.
  if (count == 0) {
    error = "no frame bytes";
    return false;
  }
  return true;
}

}  // namespace morvane_value
