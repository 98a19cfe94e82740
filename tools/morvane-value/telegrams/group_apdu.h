// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The APDUs the bus commands send: a group read, and a group write of a
// payload. A value of 6 bits or fewer travels in the low bits of the APCI
// byte; a longer value follows the two TPCI/APCI bytes.

#ifndef MORVANE_VALUE_TELEGRAMS_GROUP_APDU_H_
#define MORVANE_VALUE_TELEGRAMS_GROUP_APDU_H_

#include <vector>

namespace morvane_value {

// A_GroupValue_Read: 00 00.
std::vector<unsigned char> GroupReadApdu();

// A_GroupValue_Write of payload, a value of bits bits: 00 80|v for up to
// 6 bits (payload is the one byte holding v), else 00 80 and the payload.
std::vector<unsigned char> GroupWriteApdu(
    const std::vector<unsigned char>& payload, unsigned int bits);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TELEGRAMS_GROUP_APDU_H_
