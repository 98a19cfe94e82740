// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// JSON strings and hex bytes for record lines.

#include "commands/record_text.h"

#include "text/json_string.h"

namespace morvane_value {
namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

void AppendHexByte(std::string& out, unsigned char b) {
  out += kDigits[b >> 4];
  out += kDigits[b & 15];
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out;
  AppendJsonString(text, &out);
  return out;
}

std::string HexBytes(const std::vector<unsigned char>& bytes) {
  std::string out;
  AppendHexBytes(bytes, out);
  return out;
}

void AppendHexBytes(const std::vector<unsigned char>& bytes, std::string& out) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i != 0) out += ' ';
    AppendHexByte(out, bytes[i]);
  }
}

}  // namespace morvane_value
