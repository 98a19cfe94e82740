// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The character sets of KNX characters and strings: ASCII (4.001, 16.000),
// ISO-8859-1 (4.002, 16.001) and UTF-8 (28.001), against the UTF-8 of a
// terminal.

#ifndef MORVANE_VALUE_TEXT_CHARSET_H_
#define MORVANE_VALUE_TEXT_CHARSET_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace morvane_value {

// The length of the well-formed UTF-8 sequence at the start of text (1 to
// 4) with *code set to its character, or 0 when text starts with none
// (over-long forms, surrogates and codes beyond U+10FFFF included).
std::size_t DecodeUtf8(std::string_view text, char32_t* code);

// Appends the UTF-8 of code. REQUIRES: code is a Unicode scalar value.
void AppendUtf8(char32_t code, std::string* out);

// The position of the first byte that is not part of valid UTF-8, or npos.
std::size_t FindInvalidUtf8(std::string_view text);

// The position of the first byte above 0x7F, or npos.
std::size_t FindNonAscii(std::string_view text);

// ISO-8859-1 bytes as UTF-8.
std::string Latin1ToUtf8(std::string_view latin1);

// UTF-8 text as ISO-8859-1 bytes. Throws DataError for malformed UTF-8 and
// for a character beyond U+00FF.
std::string Utf8ToLatin1(std::string_view utf8);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TEXT_CHARSET_H_
