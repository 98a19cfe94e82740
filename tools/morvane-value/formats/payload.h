// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// A payload's size and a payload built from a typed value, for commands
// that build a telegram (write) or check a telegram's value against its
// type (log, monitor). Every path between bytes and text goes through the
// format table, so these agree with `decode` and `encode` to the byte.

#ifndef MORVANE_VALUE_FORMATS_PAYLOAD_H_
#define MORVANE_VALUE_FORMATS_PAYLOAD_H_

#include <string_view>
#include <vector>

namespace morvane_value {

struct DatapointType;  // formats/datapoint_type.h

// The payload of a value written as `encode` takes it; throws DataError.
std::vector<unsigned char> EncodePayload(const DatapointType& type,
                                         std::string_view text);

// The type's own size in bits (1..6 for short types); 0 for a type of
// variable length (28.001), which takes any number of bytes.
unsigned int PayloadBits(const DatapointType& type);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_FORMATS_PAYLOAD_H_
