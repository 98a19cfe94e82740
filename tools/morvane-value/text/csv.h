// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Fields of CSV output as RFC 4180 writes them: a field holding a comma, a
// double quote, CR or LF is quoted, its quotes doubled; rows end in CRLF.

#ifndef MORVANE_VALUE_TEXT_CSV_H_
#define MORVANE_VALUE_TEXT_CSV_H_

#include <string>
#include <string_view>

namespace morvane_value {

// Appends field, quoted where it must be.
void AppendCsvField(std::string_view field, std::string* out);

inline constexpr std::string_view kCsvRowEnd = "\r\n";

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TEXT_CSV_H_
