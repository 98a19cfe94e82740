// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Small helpers for the words people type: comparison without regard to
// ASCII case, trimming and splitting at blanks (spaces and tabs).

#ifndef MORVANE_VALUE_TEXT_WORDS_H_
#define MORVANE_VALUE_TEXT_WORDS_H_

#include <string_view>
#include <vector>

namespace morvane_value {

// True if a and b differ at most in the case of ASCII letters.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// text without leading and trailing blanks.
std::string_view TrimBlanks(std::string_view text);

// The runs of text between blanks.
std::vector<std::string_view> SplitWords(std::string_view text);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TEXT_WORDS_H_
