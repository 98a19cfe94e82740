// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The secure group telegrams of a recording or a bus opened with the keys
// of a keyring before they are decoded: a telegram whose MAC checks out
// becomes its plain APDU, marked secure; one without a key, or whose MAC
// does not match, keeps its bytes and is marked so. Every secure telegram
// stays a record: a replay is decoded and marked, never dropped.

#ifndef MORVANE_VALUE_RECORDS_SECURE_RECORD_H_
#define MORVANE_VALUE_RECORDS_SECURE_RECORD_H_

#include <memory>
#include <string>

#include "projects/keyring.h"
#include "records/telegram_record.h"

namespace morvane_value {

class SecureRecordOpener {
 public:
  // keyring must outlive the opener. seed_from_devices: the devices'
  // sequence numbers of the keyring count as the last valid ones (a live
  // bus); a recording may be older than the keyring, so not there.
  SecureRecordOpener(const Keyring& keyring, bool seed_from_devices);
  ~SecureRecordOpener();
  SecureRecordOpener(const SecureRecordOpener&) = delete;
  SecureRecordOpener& operator=(const SecureRecordOpener&) = delete;

  // Opens record's telegram if it is a secure group telegram, and marks
  // it (record.secure, record.sequence); leaves other records as they
  // are. False with a message in error for a secure APDU that cannot be
  // read: shorter than its header and MAC, longer than 255 bytes, of an
  // unknown service or algorithm, or whose plain APDU is none.
  bool Open(TelegramRecord* record, std::string* error);

 private:
  struct State;
  std::unique_ptr<State> _state;
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_RECORDS_SECURE_RECORD_H_
