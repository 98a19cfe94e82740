// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// JSON string literals that stay valid and terminal-safe for any bytes:
// quotes and backslashes escaped, every control character (C0, DEL, C1)
// and the invisible characters that text/escape.h escapes written as
// \uNNNN, and a byte that is not valid UTF-8 as U+FFFD.

#ifndef MORVANE_VALUE_TEXT_JSON_STRING_H_
#define MORVANE_VALUE_TEXT_JSON_STRING_H_

#include <string>
#include <string_view>

namespace morvane_value {

// Appends text as a JSON string literal, quotes included.
void AppendJsonString(std::string_view text, std::string* out);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TEXT_JSON_STRING_H_
