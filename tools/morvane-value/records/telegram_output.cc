// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Decoder, filter, table of last values and line writer together.

#include "records/telegram_output.h"

#include "records/telegram_csv.h"
#include "records/telegram_json.h"
#include "records/telegram_text.h"

namespace morvane_value {
namespace {

// Decodes records and passes them to a line writer chosen once from the requested form. Without
// last, Write appends a line at once; with last, KeepLast stores one record per group address in
// _last_seen, and End decodes the stored records again and writes them with their counts. End
// therefore belongs after the last Write.
std::unique_ptr<const TelegramLineWriter> LineWriter(
    const AddressMap& map, const RecordOptions& options) {
  switch (options.form) {
    case RecordForm::kJson:
      return std::make_unique<TelegramJsonWriter>(map);
    case RecordForm::kCsv:
      return std::make_unique<TelegramCsvWriter>(map, options.last);
    case RecordForm::kText:
      break;
  }
  return std::make_unique<TelegramTextWriter>(map);
}

bool IsRead(const TelegramRecord& record) {
  return record.frame.telegram.service == Telegram::Service::kRead;
}

}  // namespace

TelegramRecordWriter::TelegramRecordWriter(const AddressMap& map,
                                           const RecordOptions& options)
    : _decoder(map),
      _line(LineWriter(map, options)),
      _filter(options.filter),
      _last(options.last) {}

void TelegramRecordWriter::Begin(OutputBuffer* out) const { _line->Begin(out); }

bool TelegramRecordWriter::KeepLast(const TelegramRecord& record) {
  const Frame& frame = record.frame;
  if (frame.kind != Frame::Kind::kTelegram || !frame.telegram.group) {
    return true;
  }
  // The last value: a read counts, but does not replace a value seen.
  Last& last = _last_seen[frame.telegram.destination];
  // The first telegram is stored whatever it is; later a read replaces only another read. A read,
  // a write and a read leave the write stored, with a count of 3.
  if (last.count == 0 || !IsRead(record) || IsRead(last.record)) {
    last.record = record;
  }
  ++last.count;
  // Decodes the telegram that just arrived, not the stored one, so that Fitted counts it once; End
  // does not call Fitted.
  _decoder.Decode(record, &_fields);
  return Fitted();
}

void TelegramRecordWriter::End(OutputBuffer* out) {
  for (const auto& [address, last] : _last_seen) {
    _decoder.Decode(last.record, &_fields);
    _fields.count = last.count;
    _line->Append(_fields, out);
  }
}

std::string NotFittingNote(unsigned long count) {
  if (count == 0) return "";
  return std::to_string(count) +
         (count == 1 ? " telegram did not fit the type of its address"
                     : " telegrams did not fit the type of their address");
}

}  // namespace morvane_value
