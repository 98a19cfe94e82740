// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The size rule and the format rows, put together.

#include "formats/codec.h"

#include "formats/families.h"
#include "formats/format.h"
#include "morvane/binary_data.h"
#include "morvane/group_value.h"
#include "text/errors.h"
#include "text/message_words.h"

namespace morvane_value {

std::size_t PayloadBytes(const DatapointType& type) {
  return (FormatOf(type).bits + 7) / 8;
}

namespace {

// The checks before any decoding; the row of type.
const FormatRow& CheckPayload(const DatapointType& type,
                              const unsigned char* data, std::size_t size) {
  const FormatRow& row = FormatOf(type);
  const std::size_t expected = PayloadBytes(type);
  if (expected != 0 && size != expected) {
    throw DataError("payload of " + ByteCount(size) + "; " + type.id +
                    " takes " + ByteCount(expected));
  }
  if (row.bits < 8 && row.bits > 0 && (data[0] >> row.bits) != 0) {
    throw DataError(std::string("payload has bits set above the ") +
                    std::to_string(row.bits) +
                    (row.bits == 1 ? " bit of " : " bits of ") + type.id);
  }
  return row;
}

}  // namespace

Value DecodeValue(const DatapointType& type, const unsigned char* data,
                  std::size_t size) {
  const FormatRow& row = CheckPayload(type, data, size);
  // The format's own size, not one derived from the length: a catalogue
  // row claiming a wrong format fails in the library's size check.
  const Morvane::GroupValue group(
      Morvane::BinaryData(data, static_cast<unsigned int>(size)),
      row.bits != 0 ? row.bits : static_cast<unsigned int>(size * 8));
  return row.decode(type, group);
}

Value PayloadReader::Decode(const DatapointType& type,
                            const unsigned char* data, std::size_t size) {
  const FormatRow& row = CheckPayload(type, data, size);
  // The floats of a recording's temperatures and meters, straight from
  // their bytes (their size checked above).
  if (row.format == Format::kFloat16) return DecodeFloat16Bytes(type, data);
  if (row.format == Format::kFloat32) return DecodeFloat32Bytes(type, data);
  const unsigned int bits =
      row.bits != 0 ? row.bits : static_cast<unsigned int>(size * 8);
  if (size < 2 || size > 64 || bits != size * 8) {
    return DecodeValue(type, data, size);
  }
  if (_by_size.size() <= size) _by_size.resize(size + 1);
  Morvane::BinaryData& bytes = _by_size[size];
  for (unsigned int i = 0; i < size; ++i) bytes.SetUInt8Value(i, data[i]);
  _group.SetRawData(bytes);
  return row.decode(type, _group);
}

std::vector<unsigned char> EncodeValue(const DatapointType& type,
                                       const Value& value) {
  Morvane::GroupValue group;
  FormatOf(type).encode(type, value, &group);
  const Morvane::BinaryData& data = group.GetRawData();
  std::vector<unsigned char> bytes(data.GetSize());
  data.GetBinaryData(bytes.data(), 0, data.GetSize());
  return bytes;
}

Value ParseValue(const DatapointType& type, std::string_view text) {
  return FormatOf(type).parse(type, text);
}

void AppendValueText(const DatapointType& type, const Value& value,
                     std::string* out) {
  FormatOf(type).text(type, value, out);
}

void AppendValueJson(const DatapointType& type, const Value& value,
                     std::string* out) {
  FormatOf(type).json(type, value, out);
}

}  // namespace morvane_value
