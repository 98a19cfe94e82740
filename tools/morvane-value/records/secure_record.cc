// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// SecureRecordOpener: KeyringDecryptor over telegram records.

#include "records/secure_record.h"

#include <vector>

#include "telegrams/apdu.h"
#include "telegrams/secure_apdu.h"

namespace morvane_value {

#if MORVANE_VALUE_SECURE
struct SecureRecordOpener::State {
  explicit State(const Keyring& keyring) : decryptor(keyring) {}
  KeyringDecryptor decryptor;
  std::vector<unsigned char> apdu;  // the secure APDU, TPCI first
};

SecureRecordOpener::SecureRecordOpener(const Keyring& keyring,
                                       bool seed_from_devices)
    : _state(std::make_unique<State>(keyring)) {
  if (seed_from_devices) _state->decryptor.SeedFromDevices();
}

bool SecureRecordOpener::Open(TelegramRecord* record, std::string* error) {
  record->secure = SecureMark::kNone;
  record->sequence = 0;
  Frame& frame = record->frame;
  Telegram& t = frame.telegram;
  if (frame.kind != Frame::Kind::kTelegram || !t.group ||
      t.service != Telegram::Service::kOther) {
    return true;
  }
  // An APDU of service "other" keeps every byte after its TPCI.
  std::vector<unsigned char>& apdu = _state->apdu;
  apdu.assign(1, t.tpci);
  apdu.insert(apdu.end(), t.data.begin(), t.data.end());
  if (!IsSecureApdu(apdu.data(), apdu.size())) return true;
  SecureFrame secure;
  secure.source = t.source;
  secure.destination = t.destination;
  // Without its control fields (knxd's group socket) a telegram counts as
  // a standard frame, whose frame format is 0.
  secure.frame_format = frame.control.known ? frame.control.frame_format : 0;
  const SecureResult result =
      _state->decryptor.Open(secure, apdu.data(), apdu.size());
  switch (result.status) {
    case SecureStatus::kNotSecure:
      return true;
    case SecureStatus::kTooShort:
    case SecureStatus::kTooLong:
    case SecureStatus::kUnknownService:
    case SecureStatus::kUnknownAlgorithm:
      *error = SecureStatusText(result.status);
      return false;
    case SecureStatus::kNoKey:
      record->secure = SecureMark::kNoKey;
      record->sequence = result.parts.sequence_number;
      return true;
    case SecureStatus::kMacMismatch:
      record->secure = SecureMark::kMacFailed;
      record->sequence = result.parts.sequence_number;
      return true;
    case SecureStatus::kOpened:
    case SecureStatus::kAuthenticatedOnly:
      break;
  }
  std::string why;
  if (!ParseApdu(result.apdu.data(), result.apdu.size(), &t, &why)) {
    *error = "secure APDU whose plain APDU is none: " + why;
    return false;
  }
  record->secure = result.status == SecureStatus::kAuthenticatedOnly
                       ? SecureMark::kAuthenticatedOnly
                   : result.replay ? SecureMark::kReplay
                                   : SecureMark::kDecrypted;
  record->sequence = result.parts.sequence_number;
  return true;
}
#else
// Without libcrypto no keyring is ever loaded (LoadKeyring says so), so
// there is nothing to open.
struct SecureRecordOpener::State {};

SecureRecordOpener::SecureRecordOpener(const Keyring&, bool) {}

bool SecureRecordOpener::Open(TelegramRecord*, std::string*) { return true; }
#endif

SecureRecordOpener::~SecureRecordOpener() = default;

}  // namespace morvane_value
