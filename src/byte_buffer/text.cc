// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Text forms of BinaryData: zero-terminated strings and hexadecimal text.

#include <cstring>
#include <string>

#include "byte_buffer/storage.h"
#include "morvane/binary_data.h"

namespace Morvane {

std::string BinaryData::GetStringValue(unsigned int position) const {
  if (position >= _data.size()) return std::string();
  const char* begin = reinterpret_cast<const char*>(_data.data()) + position;
  const std::size_t available = _data.size() - position;
  const void* zero = std::memchr(begin, 0, available);
  const std::size_t length =
      zero != nullptr ? static_cast<const char*>(zero) - begin : available;
  // A run longer than a string can hold (2^30 - 1 characters on 32-bit ARM)
  // is a lack of memory, not the string's std::length_error.
  std::string text;
  text.assign(begin, storage::CheckedSize(text, length));
  return text;
}

namespace {

// The "%02X" text of every byte value: the two digits of byte b at
// kHexPairs.digits[2 * b].
struct HexPairs {
  char digits[512];
};

constexpr HexPairs MakeHexPairs() {
  constexpr char kDigits[] = "0123456789ABCDEF";
  HexPairs pairs{};
  for (int b = 0; b < 256; ++b) {
    pairs.digits[2 * b] = kDigits[b >> 4];
    pairs.digits[2 * b + 1] = kDigits[b & 0x0F];
  }
  return pairs;
}

constexpr HexPairs kHexPairs = MakeHexPairs();

}  // namespace

std::string BinaryData::ToString() const {
  // Each byte becomes its "%02X" pair; pairs are separated by one space.
  const std::size_t count = _data.size();
  if (count == 0) return std::string();
  std::string text;
  text.resize(storage::CheckedSize(text, 3 * std::uint64_t{count} - 1), ' ');
  char* out = &text[0];
  const unsigned char* in = _data.data();
  for (std::size_t i = 0; i < count; ++i, out += 3)
    std::memcpy(out, &kHexPairs.digits[2 * in[i]], 2);
  return text;
}

}  // namespace Morvane
