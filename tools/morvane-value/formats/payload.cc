// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The payload contract over the codec.

#include "formats/payload.h"

#include "formats/codec.h"
#include "formats/format.h"

namespace morvane_value {

std::vector<unsigned char> EncodePayload(const DatapointType& type,
                                         std::string_view text) {
  return EncodeValue(type, ParseValue(type, text));
}

unsigned int PayloadBits(const DatapointType& type) {
  return FormatOf(type).bits;
}

}  // namespace morvane_value
