// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// BinaryData is a growable run of bytes addressed by unsigned 32-bit
// positions, with big-endian integer access at any position.
//
// Two rules govern every positional operation:
//  - Tolerant read: a read never fails. Bytes at or past the end are absent:
//    a read starting there yields 0, and a multi-byte read that runs over the
//    end yields the shorter big-endian number of the bytes that exist (with
//    34 56 left, GetUInt32Value gives 0x3456).
//  - Growing write: a write first extends the buffer with zero bytes to the
//    end of the written range, in one growth, then writes. A buffer never
//    becomes shorter.
// A range of n bytes at position p ends at p + n, computed without
// wrap-around. A write whose range would end beyond 0xFFFFFFFF throws
// std::out_of_range; a growth that cannot be allocated throws std::bad_alloc
// (a range ending exactly at 0xFFFFFFFF is representable, so its growth
// throws std::bad_alloc if anything). In both cases the buffer is left as it
// was. A buffer never holds more than 0xFFFFFFFF bytes.
//
// Exceptions: each member below says what it throws; a member that names
// nothing does not throw. std::length_error is never thrown: a count beyond
// what the storage can hold is std::bad_alloc.
//
// Copies are deep: two buffers never share storage.
//
// Thread safety: const members may be called from several threads on one
// buffer as long as no thread calls a non-const member on it. Different
// buffers are independent.

#ifndef MORVANE_BINARY_DATA_H_
#define MORVANE_BINARY_DATA_H_

#include <string>
#include <vector>

#include "morvane/export.h"

namespace Morvane {

class MORVANE_EXPORT BinaryData {
 public:
  // An empty buffer.
  BinaryData();

  // One byte: the value. Throws std::bad_alloc.
  explicit BinaryData(unsigned char value);

  // Two bytes, most significant first. Throws std::bad_alloc.
  explicit BinaryData(unsigned short value);

  // Four bytes, most significant first; only the low 32 bits are stored.
  // Throws std::bad_alloc.
  explicit BinaryData(unsigned long value);

  // A copy of count bytes at data. Throws std::bad_alloc, also for a count
  // beyond what a buffer can hold (2^31 - 1 bytes on 32-bit ARM), before
  // data is read. REQUIRES: data points to count bytes; data is not read
  // when count is 0.
  BinaryData(const unsigned char* data, unsigned int count);

  // A copy of the vector's bytes; converts implicitly. Throws
  // std::bad_alloc, also for a vector of more than 0xFFFFFFFF bytes.
  BinaryData(const std::vector<unsigned char>& data);

  // Deep copies. Throw std::bad_alloc; a failed assignment leaves this
  // buffer as it was.
  BinaryData(const BinaryData&) = default;
  BinaryData& operator=(const BinaryData&) = default;

  virtual ~BinaryData();

  // Number of bytes held.
  unsigned int GetSize() const;

  // Tolerant big-endian reads of 1, 2, 3 and 4 bytes at position.
  unsigned char GetUInt8Value(unsigned int position) const;
  unsigned short GetUInt16Value(unsigned int position) const;
  unsigned long GetUInt24Value(unsigned int position) const;
  unsigned long GetUInt32Value(unsigned int position) const;

  // The bytes from position up to the first zero byte or the end, as
  // characters of the same 8-bit codes; empty at or past the end. Throws
  // std::bad_alloc, also for a run longer than a string holds (2^30 - 1
  // characters on 32-bit ARM).
  std::string GetStringValue(unsigned int position) const;

  // Copies exactly count bytes starting at position into destination,
  // 0 for positions past the end. Writes nothing when count is 0 or the
  // range ends beyond 0xFFFFFFFF. REQUIRES: room for count bytes.
  void GetBinaryData(unsigned char* destination, unsigned int position,
                     unsigned int count) const;

  // A new buffer of exactly count bytes: those of [position, position +
  // count) that lie inside this buffer, then zeros. Throws std::bad_alloc.
  BinaryData GetRange(unsigned int position, unsigned int count) const;

  // Every byte as two upper-case hexadecimal digits, separated by single
  // spaces ("00 AB FF"); empty for an empty buffer. Throws std::bad_alloc.
  std::string ToString() const;

  // Growing big-endian writes of 1, 2, 3 and 4 bytes at position.
  // SetUInt24Value stores the low 24 bits of value, SetUInt32Value the low 32.
  // Each throws std::out_of_range when the range ends beyond 0xFFFFFFFF
  // (SetUInt32Value(0xFFFFFFFC, v) does, SetUInt32Value(0xFFFFFFFB, v) does
  // not) and std::bad_alloc when the growth cannot be had; the buffer is
  // then unchanged.
  void SetUInt8Value(unsigned int position, unsigned char value);
  void SetUInt16Value(unsigned int position, unsigned short value);
  void SetUInt24Value(unsigned int position, unsigned long value);
  void SetUInt32Value(unsigned int position, unsigned long value);

  // Growing write of count copies of value at position. A count of 0 still
  // extends a shorter buffer to position. Throws std::out_of_range or
  // std::bad_alloc as the integer writes do, leaving the buffer unchanged.
  void Fill(unsigned int position, unsigned int count, unsigned char value);

  // Growing write of all of source's bytes at position; source may be this
  // buffer. An empty source still extends a shorter buffer to position.
  // Throws std::out_of_range or std::bad_alloc as the integer writes do,
  // leaving the buffer unchanged.
  void SetRange(unsigned int position, const BinaryData& source);

 private:
  std::vector<unsigned char> _data;
};

}  // namespace Morvane

#endif  // MORVANE_BINARY_DATA_H_
