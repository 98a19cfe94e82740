// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The text line of a telegram record.

#include "records/telegram_text.h"

#include <charconv>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>

#include "catalogue/catalogue.h"
#include "telegrams/address.h"
#include "telegrams/telegram.h"
#include "text/escape.h"
#include "text/few_bytes.h"

namespace morvane_value {
namespace {

// The services of a telegram, in the order of the pieces made for each
// entry.
constexpr Telegram::Service kServices[] = {
    Telegram::Service::kWrite, Telegram::Service::kResponse,
    Telegram::Service::kRead, Telegram::Service::kOther};

std::string_view OrDash(std::string_view text) {
  return text.empty() ? std::string_view("-") : text;
}

// Whether text is printable ASCII without a backslash: as AppendEscaped
// would write it.
bool IsPlain(std::string_view text) {
  for (const char c : text) {
    if (c < 0x20 || c > 0x7E || c == '\\') return false;
  }
  return true;
}

// Copies text to p and returns its end.
char* Put(char* p, std::string_view text) {
  return static_cast<char*>(CopyFewBytes(p, text.data(), text.size()));
}

}  // namespace

TelegramTextWriter::TelegramTextWriter(const AddressMap& map) {
  _entries.reserve(map.Entries().size());
  for (const GroupAddressEntry& e : map.Entries()) {
    Entry entry = {};
    entry.name = EscapeForTerminal(e.name);
    entry.type = e.dpt.empty() ? nullptr : FindDatapointType(e.dpt);
    entry.type_id = entry.type != nullptr ? entry.type->id : "";
    // The columns of a telegram to the entry that do not change: its
    // address as the decoder writes it, each service and the type; the
    // name and the newline.
    const std::string address = FormatGroupAddress(e.raw, map.style);
    for (std::size_t i = 0; i < std::size(kServices); ++i) {
      std::string middle(OrDash(address));
      middle += '\t';
      middle += ServiceName(kServices[i]);
      middle += '\t';
      middle +=
          entry.type != nullptr ? OrDash(entry.type_id) : std::string_view("-");
      middle += '\t';
      if (middle.size() <= Middle::kChars) {
        std::memcpy(entry.middles[i].text, middle.data(), middle.size());
        entry.middles[i].size = middle.size();
      }
    }
    entry.tail = '\t' + std::string(OrDash(entry.name)) + '\n';
    _entries.push_back(std::move(entry));
  }
  for (std::size_t i = 0; i < std::size(kServices); ++i) {
    _service_names[i] = ServiceName(kServices[i]);
  }
}

// Inline in Append, its one caller (a call of its own cost about 25
// instructions a line).
inline bool TelegramTextWriter::AppendUsual(const TelegramFields& f,
                                            OutputBuffer* out) const {
  std::size_t service = 0;
  while (service < std::size(kServices) &&
         f.service != _service_names[service]) {
    ++service;
  }
  if (service == std::size(kServices) || !IsPlain(f.time)) return false;
  std::string_view value = f.text;
  if (f.why != TelegramFields::Why::kDecoded) {
    _value.clear();
    AppendValueColumn(f, &_value);
    value = _value;
  }
  const std::string_view c0 = OrDash(f.time);
  const std::string_view c1 = OrDash(f.source);
  const Entry& entry = _entries[f.entry];
  const Middle& middle = entry.middles[service];
  const std::string_view c5 = OrDash(value);
  const std::string_view tail = entry.tail;
  const std::size_t size =
      c0.size() + c1.size() + middle.size + c5.size() + tail.size() + 2;
  if (middle.size == 0) return false;
  // Written in place; the middle is copied whole, into room after the line.
  char* p = Put(out->Room(size + Middle::kChars), c0);
  *p++ = '\t';
  p = Put(p, c1);
  *p++ = '\t';
  std::memcpy(p, middle.text, Middle::kChars);
  p += middle.size;
  p = Put(p, c5);
  Put(p, tail);
  out->Add(size);
  return true;
}

void TelegramTextWriter::Append(const TelegramFields& f,
                                OutputBuffer* out) const {
  // A telegram to an address of the map, as most are: the columns made
  // for the entry, when nothing else (a secure mark, a count) is to be
  // written.
  if (f.entry != TelegramFields::kNoEntry && f.secure == SecureMark::kNone &&
      f.count == 0 && f.type == _entries[f.entry].type && AppendUsual(f, out)) {
    return;
  }
  // The columns are written in place, each after its tab: a copy per
  // column. A time is printable ASCII as a rule, which needs no escape.
  std::string_view time = f.time;
  if (!IsPlain(time)) {
    _time.clear();
    AppendEscaped(time, &_time);
    time = _time;
  }
  std::string_view service = f.service;
  if (f.secure != SecureMark::kNone) {
    _service.clear();
    AppendServiceColumn(f, &_service);
    service = _service;
  }
  std::string_view value = f.text;
  if (f.why != TelegramFields::Why::kDecoded) {
    _value.clear();
    AppendValueColumn(f, &_value);
    value = _value;
  }
  char count[24];
  std::size_t count_size = 0;
  if (f.count != 0) {
    count[0] = '\t';
    count_size =
        1 + static_cast<std::size_t>(
                std::to_chars(count + 1, count + sizeof count, f.count).ptr -
                (count + 1));
  }
  // The columns as locals, not an array: an array of views is built with
  // stores that its loads cannot take over, which stalled each record.
  const std::string_view c0 = OrDash(time);
  const std::string_view c1 = OrDash(f.source);
  const std::string_view c2 = OrDash(f.destination);
  const std::string_view c3 = OrDash(service);
  std::string_view c4 = "-";
  if (f.type != nullptr) {
    c4 = OrDash(f.entry != TelegramFields::kNoEntry &&
                        f.type == _entries[f.entry].type
                    ? _entries[f.entry].type_id
                    : std::string_view(f.type->id));
  }
  const std::string_view c5 = OrDash(value);
  const std::string_view c6 = f.entry != TelegramFields::kNoEntry
                                  ? OrDash(_entries[f.entry].name)
                                  : std::string_view("-");
  // Seven columns, six tabs, the count and the newline.
  const std::size_t size = c0.size() + c1.size() + c2.size() + c3.size() +
                           c4.size() + c5.size() + c6.size() + 6 + count_size +
                           1;
  char* p = Put(out->Room(size), c0);
  *p++ = '\t';
  p = Put(p, c1);
  *p++ = '\t';
  p = Put(p, c2);
  *p++ = '\t';
  p = Put(p, c3);
  *p++ = '\t';
  p = Put(p, c4);
  *p++ = '\t';
  p = Put(p, c5);
  *p++ = '\t';
  p = Put(p, c6);
  p = Put(p, std::string_view(count, count_size));
  *p = '\n';
  out->Add(size);
}

}  // namespace morvane_value
