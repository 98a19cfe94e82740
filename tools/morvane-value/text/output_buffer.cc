// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Growth of an output buffer.

#include "text/output_buffer.h"

#include <algorithm>

namespace morvane_value {

void OutputBuffer::Reserve(std::size_t capacity) {
  if (capacity <= _capacity) return;
  // Doubling, so that appends take constant time on average; the room is
  // not filled (new char[] leaves it as it is).
  const std::size_t grown =
      std::max({capacity, 2 * _capacity, std::size_t{256}});
  std::unique_ptr<char[]> data(new char[grown]);
  if (_size != 0) std::memcpy(data.get(), _data.get(), _size);
  _data = std::move(data);
  _capacity = grown;
}

}  // namespace morvane_value
