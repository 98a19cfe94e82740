// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// TPCI/APCI decoding of an APDU.

#include "telegrams/apdu.h"

namespace morvane_value {

const char* ServiceName(Telegram::Service service) {
  switch (service) {
    case Telegram::Service::kRead:
      return "read";
    case Telegram::Service::kResponse:
      return "response";
    case Telegram::Service::kWrite:
      return "write";
    case Telegram::Service::kOther:
      break;
  }
  return "other";
}

bool ParseApdu(const unsigned char* apdu, std::size_t size, Telegram* t,
               std::string* error) {
  t->service = Telegram::Service::kOther;
  t->value_in_apci = false;
  t->tpci = 0;
  t->data.clear();
  if (size == 0) {
    *error = "no TPCI byte";
    return false;
  }
  t->tpci = apdu[0];
  // A control TPCI (connect, disconnect, acknowledge) has no APCI.
  const bool control = (apdu[0] & 0x80) != 0;
  if (control) {
    t->data.assign(apdu + 1, apdu + size);
    return true;
  }
  if (size < 2) {
    *error = "data TPCI without an APCI byte";
    return false;
  }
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
      t->data.assign(apdu + 1, apdu + size);
      return true;
  }
  if (t->service == Telegram::Service::kRead) {
    if (size != 2 || (apdu[1] & 0x3F) != 0) {
      // Not a plain group read: keep the bytes for display.
      t->data.assign(apdu + 2, apdu + size);
    }
    return true;
  }
  if (size == 2) {
    t->value_in_apci = true;
    t->data.assign(1, static_cast<unsigned char>(apdu[1] & 0x3F));
  } else {
    t->data.assign(apdu + 2, apdu + size);
  }
  return true;
}

}  // namespace morvane_value
