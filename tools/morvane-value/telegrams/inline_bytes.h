// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// A few bytes of a frame or a telegram held in place, up to a capacity no
// KNX frame exceeds: a record is read into the same bytes again and again
// without the growth, the zero fill and the calls of a std::vector. A copy
// copies the bytes held, not the capacity.

#ifndef MORVANE_VALUE_TELEGRAMS_INLINE_BYTES_H_
#define MORVANE_VALUE_TELEGRAMS_INLINE_BYTES_H_

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "text/few_bytes.h"

namespace morvane_value {

template <std::size_t Capacity>
class InlineBytes {
 public:
  static constexpr std::size_t kCapacity = Capacity;

  InlineBytes() = default;
  InlineBytes(const InlineBytes& other) : _size(other._size) {
    std::memcpy(_bytes, other._bytes, _size);
  }
  InlineBytes& operator=(const InlineBytes& other) {
    if (this != &other) {
      _size = other._size;
      std::memcpy(_bytes, other._bytes, _size);
    }
    return *this;
  }

  unsigned char* data() { return _bytes; }
  const unsigned char* data() const { return _bytes; }
  std::size_t size() const { return _size; }
  bool empty() const { return _size == 0; }
  const unsigned char* begin() const { return _bytes; }
  const unsigned char* end() const { return _bytes + _size; }
  unsigned char operator[](std::size_t i) const { return _bytes[i]; }
  unsigned char& operator[](std::size_t i) { return _bytes[i]; }

  void clear() { _size = 0; }

  // Replaces the bytes with the size bytes at first (not among them). More
  // than the capacity is a fault of the caller, which checks outside input
  // first: std::length_error, the bytes unchanged.
  void assign(const unsigned char* first, std::size_t size) {
    resize(size);
    CopyFewBytes(_bytes, first, size);
  }

  // The bytes held become the first size of data(), written there by the
  // caller; std::length_error for more than the capacity.
  void resize(std::size_t size) {
    if (size > Capacity) throw std::length_error("more bytes than a frame");
    _size = size;
  }

  std::vector<unsigned char> ToVector() const {
    return std::vector<unsigned char>(begin(), end());
  }

  friend bool operator==(const InlineBytes& a, const InlineBytes& b) {
    return a._size == b._size && std::memcmp(a._bytes, b._bytes, a._size) == 0;
  }
  friend bool operator!=(const InlineBytes& a, const InlineBytes& b) {
    return !(a == b);
  }

 private:
  std::size_t _size = 0;
  unsigned char _bytes[Capacity];  // [0, _size) held; the rest undefined
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TELEGRAMS_INLINE_BYTES_H_
