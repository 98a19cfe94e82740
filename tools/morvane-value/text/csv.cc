// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT

#include "text/csv.h"

namespace morvane_value {

// Appends one CSV field, scanning it first so that plain or empty text is copied as it is; a"b
// becomes "a""b".
void AppendCsvField(std::string_view field, std::string* out) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out->append(field);
    return;
  }
  out->push_back('"');
  for (char c : field) {
    if (c == '"') out->push_back('"');
    out->push_back(c);
  }
  out->push_back('"');
}

}  // namespace morvane_value
