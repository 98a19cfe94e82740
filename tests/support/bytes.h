// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Small helpers to write buffers in tests as byte lists and compare them as
// their hexadecimal text.

#ifndef MORVANE_TESTS_SUPPORT_BYTES_H_
#define MORVANE_TESTS_SUPPORT_BYTES_H_

#include <initializer_list>
#include <string>
#include <vector>

#include "morvane/binary_data.h"

namespace morvane_test {

inline Morvane::BinaryData Bytes(std::initializer_list<unsigned char> bytes) {
  return Morvane::BinaryData(std::vector<unsigned char>(bytes));
}

// All bytes of a buffer, read back one by one (independent of ToString).
inline std::vector<unsigned char> Contents(const Morvane::BinaryData& data) {
  std::vector<unsigned char> out;
  for (unsigned int i = 0; i < data.GetSize(); ++i)
    out.push_back(data.GetUInt8Value(i));
  return out;
}

}  // namespace morvane_test

#endif  // MORVANE_TESTS_SUPPORT_BYTES_H_
