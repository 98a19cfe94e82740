// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Building group APDUs.

#include "telegrams/group_apdu.h"

#include <algorithm>

namespace morvane_value {
namespace {

constexpr unsigned char kTpciGroupData = 0x00;
constexpr unsigned char kApciRead = 0x00;
constexpr unsigned char kApciWrite = 0x80;
constexpr unsigned int kMaxBitsInApci = 6;
constexpr unsigned char kApciValueMask = 0x3F;

}  // namespace

std::vector<unsigned char> GroupReadApdu() {
  return {kTpciGroupData, kApciRead};
}

std::vector<unsigned char> GroupWriteApdu(
    const std::vector<unsigned char>& payload, unsigned int bits) {
  // Both conditions matter: 1 bit with payload 01 gives 00 81, while 8 bits with the same payload
  // gives 00 80 01.
  if (bits <= kMaxBitsInApci && payload.size() == 1) {
    // The mask keeps high payload bits out of the APCI: C1 becomes 01, and the byte 81.
    return {kTpciGroupData, static_cast<unsigned char>(
                                kApciWrite | (payload[0] & kApciValueMask))};
  }
  // An empty payload ends up here whatever bits is, and yields just 00 80.
  std::vector<unsigned char> apdu(2 + payload.size());
  apdu[0] = kTpciGroupData;
  apdu[1] = kApciWrite;
  std::copy(payload.begin(), payload.end(), apdu.begin() + 2);
  return apdu;
}

}  // namespace morvane_value
