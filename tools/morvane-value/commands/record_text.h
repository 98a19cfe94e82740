// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Fields of the lines of log and project: JSON string literals as whole
// strings, and hex bytes.

#ifndef MORVANE_VALUE_COMMANDS_RECORD_TEXT_H_
#define MORVANE_VALUE_COMMANDS_RECORD_TEXT_H_

#include <string>
#include <string_view>
#include <vector>

namespace morvane_value {

// text as a JSON string literal (text/json_string.h), quotes included.
std::string JsonString(std::string_view text);

// "0C 1A"; "" for no bytes.
std::string HexBytes(const std::vector<unsigned char>& bytes);
void AppendHexBytes(const std::vector<unsigned char>& bytes, std::string& out);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_COMMANDS_RECORD_TEXT_H_
