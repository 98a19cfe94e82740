// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// One payload as a datapoint type, for commands that show a value inside a
// longer line (log, monitor) or build a telegram from a typed value (write).
// Every path between bytes and text goes through the format table, so these
// agree with `decode` and `encode` to the byte.

#ifndef MORVANE_VALUE_FORMATS_PAYLOAD_H_
#define MORVANE_VALUE_FORMATS_PAYLOAD_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace morvane_value {

struct DatapointType;  // formats/datapoint_type.h

// What one payload means as a datapoint type.
struct DecodedPayload {
  std::string text;  // as plain `decode` prints it, unit included, safe for
                     // a terminal
  std::string json;  // the JSON value as `decode --json` prints its "value"
                     // member
};

// Decodes size bytes as type. A type of 6 bits or fewer takes one byte
// holding the value in its low bits. Throws DataError naming the expected
// length when size is not the type's.
DecodedPayload DecodePayload(const DatapointType& type,
                             const unsigned char* data, std::size_t size);

// The payload of a value written as `encode` takes it; throws DataError.
std::vector<unsigned char> EncodePayload(const DatapointType& type,
                                         std::string_view text);

// The type's own size in bits (1..6 for short types); 0 for a type of
// variable length (28.001), which takes any number of bytes.
unsigned int PayloadBits(const DatapointType& type);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_FORMATS_PAYLOAD_H_
