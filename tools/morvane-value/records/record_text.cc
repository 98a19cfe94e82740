// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// JSON strings for record lines.

#include "records/record_text.h"

#include "text/json_string.h"

namespace morvane_value {

std::string JsonString(std::string_view text) {
  std::string out;
  AppendJsonString(text, &out);
  return out;
}

}  // namespace morvane_value
