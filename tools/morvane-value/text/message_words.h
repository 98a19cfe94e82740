// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The pieces messages are made of, written one way everywhere: a count
// with its noun ("1 byte", "3 datagrams") and a code in hexadecimal
// ("0x24", "0x0201").

#ifndef MORVANE_VALUE_TEXT_MESSAGE_WORDS_H_
#define MORVANE_VALUE_TEXT_MESSAGE_WORDS_H_

#include <cstddef>
#include <string>

namespace morvane_value {

// n and the noun for it: CountOf(1, "byte", "bytes") is "1 byte".
std::string CountOf(std::size_t n, const char* one, const char* many);

// CountOf(n, "byte", "bytes").
std::string ByteCount(std::size_t n);

// "0x" and value in upper-case hexadecimal, at least digits of them:
// HexCode(0x24, 2) is "0x24", HexCode(0x201, 4) "0x0201".
std::string HexCode(unsigned value, int digits);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TEXT_MESSAGE_WORDS_H_
