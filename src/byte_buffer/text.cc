// Copyright (c) libmorvaneapi developers.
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
  return std::string(begin, length);
}

std::string BinaryData::ToString() const {
  // Each byte becomes its "%02X" pair; pairs are separated by one space.
  static const char kDigits[] = "0123456789ABCDEF";
  const std::size_t count = _data.size();
  if (count == 0) return std::string();
  std::string text;
  text.resize(storage::CheckedSize(text, 3 * std::uint64_t{count} - 1), ' ');
  char* out = &text[0];
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char byte = _data[i];
    out[3 * i] = kDigits[byte >> 4];
    out[3 * i + 1] = kDigits[byte & 0x0F];
  }
  return text;
}

}  // namespace Morvane
