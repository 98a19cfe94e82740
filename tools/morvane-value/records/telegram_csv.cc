// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The CSV row of a telegram record.

#include "records/telegram_csv.h"

#include "text/csv.h"
#include "text/escape.h"
#include "text/hex.h"
#include "text/numbers.h"

namespace morvane_value {

// Writes telegram records as CSV rows whose fields follow the order of the header from Begin. The
// constructor escapes the names of the map once, and Append picks one by the index f.entry, so the
// fields must be decoded with the same map entries. Begin and Append both look at _counted, which
// keeps header and rows equally wide.
TelegramCsvWriter::TelegramCsvWriter(const AddressMap& map, bool counted)
    : _counted(counted) {
  _names.reserve(map.Entries().size());
  for (const GroupAddressEntry& e : map.Entries()) {
    _names.push_back(EscapeForTerminal(e.name));
  }
}

void TelegramCsvWriter::Begin(OutputBuffer* out) const {
  out->Append("time,source,destination,service,dpt,value,name,bytes");
  if (_counted) out->Append(",count");
  out->Append(kCsvRowEnd);
}

void TelegramCsvWriter::Append(const TelegramFields& f,
                               OutputBuffer* row) const {
  std::string* const out = &_row;
  out->clear();
  std::string time;
  AppendEscaped(f.time, &time);
  AppendCsvField(time, out);
  out->push_back(',');
  AppendCsvField(f.source, out);
  out->push_back(',');
  AppendCsvField(f.destination, out);
  out->push_back(',');
  if (f.secure == SecureMark::kNone) {
    AppendCsvField(f.service, out);
  } else {
    std::string service;
    AppendServiceColumn(f, &service);
    AppendCsvField(service, out);
  }
  out->push_back(',');
  if (f.type != nullptr) AppendCsvField(f.type->id, out);
  out->push_back(',');
  std::string value;
  AppendValueColumn(f, &value);
  AppendCsvField(value, out);
  out->push_back(',');
  if (f.entry != TelegramFields::kNoEntry) AppendCsvField(_names[f.entry], out);
  out->push_back(',');
  AppendHex(f.bytes, f.size, out);
  if (_counted) {
    out->push_back(',');
    AppendInteger(static_cast<long long>(f.count), out);
  }
  out->append(kCsvRowEnd);
  row->Append(*out);
}

}  // namespace morvane_value
