// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// One KNX telegram as the tool sees it, whatever it came from (a cEMI
// message, a TP1 frame from a bus monitor, an APDU from knxd's group
// socket): the two addresses, the application service and the value bytes.

#ifndef MORVANE_VALUE_TELEGRAMS_TELEGRAM_H_
#define MORVANE_VALUE_TELEGRAMS_TELEGRAM_H_

#include <cstddef>
#include <cstdint>

#include "telegrams/inline_bytes.h"

namespace morvane_value {

// The most bytes of an APDU: a frame's length field of eight bits counts
// the bytes after the first.
constexpr std::size_t kMaxApduBytes = 256;

struct Telegram {
  std::uint16_t source = 0;       // individual address, raw
  std::uint16_t destination = 0;  // raw
  bool group = true;              // destination is a group address
  enum class Service {
    kRead,
    kResponse,
    kWrite,
    kOther
  } service = Service::kOther;
  bool value_in_apci = false;  // the value is the 6 low bits of the APCI
  // The TPCI byte (the APCI's two high bits in its low bits): a secure
  // APDU's MAC covers it.
  unsigned char tpci = 0;
  // value_in_apci: one byte 0..63; else the data bytes after the APCI (for
  // kOther: every byte after the TPCI).
  InlineBytes<kMaxApduBytes - 1> data;
};

// "read", "response", "write" or "other".
const char* ServiceName(Telegram::Service service);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TELEGRAMS_TELEGRAM_H_
