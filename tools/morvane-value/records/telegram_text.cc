// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Telegram records as tab-separated text.

#include "records/telegram_text.h"

#include "text/escape.h"
#include "text/hex.h"

namespace morvane_value {

TelegramTextWriter::TelegramTextWriter(const AddressMap& map) {
  _names.reserve(map.Entries().size());
  for (const GroupAddressEntry& e : map.Entries()) {
    _names.push_back(EscapeForTerminal(e.name));
  }
}

void TelegramTextWriter::Append(const TelegramFields& f,
                                std::string& out) const {
  if (!f.time.empty()) {
    AppendEscaped(f.time, &out);
    out += '\t';
  }
  if (!f.telegram) {
    out += "-\t-\t";
    out += f.service;
    out += '\n';
    return;
  }
  out += f.source;
  out += '\t';
  out += f.destination;
  out += '\t';
  out += f.service;
  out += '\t';
  if (f.why == TelegramFields::Why::kDecoded) {
    out += f.text;
  } else {
    AppendHex(f.bytes, f.size, &out);
  }
  out += '\t';
  if (f.entry != TelegramFields::kNoEntry) out += _names[f.entry];
  out += '\n';
}

}  // namespace morvane_value
