// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Block operations of BinaryData: copying ranges out and in, and filling.

#include <cstring>
#include <stdexcept>
#include <string>

#include "byte_buffer/storage.h"
#include "morvane/binary_data.h"

namespace Morvane {

namespace storage {

void ThrowOutOfRange(const char* operation, unsigned int position,
                     std::uint64_t count) {
  throw std::out_of_range(std::string("BinaryData::") + operation +
                          ": range of " + std::to_string(count) +
                          " bytes at position " + std::to_string(position) +
                          " ends beyond 0xFFFFFFFF");
}

}  // namespace storage

namespace {

// How many bytes of [position, position + count) lie inside a buffer of
// size bytes; 0 for an unrepresentable range.
std::size_t BytesInside(std::size_t size, unsigned int position,
                        unsigned int count) {
  if (storage::RangeEnd(position, count) > storage::kMaxEnd) return 0;
  if (position >= size) return 0;
  const std::size_t available = size - position;
  return count < available ? count : available;
}

}  // namespace

void BinaryData::GetBinaryData(unsigned char* destination,
                               unsigned int position,
                               unsigned int count) const {
  if (count == 0 || storage::RangeEnd(position, count) > storage::kMaxEnd)
    return;
  const std::size_t inside = BytesInside(_data.size(), position, count);
  if (inside != 0) std::memcpy(destination, _data.data() + position, inside);
  std::memset(destination + inside, 0, count - inside);
}

BinaryData BinaryData::GetRange(unsigned int position,
                                unsigned int count) const {
  // One allocation of exactly count bytes, and each byte written once: the
  // bytes inside this buffer are copied, only the rest is zeroed.
  BinaryData result;
  result._data.reserve(storage::CheckedSize(result._data, count));
  const std::size_t inside = BytesInside(_data.size(), position, count);
  if (inside != 0) {
    const unsigned char* begin = _data.data() + position;
    result._data.assign(begin, begin + inside);
  }
  result._data.resize(count);
  return result;
}

void BinaryData::Fill(unsigned int position, unsigned int count,
                      unsigned char value) {
  unsigned char* p = storage::PrepareWrite(_data, "Fill", position, count);
  if (count != 0) std::memset(p, value, count);
}

void BinaryData::SetRange(unsigned int position, const BinaryData& source) {
  // The count is taken before the growth: from itself, a buffer copies the
  // bytes it held on entry. Growth keeps them at the front, so after it they
  // are still the source, and memmove copies them as if through a copy.
  const std::size_t count = source._data.size();
  unsigned char* p = storage::PrepareWrite(_data, "SetRange", position, count);
  if (count != 0) std::memmove(p, source._data.data(), count);
}

}  // namespace Morvane
