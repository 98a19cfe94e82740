// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// JSON objects member by member: the escapes, out of line.

#include "text/json_writer.h"

#include "text/json_string.h"

namespace morvane_value {

void JsonObject::AppendEscaped(std::string_view text, std::string* out) {
  AppendJsonString(text, out);
}

}  // namespace morvane_value
