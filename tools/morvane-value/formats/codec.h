// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Payloads to typed values and back for a datapoint type, through its row
// of the format table: the size rule, GroupValue built with the format's
// own size, and the row's functions. formats/payload.h has a payload's
// size and the payload of a value given as text.

#ifndef MORVANE_VALUE_FORMATS_CODEC_H_
#define MORVANE_VALUE_FORMATS_CODEC_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "formats/datapoint_type.h"
#include "formats/value.h"
#include "morvane/binary_data.h"
#include "morvane/group_value.h"

namespace morvane_value {

// The value of size bytes as type. Throws DataError naming the expected
// length when size is not the type's, for bits set above a short type's
// own size, and for a value outside the type's range.
Value DecodeValue(const DatapointType& type, const unsigned char* data,
                  std::size_t size);

// DecodeValue for one payload after another, as a batch decodes them: the
// bytes of a payload of two or more bytes go through one reused BinaryData
// and GroupValue, whose size as derived from the byte count is then the
// format's own size, so no payload costs an allocation once the first has
// been read.
class PayloadReader {
 public:
  Value Decode(const DatapointType& type, const unsigned char* data,
               std::size_t size);

 private:
  std::vector<Morvane::BinaryData> _by_size;  // index: the byte count
  Morvane::GroupValue _group;
};

// The payload of value.
std::vector<unsigned char> EncodeValue(const DatapointType& type,
                                       const Value& value);

// The value written as text, as `encode` takes it. Throws DataError.
Value ParseValue(const DatapointType& type, std::string_view text);

// Appends the value as `decode` prints it, unit included.
void AppendValueText(const DatapointType& type, const Value& value,
                     std::string* out);

// A 14.x value's text as AppendValueText writes it, at out, which has room
// for Float32TextRoom(type) characters; returns its end. A recording's
// decoder writes one for every 14.x telegram, its float taken from the
// payload's four bytes (its size checked) with Float32Of.
std::size_t Float32TextRoom(const DatapointType& type);
char* WriteFloat32Text(const DatapointType& type, float value, char* out);
float Float32Of(const unsigned char* data);

// Appends the value as JSON.
void AppendValueJson(const DatapointType& type, const Value& value,
                     std::string* out);

// The size of a payload of type in bytes; 0 for a variable length.
std::size_t PayloadBytes(const DatapointType& type);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_FORMATS_CODEC_H_
