// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The messages of an APDU that cannot be read, and the services' names.

#include "telegrams/apdu.h"

#include "text/message_words.h"

namespace morvane_value {

bool ApduFault(ApduFaultKind kind, std::size_t size, std::string* error) {
  switch (kind) {
    case ApduFaultKind::kNoTpci:
      *error = "no TPCI byte";
      break;
    case ApduFaultKind::kNoApci:
      *error = "data TPCI without an APCI byte";
      break;
    case ApduFaultKind::kTooLong:
      *error = ByteCount(size) + " are more than any APDU holds (" +
               ByteCount(kMaxApduBytes) + ")";
      break;
  }
  return false;
}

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

}  // namespace morvane_value
