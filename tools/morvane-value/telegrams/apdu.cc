// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// TPCI/APCI decoding of an APDU.

#include "telegrams/apdu.h"

#include "text/message_words.h"

namespace morvane_value {
namespace {

// Splits an APDU into its transport byte, service and data, and names services for output.
// ParseApdu clears the fields it fills, rejects impossible lengths, then lets the control bit and
// the four APCI bits decide where the data starts: at the second byte for control frames and other
// services, after it or in its low bits for group services.
[[gnu::cold, gnu::noinline]] bool TooLong(std::size_t size,
                                          std::string* error) {
  *error = ByteCount(size) + " are more than any APDU holds (" +
           ByteCount(kMaxApduBytes) + ")";
  return false;
}

}  // namespace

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
  // Reset before any check, so a reused Telegram keeps no old service or data after a failure. The
  // addresses are left alone: the frame readers set them before calling.
  t->service = Telegram::Service::kOther;
  t->value_in_apci = false;
  t->tpci = 0;
  t->data.clear();
  if (size == 0) {
    *error = "no TPCI byte";
    return false;
  }
  if (size > kMaxApduBytes) return TooLong(size, error);
  t->tpci = apdu[0];
  // A control TPCI (connect, disconnect, acknowledge) has no APCI.
  const bool control = (apdu[0] & 0x80) != 0;
  if (control) {
    t->data.assign(apdu + 1, size - 1);
    return true;
  }
  if (size < 2) {
    *error = "data TPCI without an APCI byte";
    return false;
  }
  // Two low bits of the first byte, then two high bits of the second: 00 81 gives 0 << 2 | 2 = 2,
  // a write.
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
      // Starts at the second byte, because its low six bits have not been interpreted here.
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
  // The flag keeps two forms apart that leave equal data: 00 81 and 00 80 01 both store the single
  // byte 1, but only the first sets value_in_apci.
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
