// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// One telegram as one line, as `log` prints it (and `monitor`): time,
// source, destination, service, value with its unit, and the group
// address's name, separated by tabs; or one JSON object with time, source,
// destination, service, dpt, value, text, name, bytes and record.

#ifndef MORVANE_VALUE_RECORDS_TELEGRAM_RECORD_H_
#define MORVANE_VALUE_RECORDS_TELEGRAM_RECORD_H_

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/codec.h"
#include "projects/address_map.h"
#include "telegrams/frame.h"

namespace morvane_value {

struct TelegramRecord {
  unsigned long number = 0;  // the record's number in the input
  std::string time;          // as the recording writes it; "" for none
  Frame frame;
};

struct DatapointType;

class TelegramRecordWriter {
 public:
  // map: the types and names of group addresses (may be empty); it must
  // outlive the writer, which looks each type up once.
  TelegramRecordWriter(const AddressMap& map, bool json);

  // Appends the line of record, with its newline, to out. Throws DataError
  // (out unchanged) when the value's size does not fit the address's type.
  void Write(const TelegramRecord& record, std::string& out) const;

 private:
  // What the lines of one map entry share, made once.
  struct Known {
    const DatapointType* type;  // null: not in the catalogue, or none
    std::string address;        // in the map's style, plain text
    std::string name;           // terminal-safe, or JSON ("null" for none)
    std::string ending;         // text lines: tab, name, newline
    // Text lines of a one-byte type: the index of its texts in _byte_texts
    // (shared by the entries of one type); -1 for none.
    int byte_texts = -1;
  };

  const Known* Find(const Telegram& t) const;
  int ByteTextsOf(const DatapointType* type);
  void AppendDestination(const Telegram& t, const Known* known,
                         std::string& out) const;
  void AppendTelegram(const TelegramRecord& record, std::string& out) const;

  const AddressMap& _map;
  bool _json;
  std::vector<Known> _known;  // parallel to _map.Entries()
  // By raw group address: 1 + the index in _known, 0 for none; empty for
  // an empty map.
  std::vector<std::uint32_t> _by_address;
  // Reused from one value to the next: no allocation per payload.
  mutable PayloadReader _payloads;
  mutable std::string _text;  // a value's text, for the JSON line
  // The text of each value of a one-byte type, decoded when first seen: a
  // recording repeats the few values of its switches and percentages.
  struct ByteTexts {
    const DatapointType* type;
    std::array<std::string, 256> text;
    std::bitset<256> decoded;
  };
  mutable std::vector<std::unique_ptr<ByteTexts>> _byte_texts;
  void AppendValue(const Known& known, const Telegram& t,
                   std::string& out) const;
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_RECORDS_TELEGRAM_RECORD_H_
