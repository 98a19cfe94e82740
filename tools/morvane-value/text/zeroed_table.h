// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// A table of zeros that costs no memory until it is written, as one with
// an entry for each of the 65536 group addresses: taken from calloc, which
// gets a large block from the system already zeroed and untouched (a
// vector fills it, faulting in every page at start-up).

#ifndef MORVANE_VALUE_TEXT_ZEROED_TABLE_H_
#define MORVANE_VALUE_TEXT_ZEROED_TABLE_H_

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace morvane_value {

template <typename T>
class ZeroedTable {
  static_assert(std::is_trivial<T>::value, "zero bytes must be a T");

 public:
  ZeroedTable() = default;  // empty: no entries
  explicit ZeroedTable(std::size_t size)
      : _data(static_cast<T*>(std::calloc(size, sizeof(T)))) {
    if (_data == nullptr) throw std::bad_alloc();
  }

  bool empty() const { return _data == nullptr; }
  T& operator[](std::size_t i) { return _data.get()[i]; }
  const T& operator[](std::size_t i) const { return _data.get()[i]; }

 private:
  struct Free {
    void operator()(T* data) const { std::free(data); }
  };
  std::unique_ptr<T, Free> _data;
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TEXT_ZEROED_TABLE_H_
