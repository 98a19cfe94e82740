// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The application layer of a telegram: the TPCI and APCI bytes and the data
// after them, as a cEMI data frame carries them after its length byte and as
// knxd's group socket delivers them.

#ifndef MORVANE_VALUE_TELEGRAMS_APDU_H_
#define MORVANE_VALUE_TELEGRAMS_APDU_H_

#include <cstddef>
#include <string>

#include "telegrams/telegram.h"

namespace morvane_value {

// Sets t->service, t->value_in_apci and t->data from the size bytes at apdu.
// A group read is two bytes; a write or response of two bytes carries its
// value in the APCI's six low bits, a longer one in the bytes after it.
// Transport control frames (one byte) and other services are kOther.
// Returns false with a message in error when the bytes cannot be an APDU
// (none, a data TPCI without its APCI byte, more than kMaxApduBytes).
// Inline: every frame of a recording is read with it.
bool ParseApdu(const unsigned char* apdu, std::size_t size, Telegram* t,
               std::string* error);

// The message of an APDU that cannot be read; false.
enum class ApduFaultKind { kNoTpci, kNoApci, kTooLong };
[[gnu::cold]] bool ApduFault(ApduFaultKind kind, std::size_t size,
                             std::string* error);

inline bool ParseApdu(const unsigned char* apdu, std::size_t size, Telegram* t,
                      std::string* error) {
  t->service = Telegram::Service::kOther;
  t->value_in_apci = false;
  t->tpci = 0;
  t->data.clear();
  if (size == 0) return ApduFault(ApduFaultKind::kNoTpci, size, error);
  if (size > kMaxApduBytes) {
    return ApduFault(ApduFaultKind::kTooLong, size, error);
  }
  t->tpci = apdu[0];
  // A control TPCI (connect, disconnect, acknowledge) has no APCI.
  const bool control = (apdu[0] & 0x80) != 0;
  if (control) {
    t->data.assign(apdu + 1, size - 1);
    return true;
  }
  if (size < 2) return ApduFault(ApduFaultKind::kNoApci, size, error);
  const unsigned int apci = ((apdu[0] & 0x03u) << 2) | (apdu[1] >> 6);
  switch (apci) {
    case 0:
      t->service = Telegram::Service::kRead;
      break;
    case 1:
      t->service = Telegram::Service::kResponse;
      break;
    case 2:
      t->service = Telegram::Service::kWrite;
      break;
    default:
      t->data.assign(apdu + 1, size - 1);
      return true;
  }
  if (t->service == Telegram::Service::kRead) {
    if (size != 2 || (apdu[1] & 0x3F) != 0) {
      // Not a plain group read: keep the bytes for display.
      t->data.assign(apdu + 2, size - 2);
    }
    return true;
  }
  if (size == 2) {
    t->value_in_apci = true;
    t->data.resize(1);
    t->data[0] = static_cast<unsigned char>(apdu[1] & 0x3F);
  } else {
    t->data.assign(apdu + 2, size - 2);
  }
  return true;
}

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TELEGRAMS_APDU_H_
