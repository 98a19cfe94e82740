// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Text from data shown safely on a terminal. Every character that could
// move the cursor, change colours, start a line or reorder text is written
// as a visible escape, and so is every byte that is not part of valid
// UTF-8:
//   \\  the backslash itself
//   \n \r \t, \xNN  other C0 controls and DEL (\x1B, \x7F), and bytes
//                   that are not valid UTF-8 (\xFF)
//   \uNNNN          C1 controls (U+0080..U+009F), line and paragraph
//                   separators, and every format character (Unicode's
//                   general category Cf: the bidirectional controls, the
//                   zero-width characters, the byte-order mark U+FEFF,
//                   the tag characters, ...); beyond U+FFFF as a UTF-16
//                   surrogate pair, \uD834\uDD73, as JSON writes it too
//                   (scripts/invisible-characters makes the table)
// Unescape reads the same forms back, so a string printed by `decode` is
// typed back to `encode` as it is.

#ifndef MORVANE_VALUE_TEXT_ESCAPE_H_
#define MORVANE_VALUE_TEXT_ESCAPE_H_

#include <string>
#include <string_view>

#include "text/charset.h"

namespace morvane_value {

// True for the characters above that are escaped as \uNNNN.
bool IsInvisibleCharacter(char32_t code);

// What a character of text from data is, for the writers of escaped text.
enum class CharacterKind {
  kPrintable,  // printable ASCII or a visible UTF-8 character
  kControl,    // a C0 control or DEL
  kInvisible,  // IsInvisibleCharacter
  kInvalid,    // a byte that is not part of valid UTF-8
};

// Calls emit(kind, character, code) for each character of text in turn;
// character holds its bytes (one for kInvalid), code its Unicode value. A
// run of printable ASCII other than '"' and '\\' comes as one kPrintable
// piece, code then being its first character.
template <typename Emit>
void ForEachCharacter(std::string_view text, Emit emit);

// Appends "\uNNNN", or two for a surrogate pair beyond U+FFFF.
void AppendUnicodeEscape(char32_t code, std::string* out);

// Appends text to out with the escapes above.
void AppendEscaped(std::string_view text, std::string* out);

// text with the escapes above.
std::string EscapeForTerminal(std::string_view text);

// text escaped and between single quotes, for messages: 'A\x00B'.
std::string QuoteForTerminal(std::string_view text);

// The text the escapes of text stand for; \uNNNN (or a surrogate pair of
// them) gives the character's UTF-8 and \xNN the byte NN. False for a backslash
// that starts none of the forms above, with *bad set to the position of that
// backslash.
bool Unescape(std::string_view text, std::string* out, std::size_t* bad);

template <typename Emit>
void ForEachCharacter(std::string_view text, Emit emit) {
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\') {
      std::size_t end = i + 1;
      while (end < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[end]);
        if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') break;
        ++end;
      }
      emit(CharacterKind::kPrintable, text.substr(i, end - i),
           static_cast<char32_t>(b));
      i = end;
      continue;
    }
    if (b < 0x80) {
      const bool control = b < 0x20 || b == 0x7F;
      emit(control ? CharacterKind::kControl : CharacterKind::kPrintable,
           text.substr(i, 1), static_cast<char32_t>(b));
      ++i;
      continue;
    }
    char32_t code = 0;
    const std::size_t length = DecodeUtf8(text.substr(i), &code);
    if (length == 0) {
      emit(CharacterKind::kInvalid, text.substr(i, 1),
           static_cast<char32_t>(b));
      ++i;
    } else {
      emit(IsInvisibleCharacter(code) ? CharacterKind::kInvisible
                                      : CharacterKind::kPrintable,
           text.substr(i, length), code);
      i += length;
    }
  }
}

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TEXT_ESCAPE_H_
