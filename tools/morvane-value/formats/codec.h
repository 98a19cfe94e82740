// Copyright (c) libmorvaneapi developers.
//
// Bytes to values and back, through GroupValue's typed accessors. Nothing
// here checks ranges or lengths; the callers have done that.

#ifndef MORVANE_VALUE_CODEC_H_
#define MORVANE_VALUE_CODEC_H_

#include "catalogue/catalogue.h"
#include "morvane/binary_data.h"
#include "formats/value.h"

namespace morvane_value {

// The value held by payload. REQUIRES: payload has FormatBytes(format)
// bytes.
Value DecodeValue(Format format, const Morvane::BinaryData& payload);

// The payload of value.
Morvane::BinaryData EncodeValue(Format format, const Value& value);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_CODEC_H_
