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

// Writes a telegram record as one JSON object on its own line. The constructor turns the names of
// the map into finished JSON once, and Append copies one in by the index f.entry. Basic members
// are written as null when the record lacks them, while the error, control, secure and count
// members are left out when they do not apply.
TelegramJsonWriter::TelegramJsonWriter(const AddressMap& map) {
  _names.reserve(map.Entries().size());
  for (const GroupAddressEntry& e : map.Entries()) {
    // The bare word null is stored without quotes, because Append inserts the entry raw.
    _names.push_back(e.name.empty() ? "null" : JsonString(e.name));
  }
}

void TelegramJsonWriter::Append(const TelegramFields& f,
                                OutputBuffer* out) const {
  _line.clear();
  JsonObject object(&_line);
  object.StringOrNull("time", f.time);
  if (f.telegram) {
    object.String("source", f.source).String("destination", f.destination);
  } else {
    object.Null("source").Null("destination");
  }
  object.String("service", f.service);
  if (f.type != nullptr) {
    object.String("dpt", f.type->id);
  } else {
    object.Null("dpt");
  }
  if (f.dpt_source != nullptr) {
    object.String("dpt_source", f.dpt_source);
  } else {
    object.Null("dpt_source");
  }
  if (f.why == TelegramFields::Why::kDecoded) {
    AppendValueJson(*f.type, *f.value, object.Member("value"));
    object.String("text", f.text);
  } else {
    object.Null("value").Null("text");
    if (f.why == TelegramFields::Why::kDoesNotDecode) {
      object.String("error", f.text);
    }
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
  object.Integer("record", static_cast<long long>(f.number));
  if (f.control != nullptr) {
    const Frame::Control& c = *f.control;
    if (*c.message_code != '\0') object.String("message_code", c.message_code);
    object.String("priority", c.priority)
        .Integer("hop_count", c.hop_count)
        .Bool("repeated", c.repeated)
        .String("frame", c.extended ? "extended" : "standard");
  }
  if (f.secure != SecureMark::kNone) {
    object.String("secure", SecureMarkText(f.secure))
        .Integer("sequence", static_cast<long long>(f.sequence));
  }
  if (f.count != 0) object.Integer("count", static_cast<long long>(f.count));
  object.Close();
  _line.push_back('\n');
  out->Append(_line);
}

}  // namespace morvane_value
