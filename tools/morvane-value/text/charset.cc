// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// UTF-8 decoding and encoding, and the conversions to and from ASCII and
// ISO-8859-1.

#include "text/charset.h"

#include <cstdio>

#include "text/errors.h"
#include "text/escape.h"

namespace morvane_value {

// Walks UTF-8 one sequence at a time: the lead byte gives the length and the first bits, and each
// continuation byte adds six more. FindInvalidUtf8 and Utf8ToLatin1 step through text by the
// length DecodeUtf8 returns, so both must leave on 0 before adding it, or they would loop forever
// on a malformed byte. AppendUtf8 goes the other way and serves Latin1ToUtf8.
std::size_t DecodeUtf8(std::string_view text, char32_t* code) {
  if (text.empty()) return 0;
  const unsigned char lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) {
    *code = lead;
    return 1;
  }
  std::size_t length = 0;
  char32_t c = 0, least = 0;
  // 0xC0 and 0xC1 could only begin over-long forms, and 0x80 to 0xBF are continuation bytes, so
  // both fall through to 0.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char b = static_cast<unsigned char>(text[k]);
    if ((b & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b & 0x3F);
  }
  // The lead ranges alone let some bad sequences by: E0 80 80 decodes to 0, below its least of
  // 0x800, and F4 90 80 80 to 0x110000.
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  *code = c;
  return length;
}

// The lead byte takes the top bits and each further byte six: U+20AC becomes E2 82 AC.
void AppendUtf8(char32_t code, std::string* out) {
  if (code < 0x80) {
    out->push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (code >> 6)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (code >> 12)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (code >> 18)));
    out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

std::size_t FindInvalidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t code = 0;
    const std::size_t length = DecodeUtf8(text.substr(i), &code);
    if (length == 0) return i;
    i += length;
  }
  return std::string_view::npos;
}

std::size_t FindNonAscii(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) > 0x7F) return i;
  }
  return std::string_view::npos;
}

std::string Latin1ToUtf8(std::string_view latin1) {
  std::string utf8;
  utf8.reserve(latin1.size());
  // The cast keeps 0xE9 as U+00E9, written C3 A9; a signed char would widen to a huge code.
  for (char c : latin1) AppendUtf8(static_cast<unsigned char>(c), &utf8);
  return utf8;
}

std::string Utf8ToLatin1(std::string_view utf8) {
  std::string latin1;
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t code = 0;
    const std::size_t length = DecodeUtf8(utf8.substr(i), &code);
    if (length == 0) throw DataError("the text is not valid UTF-8");
    // ISO-8859-1 bytes equal the first 256 Unicode codes, so a code up to 0xFF is stored
    // unchanged.
    if (code > 0xFF) {
      char hex[24];
      std::snprintf(hex, sizeof hex, "U+%04lX",
                    static_cast<unsigned long>(code));
      throw DataError("character " + std::string(hex) + " " +
                      QuoteForTerminal(utf8.substr(i, length)) +
                      " is not in ISO-8859-1");
    }
    latin1.push_back(static_cast<char>(code));
    i += length;
  }
  return latin1;
}

}  // namespace morvane_value
