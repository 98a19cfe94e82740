// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Text put together for output a line at a time and written out in blocks.
// Unlike a std::string it hands out room at its end that a writer fills in
// place before the characters count: a string fills what it grows by
// first, or takes a copy of text put together elsewhere.

#ifndef MORVANE_VALUE_TEXT_OUTPUT_BUFFER_H_
#define MORVANE_VALUE_TEXT_OUTPUT_BUFFER_H_

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace morvane_value {

class OutputBuffer {
 public:
  OutputBuffer() = default;
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  // Room for n more characters after the text: where it starts. What is
  // written there counts once Add says how much of it (at most n).
  char* Room(std::size_t n) {
    if (_capacity - _size < n) Reserve(_size + n);
    return _data.get() + _size;
  }
  void Add(std::size_t n) { _size += n; }

  void Append(std::string_view text) {
    if (text.empty()) return;
    std::memcpy(Room(text.size()), text.data(), text.size());
    _size += text.size();
  }

  // Room for at least capacity characters in all, the text kept.
  void Reserve(std::size_t capacity);

  std::string_view view() const { return {_data.get(), _size}; }
  std::size_t size() const { return _size; }
  void clear() { _size = 0; }

 private:
  std::unique_ptr<char[]> _data;
  std::size_t _size = 0;
  std::size_t _capacity = 0;
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TEXT_OUTPUT_BUFFER_H_
