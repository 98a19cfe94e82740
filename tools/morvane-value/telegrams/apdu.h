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
bool ParseApdu(const unsigned char* apdu, std::size_t size, Telegram* t,
               std::string* error);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_TELEGRAMS_APDU_H_
