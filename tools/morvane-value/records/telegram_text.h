// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// A telegram record as a line of text: seven columns separated by tabs,
// whatever the source,
//   time  source  destination  service  datapoint type  value  name
// with "-" where the record has nothing (no time in a recording without
// times, no type, no name; no addresses for an acknowledge). The value is
// the value as `decode` prints it, the bytes where the address has no
// type, the bytes and why where they do not fit it. In a table of last
// values an eighth column counts the telegrams.

#ifndef MORVANE_VALUE_RECORDS_TELEGRAM_TEXT_H_
#define MORVANE_VALUE_RECORDS_TELEGRAM_TEXT_H_

#include <string>
#include <string_view>
#include <vector>

#include "projects/address_map.h"
#include "records/telegram_record.h"

namespace morvane_value {

class TelegramTextWriter : public TelegramLineWriter {
 public:
  // The fields written must come from a decoder of map (which writes an
  // entry's destination as the map's style has it).
  explicit TelegramTextWriter(const AddressMap& map);

  void Append(const TelegramFields& fields, OutputBuffer* out) const override;

 private:
  // Appends the line of a telegram to an entry (no secure mark, no count)
  // from the pieces made for the entry; false, out unchanged, when it is
  // not such a line.
  bool AppendUsual(const TelegramFields& fields, OutputBuffer* out) const;

  // Columns of a fixed room, taken by a line in one copy of that size.
  struct Middle {
    static constexpr std::size_t kChars = 32;
    char text[kChars];
    std::size_t size;
  };
  // What a line shows of an entry, one piece per entry of the map.
  struct Entry {
    std::string name;  // terminal-safe
    // The type as the decoder finds it (null for none), and its id, so
    // that a line needs no strlen of it.
    const DatapointType* type;
    std::string_view type_id;
    // For each service (write, response, read, other):
    // "destination<TAB>service<TAB>type<TAB>", in a piece of a fixed size
    // that a line takes in one copy of that size (size 0: too long for it,
    // the line is put together column by column); and "<TAB>name<NL>".
    Middle middles[4];
    std::string tail;
  };
  std::vector<Entry> _entries;         // parallel to the map's
  const char* _service_names[4] = {};  // ServiceName of each, in that order
  mutable std::string _value;          // a value column that is no value's text
  mutable std::string _time;           // a time that needs escapes
  mutable std::string _service;        // a service with its secure mark
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_RECORDS_TELEGRAM_TEXT_H_
