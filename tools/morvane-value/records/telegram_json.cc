// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Telegram records as JSON objects.

#include "records/telegram_json.h"

#include "catalogue/catalogue.h"
#include "formats/codec.h"
#include "records/record_text.h"
#include "text/json_writer.h"

namespace morvane_value {

TelegramJsonWriter::TelegramJsonWriter(const AddressMap& map) {
  _names.reserve(map.Entries().size());
  for (const GroupAddressEntry& e : map.Entries()) {
    _names.push_back(e.name.empty() ? "null" : JsonString(e.name));
  }
}

void TelegramJsonWriter::Append(const TelegramFields& f,
                                std::string& out) const {
  JsonObject object(&out);
  object.StringOrNull("time", f.time);
  if (f.telegram) {
    object.String("source", f.source).String("destination", f.destination);
  } else {
    object.Null("source").Null("destination");
  }
  object.String("service", f.service);
  if (f.why == TelegramFields::Why::kDecoded) {
    object.String("dpt", f.type->id);
    AppendValueJson(*f.type, *f.value, object.Member("value"));
    object.String("text", f.text);
  } else {
    object.Null("dpt").Null("value").Null("text");
  }
  if (f.entry != TelegramFields::kNoEntry) {
    object.Raw("name", _names[f.entry]);
  } else {
    object.Null("name");
  }
  if (f.telegram) {
    object.Hex("bytes", f.bytes, f.size);
  } else {
    object.Null("bytes");
  }
  object.Integer("record", static_cast<long long>(f.number)).Close();
  out += '\n';
}

}  // namespace morvane_value
