// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// A telegram record as one JSON object per line:
//   {"time":"2026-12-23T12:20:16.272+00:00","source":"1.1.6",
//    "destination":"1/2/5","service":"write","dpt":"9.001",
//    "dpt_source":"map","value":21.0,"text":"21.00 °C",
//    "name":"Living room temperature","bytes":"0C 1A","record":3,
//    "message_code":"L_Data.ind","priority":"low","hop_count":6,
//    "repeated":false,"frame":"standard"}
// null for what the record does not have. Bytes that do not fit the type
// have "value" and "text" null and "error" saying why; the control fields
// are there for frames that carry them, "count" in a table of last values.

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

  void Append(const TelegramFields& fields, OutputBuffer* out) const override;

 private:
  mutable std::string _line;  // the line put together, reused
  // JSON strings, "null" for an empty name; parallel to the entries.
  std::vector<std::string> _names;
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_RECORDS_TELEGRAM_JSON_H_
