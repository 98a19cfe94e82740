// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Payloads as people write them: hexadecimal bytes with or without spaces,
// tabs or colons between them and with or without a 0x prefix per group
// ("0C1A", "0c 1a", "0x0C:0x1A").

#ifndef MORVANE_VALUE_TEXT_HEX_H_
#define MORVANE_VALUE_TEXT_HEX_H_

#include <string>
#include <string_view>
#include <vector>

namespace morvane_value {

// Replaces *bytes with the bytes of text. Throws DataError for an empty
// payload, a character that is no hex digit or a group with an odd number
// of digits; the message quotes the input safely.
void ParseHexPayload(std::string_view text, std::vector<unsigned char>* bytes);

// The common form of ParseHexPayload alone: pairs of hex digits, each
// followed by at most one space, tab or colon ("0C1A", "0C 1A", "0c:1a").
// True with *bytes replaced when text is that (and not empty); false
// otherwise, *bytes then unspecified. Throws nothing but std::bad_alloc.
bool ParseHexPairs(std::string_view text, std::vector<unsigned char>* bytes);

// ParseHexPairs into the capacity bytes at out: how many bytes text holds;
// 0 when it is not of that form, or when it is longer than two characters
// per byte of capacity. Throws nothing.
std::size_t ParseHexPairs(std::string_view text, unsigned char* out,
                          std::size_t capacity);

// The pairs of hex digits text starts with, each followed by at most one
// space or tab (not a colon), into the capacity bytes at out, *size the
// bytes read; returns how many characters they took, their blanks
// included: 0 for none, or for text longer than two characters per byte
// of capacity (out then unspecified). For hex that text follows on its
// line. Throws nothing.
std::size_t ReadHexPairs(std::string_view text, unsigned char* out,
                         std::size_t capacity, std::size_t* size);

// Appends the bytes as upper-case hex pairs separated by spaces ("0C 1A").
void AppendHex(const unsigned char* data, std::size_t size, std::string* out);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TEXT_HEX_H_
