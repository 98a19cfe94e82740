// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// JSON string literals.

#include "text/json_string.h"

#include "text/charset.h"
#include "text/escape.h"

namespace morvane_value {
namespace {

void AppendUnicodeEscape(char32_t code, std::string* out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out->append("\\u");
  for (int shift = 12; shift >= 0; shift -= 4) {
    out->push_back(kHex[(code >> shift) & 0x0F]);
  }
}

}  // namespace

void AppendJsonString(std::string_view text, std::string* out) {
  out->push_back('"');
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b >= 0x20 && b < 0x7F) {
      if (b == '"' || b == '\\') out->push_back('\\');
      out->push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    if (b < 0x80) {
      AppendUnicodeEscape(b, out);
      ++i;
      continue;
    }
    char32_t code = 0;
    const std::size_t length = DecodeUtf8(text.substr(i), &code);
    if (length == 0) {
      AppendUnicodeEscape(0xFFFD, out);
      ++i;
    } else if (IsInvisibleCharacter(code)) {
      AppendUnicodeEscape(code, out);
      i += length;
    } else {
      out->append(text.data() + i, length);
      i += length;
    }
  }
  out->push_back('"');
}

}  // namespace morvane_value
