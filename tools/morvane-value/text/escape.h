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
//   \uNNNN          C1 controls (U+0080..U+009F), the byte-order mark
//                   U+FEFF, line and paragraph separators and the
//                   bidirectional controls
// Unescape reads the same forms back, so a string printed by `decode` is
// typed back to `encode` as it is.

#ifndef MORVANE_VALUE_TEXT_ESCAPE_H_
#define MORVANE_VALUE_TEXT_ESCAPE_H_

#include <string>
#include <string_view>

namespace morvane_value {

// True for the characters above that are escaped as \uNNNN.
bool IsInvisibleCharacter(char32_t code);

// Appends text to out with the escapes above.
void AppendEscaped(std::string_view text, std::string* out);

// text with the escapes above.
std::string EscapeForTerminal(std::string_view text);

// text escaped and between single quotes, for messages: 'A\x00B'.
std::string QuoteForTerminal(std::string_view text);

// The text the escapes of text stand for; \uNNNN gives the character's
// UTF-8 and \xNN the byte NN. False for a backslash that starts none of the
// forms above, with *bad set to the position of that backslash.
bool Unescape(std::string_view text, std::string* out, std::size_t* bad);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TEXT_ESCAPE_H_
