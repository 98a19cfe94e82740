// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Strict Base64: a keyring's values are checked, not guessed at.

#include "projects/keyring_base64.h"

#include "text/escape.h"

namespace morvane_value {
namespace {

// Converts between bytes and padded Base64 text, three bytes to four characters through one 24-bit
// group. DecodeBase64 first scans the whole text, so a foreign character, a misplaced =, a bad
// length or too much padding is refused before a byte is written; only then does it decode.
// EncodeBase64 indexes this alphabet, whose order has to agree with the ranges in ValueOf.
constexpr char kAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The value of a Base64 character, or -1.
int ValueOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string DecodeBase64(std::string_view text,
                         std::vector<unsigned char>* bytes) {
  bytes->clear();
  std::size_t padding = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '=') {
      ++padding;
      continue;
    }
    if (ValueOf(text[i]) < 0) {
      return "not Base64 (" + QuoteForTerminal(text.substr(i, 1)) +
             " is no Base64 character)";
    }
    if (padding != 0) return "malformed Base64 padding";
  }
  if (text.size() % 4 != 0) {
    return "cut-short Base64 (" + std::to_string(text.size()) + " characters)";
  }
  if (padding > 2) return "malformed Base64 padding";
  bytes->reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    unsigned long group = 0;
    int count = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const int value = ValueOf(text[i + k]);
      // A = adds six zero bits, so the characters before it keep their places in the group: QQ==
      // gives 0x410000 and the one byte 0x41.
      group = group << 6 | static_cast<unsigned long>(value < 0 ? 0 : value);
      if (value >= 0) ++count;
    }
    bytes->push_back(static_cast<unsigned char>(group >> 16));
    if (count > 2) bytes->push_back(static_cast<unsigned char>(group >> 8));
    if (count > 3) bytes->push_back(static_cast<unsigned char>(group));
    // Bits the padding drops must be zero, or two texts decode alike.
    if ((count == 2 && (group & 0xFFFF) != 0) ||
        (count == 3 && (group & 0xFF) != 0)) {
      // QR== gets here: its group is 0x411000, and the 0x1000 would be lost, leaving the same 0x41
      // as QQ==. Clearing also drops the groups already decoded.
      bytes->clear();
      return "malformed Base64 padding";
    }
  }
  return "";
}

std::string EncodeBase64(const unsigned char* data, std::size_t size) {
  std::string text;
  text.reserve((size + 2) / 3 * 4);
  for (std::size_t i = 0; i < size; i += 3) {
    // The last group may hold only one or two bytes; the missing ones are zero bits and show as =.
    // Sixteen bytes thus make 24 characters ending in ==.
    const std::size_t n = size - i < 3 ? size - i : 3;
    unsigned long group = static_cast<unsigned long>(data[i]) << 16;
    if (n > 1) group |= static_cast<unsigned long>(data[i + 1]) << 8;
    if (n > 2) group |= data[i + 2];
    text += kAlphabet[group >> 18 & 63];
    text += kAlphabet[group >> 12 & 63];
    text += n > 1 ? kAlphabet[group >> 6 & 63] : '=';
    text += n > 2 ? kAlphabet[group & 63] : '=';
  }
  return text;
}

}  // namespace morvane_value
