// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The text line of a telegram record.

#include "records/telegram_text.h"

#include "text/escape.h"
#include "text/numbers.h"

namespace morvane_value {
namespace {

// Appends text and a tab, "-" for nothing.
void AppendColumn(std::string_view text, std::string* out) {
  if (text.empty()) {
    out->push_back('-');
  } else {
    out->append(text);
  }
  out->push_back('\t');
}

}  // namespace

TelegramTextWriter::TelegramTextWriter(const AddressMap& map) {
  _names.reserve(map.Entries().size());
  for (const GroupAddressEntry& e : map.Entries()) {
    _names.push_back(EscapeForTerminal(e.name));
  }
}

void TelegramTextWriter::Append(const TelegramFields& f,
                                std::string* out) const {
  if (f.time.empty()) {
    out->append("-\t");
  } else {
    AppendEscaped(f.time, out);
    out->push_back('\t');
  }
  AppendColumn(f.source, out);
  AppendColumn(f.destination, out);
  if (f.secure == SecureMark::kNone) {
    AppendColumn(f.service, out);
  } else {
    AppendServiceColumn(f, out);
    out->push_back('\t');
  }
  AppendColumn(f.type != nullptr ? f.type->id : "", out);
  const std::size_t value = out->size();
  AppendValueColumn(f, out);
  if (out->size() == value) out->push_back('-');
  out->push_back('\t');
  if (f.entry != TelegramFields::kNoEntry && !_names[f.entry].empty()) {
    out->append(_names[f.entry]);
  } else {
    out->push_back('-');
  }
  if (f.count != 0) {
    out->push_back('\t');
    AppendInteger(static_cast<long long>(f.count), out);
  }
  out->push_back('\n');
}

}  // namespace morvane_value
