// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Helpers shared by the fuzz targets: a reader that turns the fuzzer's
// bytes into choices, numbers and positions, and a check that ends the
// process with a message (a crash is what libFuzzer and the replay programs
// report). Checks stay active in every build type.

#ifndef MORVANE_FUZZ_FUZZ_INPUT_H_
#define MORVANE_FUZZ_FUZZ_INPUT_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "morvane/binary_data.h"

#define FUZZ_CHECK(condition, ...)                                            \
  do {                                                                        \
    if (!(condition)) {                                                       \
      std::fprintf(stderr, "%s:%d: check failed: %s\n  ", __FILE__, __LINE__, \
                   #condition);                                               \
      std::fprintf(stderr, __VA_ARGS__);                                      \
      std::fprintf(stderr, "\n");                                             \
      std::abort();                                                           \
    }                                                                         \
  } while (false)

namespace morvane_fuzz {

// Every byte of a buffer, read out in one copy.
inline std::vector<unsigned char> ContentsOf(const Morvane::BinaryData& data) {
  std::vector<unsigned char> out(data.GetSize());
  if (!out.empty())
    data.GetBinaryData(out.data(), 0, static_cast<unsigned int>(out.size()));
  return out;
}

// Reads the input front to back; once it is used up every read yields 0,
// so each input is a complete, deterministic program.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size)
      : _data(data), _size(size) {}

  bool Empty() const { return _offset >= _size; }

  std::uint8_t Byte() { return Empty() ? 0 : _data[_offset++]; }

  // Big-endian unsigned number of the next bytes (1 to 8).
  std::uint64_t Bits(unsigned int bytes) {
    std::uint64_t value = 0;
    for (unsigned int i = 0; i < bytes; ++i) value = (value << 8) | Byte();
    return value;
  }

  std::uint32_t U32() { return static_cast<std::uint32_t>(Bits(4)); }
  std::int32_t I32() {
    const std::uint32_t bits = U32();
    std::int32_t value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  double Double() {
    const std::uint64_t bits = Bits(8);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  bool Bool() { return (Byte() & 1) != 0; }

  // A number in [0, bound); bound >= 1.
  unsigned int Below(unsigned int bound) {
    return static_cast<unsigned int>(Bits(bound > 256 ? 2 : 1) % bound);
  }

  // Up to max_count bytes: a length byte, then the bytes.
  std::vector<unsigned char> Bytes(unsigned int max_count) {
    const unsigned int count = Below(max_count + 1);
    std::vector<unsigned char> bytes;
    for (unsigned int i = 0; i < count && !Empty(); ++i)
      bytes.push_back(Byte());
    return bytes;
  }

  // A 32-bit number from one of the ranges where the library's arithmetic
  // turns: small numbers around `near`, numbers just below 2^32, and any.
  std::uint32_t Position(std::uint32_t near) {
    switch (Byte() % 4) {
      case 0:
      case 1:
        return near + Byte() % 24 - 8;
      case 2:
        return 0xFFFFFFFFu - Byte() % 20;
      default:
        return U32();
    }
  }

 private:
  const std::uint8_t* _data;
  std::size_t _size;
  std::size_t _offset = 0;
};

// Hexadecimal text of bytes, for messages.
inline std::string Hex(const std::vector<unsigned char>& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (std::size_t i = 0; i < bytes.size() && i < 64; ++i) {
    if (i != 0) text += ' ';
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  if (bytes.size() > 64) text += " ...";
  return text;
}

}  // namespace morvane_fuzz

#endif  // MORVANE_FUZZ_FUZZ_INPUT_H_
