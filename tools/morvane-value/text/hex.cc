// Copyright (c) libmorvaneapi developers.

#include "text/hex.h"

#include <string>
#include <vector>

#include "errors.h"

namespace morvane_value {
namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ':'; }

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Appends the bytes of one group of digits (separators already split off).
void AppendGroup(std::string_view group, std::vector<unsigned char>* bytes) {
  std::string_view digits = group;
  if (digits.size() >= 2 && digits[0] == '0' &&
      (digits[1] == 'x' || digits[1] == 'X')) {
    digits.remove_prefix(2);
  }
  if (digits.empty()) {
    throw DataError("malformed hex: '" + std::string(group) +
                    "' has no digits");
  }
  for (char c : digits) {
    if (HexDigitValue(c) < 0) {
      throw DataError("malformed hex: '" + std::string(1, c) +
                      "' is not a hex digit");
    }
  }
  if (digits.size() % 2 != 0) {
    throw DataError("malformed hex: '" + std::string(group) +
                    "' has an odd number of digits");
  }
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    bytes->push_back(static_cast<unsigned char>(HexDigitValue(digits[i]) * 16 +
                                                HexDigitValue(digits[i + 1])));
  }
}

}  // namespace

Morvane::BinaryData ParseHexPayload(std::string_view text) {
  std::vector<unsigned char> bytes;
  std::size_t i = 0;
  while (i < text.size()) {
    if (IsSeparator(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && !IsSeparator(text[end])) ++end;
    AppendGroup(text.substr(i, end - i), &bytes);
    i = end;
  }
  if (bytes.empty()) throw DataError("empty payload");
  return Morvane::BinaryData(bytes);
}

}  // namespace morvane_value
