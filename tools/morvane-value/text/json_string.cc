// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// JSON string literals.

#include "text/json_string.h"

#include "text/escape.h"

namespace morvane_value {

// Appends each character to out as ForEachCharacter hands it over; what out already holds stays in
// front.
void AppendJsonString(std::string_view text, std::string* out) {
  out->push_back('"');
  ForEachCharacter(text, [out](CharacterKind kind, std::string_view character,
                               char32_t code) {
    switch (kind) {
      case CharacterKind::kPrintable:
        // The backslash goes in first and the character follows it, so a quote comes out as \" and
        // a backslash as \\.
        if (character == "\"" || character == "\\") out->push_back('\\');
        out->append(character);
        break;
      case CharacterKind::kControl:
      // Control characters get no short form such as \n here.
      case CharacterKind::kInvisible:
        AppendUnicodeEscape(code, out);
        break;
      case CharacterKind::kInvalid:
        AppendUnicodeEscape(0xFFFD, out);
        break;
    }
  });
  out->push_back('"');
}

}  // namespace morvane_value
