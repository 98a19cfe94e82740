// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// A telegram record as a CSV row (RFC 4180, rows ending in CRLF) after a
// header row: the columns of text and the bytes,
//   time,source,destination,service,dpt,value,name,bytes
// (and count in a table of last values), empty where the record has
// nothing, so that a spreadsheet opens it as it is.

#ifndef MORVANE_VALUE_RECORDS_TELEGRAM_CSV_H_
#define MORVANE_VALUE_RECORDS_TELEGRAM_CSV_H_

#include <string>
#include <vector>

#include "projects/address_map.h"
#include "records/telegram_record.h"

namespace morvane_value {

class TelegramCsvWriter : public TelegramLineWriter {
 public:
  // The fields written must come from a decoder of map; counted: the rows
  // of a table of last values, with their count.
  TelegramCsvWriter(const AddressMap& map, bool counted);

  void Begin(OutputBuffer* out) const override;
  void Append(const TelegramFields& fields, OutputBuffer* out) const override;

 private:
  std::vector<std::string> _names;  // terminal-safe, parallel to the entries
  bool _counted;
  mutable std::string _row;  // the row put together, reused
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_RECORDS_TELEGRAM_CSV_H_
