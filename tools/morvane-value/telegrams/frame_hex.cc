// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Reading frame hex.

#include "telegrams/frame_hex.h"

#include "text/escape.h"

namespace morvane_value {
namespace {

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

bool ParseFrameHex(std::string_view text, std::vector<unsigned char>& bytes,
                   std::string& error) {
  bytes.clear();
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ' || c == '\t') {
      ++i;
      continue;
    }
    const int high = DigitValue(c);
    if (high < 0) {
      error = "malformed hex: " + QuoteForTerminal(text.substr(i, 1)) +
              " is not a hex digit";
      return false;
    }
    const int low = i + 1 < text.size() ? DigitValue(text[i + 1]) : -1;
    if (low < 0) {
      if (i + 1 < text.size() && text[i + 1] != ' ' && text[i + 1] != '\t') {
        error = "malformed hex: " + QuoteForTerminal(text.substr(i + 1, 1)) +
                " is not a hex digit";
      } else {
        error = "malformed hex: odd number of digits";
      }
      return false;
    }
    bytes.push_back(static_cast<unsigned char>(high << 4 | low));
    i += 2;
  }
  if (bytes.empty()) {
    error = "no frame bytes";
    return false;
  }
  return true;
}

}  // namespace morvane_value
