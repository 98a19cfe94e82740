// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Bytes written as hex in a test ("0C 1A"), through the tool's own hex
// parser.

#ifndef MORVANE_VALUE_TESTS_HEX_BYTES_H_
#define MORVANE_VALUE_TESTS_HEX_BYTES_H_

#include <vector>

#include "text/hex.h"

namespace morvane_value {

inline std::vector<unsigned char> Bytes(const char* hex) {
  std::vector<unsigned char> bytes;
  ParseHexPayload(hex, &bytes);
  return bytes;
}

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TESTS_HEX_BYTES_H_
