// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Words people type: case, blanks, splitting.

#include "text/words.h"

namespace morvane_value {
namespace {

// Changes A to Z alone, whatever the locale; the bytes of non-ASCII characters pass as they are.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The words are views into text, so its characters must outlive the result.
std::vector<std::string_view> SplitWords(std::string_view text) {
  std::vector<std::string_view> words;
  text = TrimBlanks(text);
  while (!text.empty()) {
    std::size_t end = 0;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    // text starts with a non-blank here, so end is at least 1: no word is empty, and each round
    // shortens text until the loop ends.
    words.push_back(text.substr(0, end));
    text = TrimBlanks(text.substr(end));
  }
  return words;
}

}  // namespace morvane_value
