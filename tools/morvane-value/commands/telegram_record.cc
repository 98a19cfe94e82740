// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The line of one telegram: the address map gives the type and the name,
// the payload decoder the value.

#include "commands/telegram_record.h"

#include <cstdio>

#include "catalogue/catalogue.h"
#include "errors.h"
#include "formats/payload.h"
#include "commands/record_text.h"
#include "text/escape.h"

namespace morvane_value {
namespace {

std::string SizeText(std::size_t bytes) {
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

// Throws DataError when the telegram's value cannot be one of type.
void CheckValueSize(const Telegram& t, const DatapointType& type) {
  const unsigned int bits = PayloadBits(type);
  if (bits <= 6) {
    if (!t.value_in_apci) {
      throw DataError("value of " + SizeText(t.data.size()) +
                      " after the APCI; " + type.id + " takes " +
                      std::to_string(bits) + (bits == 1 ? " bit" : " bits") +
                      " in the APCI");
    }
    if (t.data[0] >> bits != 0) {
      throw DataError("value " + HexBytes(t.data) + " in the APCI does not fit " +
                      type.id + " (" + std::to_string(bits) +
                      (bits == 1 ? " bit)" : " bits)"));
    }
    return;
  }
  const std::size_t expected = (bits + 7) / 8;
  if (t.value_in_apci) {
    throw DataError(std::string("value in the APCI; ") + type.id + " takes " +
                    SizeText(expected));
  }
  if (t.data.size() != expected) {
    throw DataError("value of " + SizeText(t.data.size()) + "; " + type.id +
                    " takes " + SizeText(expected));
  }
}

struct Fields {
  std::string source, destination, service;
  const char* dpt = nullptr;  // the type the value was decoded with
  DecodedPayload value;       // text and json empty when not decoded
  std::string bytes;
  const std::string* name = nullptr;
};

Fields TelegramFields(const Telegram& t, const AddressMap& map) {
  Fields f;
  f.source = FormatIndividualAddress(t.source);
  f.destination = t.group ? FormatGroupAddress(t.destination, map.style)
                          : FormatIndividualAddress(t.destination);
  f.service = ServiceName(t.service);
  f.bytes = HexBytes(t.data);
  const GroupAddressEntry* entry = t.group ? map.Find(t.destination) : nullptr;
  if (entry == nullptr) return f;
  if (!entry->name.empty()) f.name = &entry->name;
  const bool carries_value = t.service == Telegram::Service::kWrite ||
                             t.service == Telegram::Service::kResponse;
  const DatapointType* type =
      entry->dpt.empty() ? nullptr : FindDatapointType(entry->dpt);
  if (!carries_value || type == nullptr) return f;
  CheckValueSize(t, *type);
  f.dpt = type->id;
  f.value = DecodePayload(*type, t.data.data(), t.data.size());
  return f;
}

void AppendJsonMember(std::string& out, const char* name,
                      const std::string& json) {
  out += '"';
  out += name;
  out += "\":";
  out += json;
  out += ',';
}

std::string JsonOrNull(const std::string* text) {
  return text == nullptr ? "null" : JsonString(*text);
}

}  // namespace

void TelegramRecordWriter::Write(const TelegramRecord& record,
                                 std::string& out) const {
  Fields f;
  if (record.frame.kind == Frame::Kind::kTelegram) {
    f = TelegramFields(record.frame.telegram, _map);
  } else {
    f.service = record.frame.kind == Frame::Kind::kPoll ? "poll"
                                                        : record.frame.what;
  }
  const bool has_addresses = record.frame.kind == Frame::Kind::kTelegram;
  if (_json) {
    out += '{';
    AppendJsonMember(out, "time",
                     record.time.empty() ? "null" : JsonString(record.time));
    AppendJsonMember(out, "source",
                     has_addresses ? JsonString(f.source) : "null");
    AppendJsonMember(out, "destination",
                     has_addresses ? JsonString(f.destination) : "null");
    AppendJsonMember(out, "service", JsonString(f.service));
    AppendJsonMember(out, "dpt", f.dpt ? JsonString(f.dpt) : "null");
    AppendJsonMember(out, "value", f.dpt ? f.value.json : "null");
    AppendJsonMember(out, "text", f.dpt ? JsonString(f.value.text) : "null");
    AppendJsonMember(out, "name", JsonOrNull(f.name));
    AppendJsonMember(out, "bytes",
                     has_addresses ? JsonString(f.bytes) : "null");
    out += "\"record\":";
    out += std::to_string(record.number);
    out += "}\n";
    return;
  }
  if (!record.time.empty()) {
    out += EscapeForTerminal(record.time);
    out += '\t';
  }
  out += has_addresses ? f.source : "-";
  out += '\t';
  out += has_addresses ? f.destination : "-";
  out += '\t';
  out += f.service;
  if (has_addresses) {
    out += '\t';
    out += f.dpt ? f.value.text : f.bytes;
    out += '\t';
    if (f.name) out += EscapeForTerminal(*f.name);
  }
  out += '\n';
}

}  // namespace morvane_value
