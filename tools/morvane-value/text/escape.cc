// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Escaping for terminals, and its inverse.

#include "text/escape.h"

#include "text/charset.h"

namespace morvane_value {
namespace {

// Turns text from data into visible escapes and back. ForEachCharacter cuts the text into pieces
// by kind and AppendEscaped chooses the form for each, with EscapeForTerminal and QuoteForTerminal
// as wrappers around it. Unescape scans for backslashes itself, so a form added on the writing
// side needs a matching branch there.
constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendByteEscape(unsigned char b, std::string* out) {
  out->append("\\x");
  out->push_back(kHexDigits[b >> 4]);
  out->push_back(kHexDigits[b & 0x0F]);
}

}  // namespace

bool IsInvisibleCharacter(char32_t code) {
  return (code >= 0x80 && code <= 0x9F) || code == 0xFEFF || code == 0x2028 ||
         code == 0x2029 || (code >= 0x200E && code <= 0x200F) ||
         (code >= 0x202A && code <= 0x202E) ||
         (code >= 0x2066 && code <= 0x2069);
}

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The number of `digits` hex digits at text[i], or -1.
long HexNumber(std::string_view text, std::size_t i, std::size_t digits) {
  // Checked before any digit is read, so an escape cut short by the end of text, such as \x4,
  // gives -1 as a wrong digit does.
  if (i + digits > text.size()) return -1;
  long n = 0;
  for (std::size_t k = 0; k < digits; ++k) {
    const int d = HexValue(text[i + k]);
    if (d < 0) return -1;
    n = n * 16 + d;
  }
  return n;
}

}  // namespace

void AppendUnicodeEscape(char32_t code, std::string* out) {
  out->append("\\u");
  // Highest digit first: U+202E gives 2, 0, 2, E.
  for (int shift = 12; shift >= 0; shift -= 4) {
    out->push_back(kHexDigits[(code >> shift) & 0x0F]);
  }
}

void AppendEscaped(std::string_view text, std::string* out) {
  ForEachCharacter(text, [out](CharacterKind kind, std::string_view character,
                               char32_t code) {
    switch (kind) {
      case CharacterKind::kPrintable:
        // A backslash arrives as a piece of its own, never inside a run, so comparing the whole
        // piece is enough.
        if (character == "\\") out->push_back('\\');
        out->append(character);
        break;
      case CharacterKind::kControl:
        if (code == '\n') {
          out->append("\\n");
        } else if (code == '\r') {
          out->append("\\r");
        } else if (code == '\t') {
          out->append("\\t");
        } else {
          AppendByteEscape(static_cast<unsigned char>(code), out);
        }
        break;
      case CharacterKind::kInvisible:
        AppendUnicodeEscape(code, out);
        break;
      case CharacterKind::kInvalid:
        // For this kind code is the raw byte, so a stray 0xFF becomes \xFF.
        AppendByteEscape(static_cast<unsigned char>(code), out);
        break;
    }
  });
}

std::string EscapeForTerminal(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEscaped(text, &out);
  return out;
}

std::string QuoteForTerminal(std::string_view text) {
  std::string out = "'";
  AppendEscaped(text, &out);
  out.push_back('\'');
  return out;
}

// On failure out keeps what was decoded before the bad backslash.
bool Unescape(std::string_view text, std::string* out, std::size_t* bad) {
  out->clear();
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '\\') {
      out->push_back(text[i++]);
      continue;
    }
    // A backslash at the very end gets '\0', which matches no form and so fails below.
    const char kind = i + 1 < text.size() ? text[i + 1] : '\0';
    long n = -1;
    if (kind == '\\') {
      out->push_back('\\');
      i += 2;
    } else if (kind == 'n' || kind == 'r' || kind == 't') {
      out->push_back(kind == 'n' ? '\n' : kind == 'r' ? '\r' : '\t');
      i += 2;
    } else if (kind == 'x' && (n = HexNumber(text, i + 2, 2)) >= 0) {
      out->push_back(static_cast<char>(n));
      i += 4;
    } else if (kind == 'u' && (n = HexNumber(text, i + 2, 4)) >= 0 &&
               !(n >= 0xD800 && n <= 0xDFFF)) {
      AppendUtf8(static_cast<char32_t>(n), out);
      i += 6;
    } else {
      *bad = i;
      return false;
    }
  }
  return true;
}

}  // namespace morvane_value
