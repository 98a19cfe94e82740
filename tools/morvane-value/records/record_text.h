// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// JSON string literals as whole strings, for what the record writers
// escape once and write on every line (names, a type's members).

#ifndef MORVANE_VALUE_RECORDS_RECORD_TEXT_H_
#define MORVANE_VALUE_RECORDS_RECORD_TEXT_H_

#include <string>
#include <string_view>

namespace morvane_value {

// text as a JSON string literal (text/json_string.h), quotes included.
std::string JsonString(std::string_view text);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_RECORDS_RECORD_TEXT_H_
