// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Numbers in the byte order of KNX frames and KNXnet/IP datagrams, most
// significant byte first, read from and written to raw bytes.

#ifndef MORVANE_VALUE_TELEGRAMS_BIG_ENDIAN_H_
#define MORVANE_VALUE_TELEGRAMS_BIG_ENDIAN_H_

#include <cstdint>

namespace morvane_value {

// The 16-bit word at p.
inline std::uint16_t ReadWord(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

// The 32-bit word at p.
inline std::uint32_t ReadLong(const unsigned char* p) {
  return static_cast<std::uint32_t>(ReadWord(p)) << 16 | ReadWord(p + 2);
}

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TELEGRAMS_BIG_ENDIAN_H_
