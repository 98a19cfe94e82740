// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Frame bytes as recordings write them in hex: pairs of digits, with or
// without blanks between the bytes ("2900BCE0...", "BC 00 04 0A").

#ifndef MORVANE_VALUE_TELEGRAMS_FRAME_HEX_H_
#define MORVANE_VALUE_TELEGRAMS_FRAME_HEX_H_

#include <string>
#include <string_view>
#include <vector>

namespace morvane_value {

// Replaces bytes with those of text. False with a message in error (safe
// for a terminal) for a character that is no hex digit, an odd number of
// digits in a group, or no digits at all.
bool ParseFrameHex(std::string_view text, std::vector<unsigned char>& bytes,
                   std::string& error);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TELEGRAMS_FRAME_HEX_H_
