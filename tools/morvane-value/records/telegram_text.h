// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// A telegram record as a line of text: time (when the recording has one),
// source, destination, service, the value with its unit (the bytes when
// there is none) and the address's name, separated by tabs. A frame that is
// no telegram shows "-" for its addresses, then its service.

#ifndef MORVANE_VALUE_RECORDS_TELEGRAM_TEXT_H_
#define MORVANE_VALUE_RECORDS_TELEGRAM_TEXT_H_

#include <string>
#include <vector>

#include "projects/address_map.h"
#include "records/telegram_record.h"

namespace morvane_value {

class TelegramTextWriter : public TelegramLineWriter {
 public:
  // The fields written must come from a decoder of map.
  explicit TelegramTextWriter(const AddressMap& map);

  void Append(const TelegramFields& fields, std::string& out) const override;

 private:
  std::vector<std::string> _names;  // terminal-safe, parallel to the entries
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_RECORDS_TELEGRAM_TEXT_H_
