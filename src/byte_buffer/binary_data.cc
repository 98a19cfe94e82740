// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Construction and the big-endian integer reads and writes of BinaryData.

#include "morvane/binary_data.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "byte_buffer/storage.h"

namespace Morvane {
namespace {

// The Width bytes at p as a big-endian number, written out so that the
// compiler makes one load (and byte swap) of them where the target allows.
template <unsigned int Width>
std::uint32_t LoadBigEndian(const unsigned char* p) {
  static_assert(Width >= 1 && Width <= 4, "1 to 4 bytes");
  if constexpr (Width == 1) {
    return p[0];
  } else if constexpr (Width == 2) {
    return (std::uint32_t{p[0]} << 8) | p[1];
  } else if constexpr (Width == 3) {
    return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
  } else {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
           (std::uint32_t{p[2]} << 8) | p[3];
  }
}

// The tolerant read of width bytes at position when not all of them lie in
// the buffer: a read starting at or past the end, or in a range ending
// beyond 0xFFFFFFFF, yields 0; one running over the end yields the shorter
// big-endian number of the bytes that exist.
[[gnu::noinline]] unsigned long ReadOverTheEnd(
    const std::vector<unsigned char>& data, unsigned int position,
    unsigned int width) {
  if (storage::RangeEnd(position, width) > storage::kMaxEnd) return 0;
  if (position >= data.size()) return 0;
  const unsigned char* p = data.data() + position;
  const std::size_t count = data.size() - position;
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = (value << 8) | p[i];
  return value;
}

// Tolerant big-endian read of Width bytes at position. The common case of
// all bytes present is one comparison (the range end against the size)
// and one load. It returns unsigned long, the result type of the widest
// getters, so that a getter reaches the rare case by a plain jump.
template <unsigned int Width>
unsigned long ReadBigEndian(const std::vector<unsigned char>& data,
                            unsigned int position) {
  const std::uint64_t end = storage::RangeEnd(position, Width);
  if (end <= data.size() && end <= storage::kMaxEnd)
    return LoadBigEndian<Width>(data.data() + position);
  return ReadOverTheEnd(data, position, Width);
}

// Stores the low Width bytes of value at p, most significant first.
template <unsigned int Width>
void StoreBigEndian(unsigned char* p, std::uint32_t value) {
  for (unsigned int i = 0; i < Width; ++i)
    p[i] = static_cast<unsigned char>(value >> (8 * (Width - 1 - i)));
}

// The growing write of WriteBigEndian when the buffer is too short or the
// range cannot be represented. Out of line, so that the common write into
// existing bytes needs no stack frame.
template <unsigned int Width>
[[gnu::noinline]] void GrowAndWriteBigEndian(std::vector<unsigned char>& data,
                                             const char* operation,
                                             unsigned int position,
                                             std::uint32_t value) {
  StoreBigEndian<Width>(storage::PrepareWrite(data, operation, position, Width),
                        value);
}

// Growing big-endian write of the low Width bytes of value at position.
template <unsigned int Width>
void WriteBigEndian(std::vector<unsigned char>& data, const char* operation,
                    unsigned int position, std::uint32_t value) {
  const std::uint64_t end = storage::RangeEnd(position, Width);
  if (end > data.size() || end > storage::kMaxEnd) {
    GrowAndWriteBigEndian<Width>(data, operation, position, value);
    return;
  }
  StoreBigEndian<Width>(data.data() + position, value);
}

}  // namespace

BinaryData::BinaryData() = default;

BinaryData::BinaryData(unsigned char value) : _data(1, value) {}

BinaryData::BinaryData(unsigned short value) { SetUInt16Value(0, value); }

BinaryData::BinaryData(unsigned long value) { SetUInt32Value(0, value); }

BinaryData::BinaryData(const unsigned char* data, unsigned int count) {
  // A count beyond what a vector can hold (2^31 - 1 bytes on 32-bit ARM) is
  // a lack of memory, not the vector's std::length_error.
  if (count != 0) _data.assign(data, data + storage::CheckedSize(_data, count));
}

BinaryData::BinaryData(const std::vector<unsigned char>& data)
    : _data(storage::Addressable(data)) {}

BinaryData::~BinaryData() = default;

unsigned int BinaryData::GetSize() const {
  return static_cast<unsigned int>(_data.size());
}

unsigned char BinaryData::GetUInt8Value(unsigned int position) const {
  return static_cast<unsigned char>(ReadBigEndian<1>(_data, position));
}

unsigned short BinaryData::GetUInt16Value(unsigned int position) const {
  return static_cast<unsigned short>(ReadBigEndian<2>(_data, position));
}

unsigned long BinaryData::GetUInt24Value(unsigned int position) const {
  return ReadBigEndian<3>(_data, position);
}

unsigned long BinaryData::GetUInt32Value(unsigned int position) const {
  return ReadBigEndian<4>(_data, position);
}

void BinaryData::SetUInt8Value(unsigned int position, unsigned char value) {
  WriteBigEndian<1>(_data, "SetUInt8Value", position, value);
}

void BinaryData::SetUInt16Value(unsigned int position, unsigned short value) {
  WriteBigEndian<2>(_data, "SetUInt16Value", position, value);
}

void BinaryData::SetUInt24Value(unsigned int position, unsigned long value) {
  WriteBigEndian<3>(_data, "SetUInt24Value", position,
                    static_cast<std::uint32_t>(value & 0xFFFFFFu));
}

void BinaryData::SetUInt32Value(unsigned int position, unsigned long value) {
  WriteBigEndian<4>(_data, "SetUInt32Value", position,
                    static_cast<std::uint32_t>(value & 0xFFFFFFFFu));
}

}  // namespace Morvane
