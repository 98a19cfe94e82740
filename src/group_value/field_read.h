// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The common shape of the getters of fixed-width fields at position 0:
// the size rule, a tolerant big-endian read of the field's bytes and a
// decoding of the number read. The usual case (size accepted, every byte
// present) is inline and needs no stack frame; both rare cases, the size
// mismatch and the read over the end, are joined in one cold function that
// the getter reaches by a tail call. Internal to the library.

#ifndef MORVANE_SRC_GROUP_VALUE_FIELD_READ_H_
#define MORVANE_SRC_GROUP_VALUE_FIELD_READ_H_

#include "group_value/size_rule.h"
#include "morvane/binary_data.h"

namespace Morvane {
namespace field_read {

// The tolerant big-endian read of Width bytes at position 0.
template <unsigned int Width>
inline unsigned long ReadAtStart(const BinaryData& raw) {
  static_assert(Width >= 1 && Width <= 4, "1 to 4 bytes");
  if constexpr (Width == 1) {
    return raw.GetUInt8Value(0);
  } else if constexpr (Width == 2) {
    return raw.GetUInt16Value(0);
  } else if constexpr (Width == 3) {
    return raw.GetUInt24Value(0);
  } else {
    return raw.GetUInt32Value(0);
  }
}

// The rare cases of Read: throws on a size mismatch, else decodes the
// tolerant read of a buffer shorter than Width bytes.
template <unsigned int OwnSize, unsigned int Width, auto Decode>
[[gnu::cold, gnu::noinline]] auto ReadRarely(const BinaryData& raw,
                                             unsigned int definedSize) {
  if (!size_rule::Accepts(definedSize, OwnSize)) size_rule::ThrowMismatch();
  return Decode(ReadAtStart<Width>(raw));
}

// The getter of a field of own size OwnSize held in the first Width bytes:
// Decode(the big-endian number of those bytes), after the size rule.
template <unsigned int OwnSize, unsigned int Width, auto Decode>
inline auto Read(const BinaryData& raw, unsigned int definedSize) {
  const bool usual =
      size_rule::Accepts(definedSize, OwnSize) && raw.GetSize() >= Width;
  if (__builtin_expect(usual, true)) return Decode(ReadAtStart<Width>(raw));
  return ReadRarely<OwnSize, Width, Decode>(raw, definedSize);
}

}  // namespace field_read
}  // namespace Morvane

#endif  // MORVANE_SRC_GROUP_VALUE_FIELD_READ_H_
