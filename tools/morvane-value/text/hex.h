// Copyright (c) libmorvaneapi developers.
//
// Payloads as people write them: hexadecimal bytes with or without spaces,
// tabs or colons between them and with or without a 0x prefix per group
// ("0C1A", "0c 1a", "0x0C:0x1A").

#ifndef MORVANE_VALUE_HEX_H_
#define MORVANE_VALUE_HEX_H_

#include <string_view>

#include "morvane/binary_data.h"

namespace morvane_value {

// The bytes of text. Throws DataError for an empty payload, a character
// that is no hex digit or a group with an odd number of digits.
Morvane::BinaryData ParseHexPayload(std::string_view text);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_HEX_H_
