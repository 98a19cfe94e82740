// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Copies of a few bytes, as a text column or a telegram's data mostly is:
// copies of a constant size, overlapping in the middle, cost less than a
// call of memcpy.

#ifndef MORVANE_VALUE_TEXT_FEW_BYTES_H_
#define MORVANE_VALUE_TEXT_FEW_BYTES_H_

#include <cstddef>
#include <cstring>

namespace morvane_value {

// Copies the n bytes at from to to (which do not overlap); returns the end
// of the copy.
inline void* CopyFewBytes(void* to, const void* from, std::size_t n) {
  unsigned char* p = static_cast<unsigned char*>(to);
  const unsigned char* q = static_cast<const unsigned char*>(from);
  if (n >= 8 && n <= 16) {
    std::memcpy(p, q, 8);
    std::memcpy(p + n - 8, q + n - 8, 8);
  } else if (n >= 4 && n < 8) {
    std::memcpy(p, q, 4);
    std::memcpy(p + n - 4, q + n - 4, 4);
  } else if (n < 4) {
    for (std::size_t i = 0; i < n; ++i) p[i] = q[i];
  } else {
    std::memcpy(p, q, n);
  }
  return p + n;
}

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TEXT_FEW_BYTES_H_
