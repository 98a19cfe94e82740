// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Text from recordings and projects in JSON output: string literals and
// hex bytes.

#ifndef MORVANE_VALUE_COMMANDS_RECORD_TEXT_H_
#define MORVANE_VALUE_COMMANDS_RECORD_TEXT_H_

#include <string>
#include <string_view>
#include <vector>

namespace morvane_value {

// A JSON string literal of utf8, quotes included.
std::string JsonString(std::string_view utf8);

// "0C 1A"; "" for no bytes.
std::string HexBytes(const std::vector<unsigned char>& bytes);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_COMMANDS_RECORD_TEXT_H_
