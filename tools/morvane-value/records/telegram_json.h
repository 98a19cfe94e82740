// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// A telegram record as one JSON object per line, with the members time,
// source, destination, service, dpt, value, text, name, bytes and record:
//   {"time":null,"source":"1.1.6","destination":"1/2/5","service":"write",
//    "dpt":"9.001","value":21.0,"text":"21.00 °C",
//    "name":"Living room temperature","bytes":"0C 1A","record":3}
// null for what the record does not have (no value: dpt, value and text).

#ifndef MORVANE_VALUE_RECORDS_TELEGRAM_JSON_H_
#define MORVANE_VALUE_RECORDS_TELEGRAM_JSON_H_

#include <string>
#include <vector>

#include "projects/address_map.h"
#include "records/telegram_record.h"

namespace morvane_value {

class TelegramJsonWriter : public TelegramLineWriter {
 public:
  // The fields written must come from a decoder of map.
  explicit TelegramJsonWriter(const AddressMap& map);

  void Append(const TelegramFields& fields, std::string& out) const override;

 private:
  // JSON strings, "null" for an empty name; parallel to the entries.
  std::vector<std::string> _names;
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_RECORDS_TELEGRAM_JSON_H_
