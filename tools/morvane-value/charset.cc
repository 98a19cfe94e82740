// Copyright (c) libmorvaneapi developers.

#include "charset.h"

#include <cstdio>

#include "errors.h"

namespace morvane_value {

// The cast matters where char is signed: a byte such as 0xE9 would then be negative and never
// compare above 0x7F.
std::size_t FindNonAscii(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) > 0x7F) return i;
  }
  return std::string_view::npos;
}

// An ISO-8859-1 byte equals its code point, so two UTF-8 bytes are enough: 0xE9 becomes 0xC3 (0xC0
// | 3) and 0xA9 (0x80 | 0x29).
std::string Latin1ToUtf8(std::string_view latin1) {
  std::string utf8;
  for (char c : latin1) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      utf8 += c;
    } else {
      utf8 += static_cast<char>(0xC0 | (b >> 6));
      utf8 += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return utf8;
}

// Decodes one sequence at a time into code and keeps it if it fits a byte: 0xC3 0xA9 starts with
// 3, then (3 << 6) | 0x29 gives 0xE9.
std::string Utf8ToLatin1(std::string_view utf8) {
  std::string latin1;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      latin1 += static_cast<char>(lead);
      ++i;
      continue;
    }
    // Length and first bits of the sequence; 0xC0 and 0xC1 would only
    // start over-long forms.
    std::size_t length = 0;
    unsigned long code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07;
    } else {
      throw DataError("the text is not valid UTF-8");
    }
    // Must come before the loop, which reads up to utf8[i + length - 1].
    if (i + length > utf8.size())
      throw DataError("the text is not valid UTF-8");
    for (std::size_t k = 1; k < length; ++k) {
      const unsigned char b = static_cast<unsigned char>(utf8[i + k]);
      if ((b & 0xC0) != 0x80) throw DataError("the text is not valid UTF-8");
      code = (code << 6) | (b & 0x3F);
    }
    // The euro sign, 0xE2 0x82 0xAC, arrives here as 0x20AC and is reported as U+20AC together
    // with its own bytes.
    if (code > 0xFF) {
      char hex[24];
      std::snprintf(hex, sizeof hex, "U+%04lX", code);
      throw DataError("character " + std::string(hex) + " '" +
                      std::string(utf8.substr(i, length)) +
                      "' is not in ISO-8859-1");
    }
    latin1 += static_cast<char>(code);
    i += length;
  }
  return latin1;
}

}  // namespace morvane_value
