// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The records `log`, `monitor` and `read` print: every telegram decoded
// with the types and names of a map and written as text, JSON or CSV.
// Every telegram that arrives is one record: one whose bytes do not fit the
// type of its address is written with its bytes and why, and counted.
// --filter keeps the telegrams to some group addresses; --last writes,
// instead of each telegram, one record per group address at the end: its
// last value (its last telegram that is no read, if any) and how many
// telegrams there were, as knxd's group cache keeps them.

#ifndef MORVANE_VALUE_RECORDS_TELEGRAM_OUTPUT_H_
#define MORVANE_VALUE_RECORDS_TELEGRAM_OUTPUT_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "projects/address_map.h"
#include "records/address_filter.h"
#include "records/record_form.h"
#include "records/telegram_record.h"

namespace morvane_value {

struct RecordOptions {
  RecordForm form = RecordForm::kText;
  AddressFilter filter;  // the group addresses shown; all by default
  bool last = false;     // a table of last values at the end instead
};

// Single-threaded: the decoder's buffers and the fields are reused from one
// record to the next.
class TelegramRecordWriter {
 public:
  // map: the types and names of group addresses (may be empty); it must
  // outlive the writer.
  TelegramRecordWriter(const AddressMap& map, const RecordOptions& options);

  // Appends what stands before the first record (the CSV header row).
  void Begin(OutputBuffer* out) const;

  // Appends the line of record, with its newline, unless the filter leaves
  // it out or a table of last values is being made. False when the
  // telegram's bytes do not fit the type of its address.
  bool Write(const TelegramRecord& record, OutputBuffer* out) {
    // The filter inline: a record it leaves out stops here.
    const Frame& frame = record.frame;
    if (!_filter.MatchesAll() &&
        !(frame.kind == Frame::Kind::kTelegram && frame.telegram.group &&
          _filter.Matches(frame.telegram.destination))) {
      return true;
    }
    if (_last) return KeepLast(record);
    _decoder.Decode(record, &_fields);
    _line->Append(_fields, out);
    return Fitted();
  }

  // With last: appends the table, sorted by address. Otherwise nothing.
  void End(OutputBuffer* out);

  // The telegrams written whose bytes did not fit their address's type.
  unsigned long not_fitting() const { return _not_fitting; }

 private:
  // Write of a record the filter keeps, with last: into the table.
  bool KeepLast(const TelegramRecord& record);
  // Whether the bytes of the record decoded last fit its type; counts those
  // that do not.
  bool Fitted() {
    if (_fields.why != TelegramFields::Why::kDoesNotDecode) return true;
    ++_not_fitting;
    return false;
  }

  struct Last {
    TelegramRecord record;
    unsigned long count = 0;
  };

  TelegramDecoder _decoder;
  TelegramFields _fields;
  std::unique_ptr<const TelegramLineWriter> _line;
  AddressFilter _filter;
  bool _last;
  std::map<std::uint16_t, Last> _last_seen;  // with last
  unsigned long _not_fitting = 0;
};

// "3 telegrams did not fit the type of their address", for standard error
// at the end; "" for none.
std::string NotFittingNote(unsigned long count);

}  // namespace morvane_value

#endif  // MORVANE_VALUE_RECORDS_TELEGRAM_OUTPUT_H_
