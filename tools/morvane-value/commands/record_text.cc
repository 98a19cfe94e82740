// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// JSON string literals and hex bytes.

#include "commands/record_text.h"

namespace morvane_value {
namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

void AppendHexByte(std::string& out, unsigned char b) {
  out += kDigits[b >> 4];
  out += kDigits[b & 15];
}

}  // namespace

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20 || b == 0x7F) {
      out += "\\u00";
      AppendHexByte(out, b);
    } else {
      out += c;
    }
  }
  return out + '"';
}

std::string HexBytes(const std::vector<unsigned char>& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i != 0) out += ' ';
    AppendHexByte(out, bytes[i]);
  }
  return out;
}

}  // namespace morvane_value
