// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The payload contract over the format table.

#include "formats/payload.h"

#include "catalogue/catalogue.h"
#include "errors.h"
#include "formats/codec.h"
#include "formats/json.h"
#include "formats/value_text.h"
#include "morvane/binary_data.h"

namespace morvane_value {

DecodedPayload DecodePayload(const DatapointType& type,
                             const unsigned char* data, std::size_t size) {
  const unsigned int expected = FormatBytes(type.format);
  if (size != expected) {
    throw DataError("payload of " + std::to_string(size) +
                    (size == 1 ? " byte; " : " bytes; ") + type.id +
                    " takes " + std::to_string(expected) +
                    (expected == 1 ? " byte" : " bytes"));
  }
  const Morvane::BinaryData payload(data, static_cast<unsigned int>(size));
  const Value value = DecodeValue(type.format, payload);
  return {FormatValue(type, value), FormatJsonValue(type, value)};
}

std::vector<unsigned char> EncodePayload(const DatapointType& type,
                                         std::string_view text) {
  const Morvane::BinaryData payload =
      EncodeValue(type.format, ParseValue(type, text));
  std::vector<unsigned char> bytes(payload.GetSize());
  payload.GetBinaryData(bytes.data(), 0, payload.GetSize());
  return bytes;
}

unsigned int PayloadBits(const DatapointType& type) {
  return FormatBits(type.format);
}

}  // namespace morvane_value
