// Copyright (c) libmorvaneapi developers.
//
// The character sets of KNX characters and strings: ASCII (4.001, 16.000)
// and ISO-8859-1 (4.002, 16.001), against the UTF-8 of a terminal.

#ifndef MORVANE_VALUE_CHARSET_H_
#define MORVANE_VALUE_CHARSET_H_

#include <string>
#include <string_view>

namespace morvane_value {

// The position of the first byte above 0x7F, or npos.
std::size_t FindNonAscii(std::string_view text);

// ISO-8859-1 bytes as UTF-8.
std::string Latin1ToUtf8(std::string_view latin1);

// UTF-8 text as ISO-8859-1 bytes. Throws DataError for malformed UTF-8 and
// for a character beyond U+00FF.
std::string Utf8ToLatin1(std::string_view utf8);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_CHARSET_H_
