// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Range arithmetic and growth of a buffer's storage, shared by every
// operation of BinaryData. Internal to the library.

#ifndef MORVANE_SRC_BYTE_BUFFER_STORAGE_H_
#define MORVANE_SRC_BYTE_BUFFER_STORAGE_H_

#include <cstdint>
#include <new>
#include <vector>

namespace Morvane {
namespace storage {

// The last position a range may end at: positions and counts are unsigned
// 32-bit, and a range of n bytes at p ends at p + n <= kMaxEnd.
constexpr std::uint64_t kMaxEnd = 0xFFFFFFFFu;

// The end of the range [position, position + count), without wrap-around.
inline std::uint64_t RangeEnd(unsigned int position, std::uint64_t count) {
  return static_cast<std::uint64_t>(position) + count;
}

// Throws std::bad_alloc when a container of ours cannot hold bytes elements:
// std::vector and std::string would throw std::length_error instead, and a
// count beyond size_t (on a 32-bit target) would silently wrap.
template <typename Container>
inline std::size_t CheckedSize(const Container& container,
                               std::uint64_t bytes) {
  if (bytes > container.max_size()) throw std::bad_alloc();
  return static_cast<std::size_t>(bytes);
}

// The bytes themselves, or std::bad_alloc when there are more of them than
// 32-bit positions address (possible where size_t is wider than 32 bits):
// a buffer never holds more, so such a copy counts as storage that cannot
// be had.
template <typename Container>
inline const Container& Addressable(const Container& bytes) {
  if (static_cast<std::uint64_t>(bytes.size()) > kMaxEnd)
    throw std::bad_alloc();
  return bytes;
}

// Throws std::out_of_range naming the operation, position and count when
// the range cannot be represented; defined out of line to keep the message
// formatting off the fast paths.
[[noreturn]] void ThrowOutOfRange(const char* operation, unsigned int position,
                                  std::uint64_t count);

// Extends data with zero bytes to end, in a single growth; a longer buffer
// stays as it is. REQUIRES: end <= kMaxEnd. Throws std::bad_alloc, leaving
// data unchanged, when the storage cannot be had.
inline void GrowTo(std::vector<unsigned char>& data, std::uint64_t end) {
  if (end > data.size()) data.resize(CheckedSize(data, end));
}

// The checks of a growing write of count bytes at position: rejects an
// unrepresentable range, then grows. Returns the first byte to write.
inline unsigned char* PrepareWrite(std::vector<unsigned char>& data,
                                   const char* operation, unsigned int position,
                                   std::uint64_t count) {
  const std::uint64_t end = RangeEnd(position, count);
  if (end > kMaxEnd) ThrowOutOfRange(operation, position, count);
  GrowTo(data, end);
  return data.data() + position;
}

}  // namespace storage
}  // namespace Morvane

#endif  // MORVANE_SRC_BYTE_BUFFER_STORAGE_H_
