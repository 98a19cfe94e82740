// Copyright (c) libmorvaneapi developers.
//
// Construction and the big-endian integer reads and writes of BinaryData.

#include "morvane/binary_data.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "byte_buffer/storage.h"

namespace Morvane {
namespace {

// Tolerant big-endian read of width bytes at position: bytes past the end
// are absent, so a read running over the end yields the shorter number.
std::uint32_t ReadBigEndian(const std::vector<unsigned char>& data,
                            unsigned int position, unsigned int width) {
  if (storage::RangeEnd(position, width) > storage::kMaxEnd) return 0;
  if (position >= data.size()) return 0;
  const std::size_t available = data.size() - position;
  const std::size_t count = std::min<std::size_t>(width, available);
  const unsigned char* p = data.data() + position;
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = (value << 8) | p[i];
  return value;
}

// Growing big-endian write of the low width bytes of value at position.
void WriteBigEndian(std::vector<unsigned char>& data, const char* operation,
                    unsigned int position, unsigned int width,
                    std::uint32_t value) {
  unsigned char* p = storage::PrepareWrite(data, operation, position, width);
  for (unsigned int i = width; i-- > 0;) {
    p[i] = static_cast<unsigned char>(value & 0xFFu);
    value >>= 8;
  }
}

}  // namespace

BinaryData::BinaryData() = default;

BinaryData::BinaryData(unsigned char value) : _data(1, value) {}

BinaryData::BinaryData(unsigned short value) {
  SetUInt16Value(0, value);
}

BinaryData::BinaryData(unsigned long value) {
  SetUInt32Value(0, value);
}

BinaryData::BinaryData(const unsigned char* data, unsigned int count) {
  if (count != 0) _data.assign(data, data + count);
}

BinaryData::BinaryData(const std::vector<unsigned char>& data)
    : _data(data) {}

BinaryData::~BinaryData() = default;

unsigned int BinaryData::GetSize() const {
  return static_cast<unsigned int>(_data.size());
}

unsigned char BinaryData::GetUInt8Value(unsigned int position) const {
  return static_cast<unsigned char>(ReadBigEndian(_data, position, 1));
}

unsigned short BinaryData::GetUInt16Value(unsigned int position) const {
  return static_cast<unsigned short>(ReadBigEndian(_data, position, 2));
}

unsigned long BinaryData::GetUInt24Value(unsigned int position) const {
  return ReadBigEndian(_data, position, 3);
}

unsigned long BinaryData::GetUInt32Value(unsigned int position) const {
  return ReadBigEndian(_data, position, 4);
}

void BinaryData::SetUInt8Value(unsigned int position, unsigned char value) {
  WriteBigEndian(_data, "SetUInt8Value", position, 1, value);
}

void BinaryData::SetUInt16Value(unsigned int position, unsigned short value) {
  WriteBigEndian(_data, "SetUInt16Value", position, 2, value);
}

void BinaryData::SetUInt24Value(unsigned int position, unsigned long value) {
  WriteBigEndian(_data, "SetUInt24Value", position, 3,
                 static_cast<std::uint32_t>(value & 0xFFFFFFu));
}

void BinaryData::SetUInt32Value(unsigned int position, unsigned long value) {
  WriteBigEndian(_data, "SetUInt32Value", position, 4,
                 static_cast<std::uint32_t>(value & 0xFFFFFFFFu));
}

}  // namespace Morvane
