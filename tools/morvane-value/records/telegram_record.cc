// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The line of one telegram: the address map gives the type and the name,
// the payload decoder the value.

#include "records/telegram_record.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "catalogue/catalogue.h"
#include "text/errors.h"
#include "formats/codec.h"
#include "formats/payload.h"
#include "formats/value.h"
#include "records/record_text.h"
#include "text/escape.h"
#include "text/hex.h"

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
      std::string hex;
      AppendHex(t.data.data(), t.data.size(), &hex);
      throw DataError("value " + hex + " in the APCI does not fit " +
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

// area.line.device written at `at` (up to 10 characters); the end.
char* WriteIndividual(std::uint16_t raw, char* at) {
  at = std::to_chars(at, at + 4, raw >> 12u).ptr;
  *at++ = '.';
  at = std::to_chars(at, at + 4, (raw >> 8u) & 15u).ptr;
  *at++ = '.';
  return std::to_chars(at, at + 4, raw & 0xFFu).ptr;
}

// area.line.device, formatted in one buffer and appended at once.
void AppendIndividual(std::uint16_t raw, std::string& out) {
  char text[16];
  out.append(text, static_cast<std::size_t>(WriteIndividual(raw, text) - text));
}

// Appends text and a tab to a line being built in a buffer of its own.
char* WriteField(std::string_view text, char* at) {
  at = std::copy(text.begin(), text.end(), at);
  *at++ = '\t';
  return at;
}

}  // namespace

TelegramRecordWriter::TelegramRecordWriter(const AddressMap& map, bool json)
    : _map(map), _json(json) {
  _known.reserve(map.Entries().size());
  for (const GroupAddressEntry& e : map.Entries()) {
    Known known;
    known.type = e.dpt.empty() ? nullptr : FindDatapointType(e.dpt);
    known.address = FormatGroupAddress(e.raw, map.style);
    if (json) {
      known.name = e.name.empty() ? "null" : JsonString(e.name);
    } else {
      known.name = EscapeForTerminal(e.name);
      known.ending = '\t' + known.name + '\n';
      if (known.type != nullptr && PayloadBits(*known.type) != 0 &&
          PayloadBits(*known.type) <= 8) {
        known.byte_texts = ByteTextsOf(known.type);
      }
    }
    _known.push_back(std::move(known));
  }
  if (!_known.empty()) {
    _by_address.assign(std::size_t{1} << 16, 0);
    // The first of equal addresses, as AddressMap::Find gives it.
    for (std::size_t i = _known.size(); i-- > 0;) {
      _by_address[map.Entries()[i].raw] = static_cast<std::uint32_t>(i + 1);
    }
  }
}

int TelegramRecordWriter::ByteTextsOf(const DatapointType* type) {
  for (std::size_t i = 0; i < _byte_texts.size(); ++i) {
    if (_byte_texts[i]->type == type) return static_cast<int>(i);
  }
  _byte_texts.push_back(std::make_unique<ByteTexts>());
  _byte_texts.back()->type = type;
  return static_cast<int>(_byte_texts.size() - 1);
}

void TelegramRecordWriter::AppendValue(const Known& known, const Telegram& t,
                                       std::string& out) const {
  const DatapointType& type = *known.type;
  if (known.byte_texts < 0 || t.data.size() != 1) {
    // Decoded in place: the text line needs no JSON and no copy.
    AppendValueText(type, _payloads.Decode(type, t.data.data(), t.data.size()),
                    &out);
    return;
  }
  ByteTexts& texts = *_byte_texts[static_cast<std::size_t>(known.byte_texts)];
  const unsigned char byte = t.data[0];
  if (!texts.decoded[byte]) {
    // A value that does not decode throws each time and is not kept.
    std::string text;
    AppendValueText(type, _payloads.Decode(type, &byte, 1), &text);
    texts.text[byte] = std::move(text);
    texts.decoded.set(byte);
  }
  out += texts.text[byte];
}

const TelegramRecordWriter::Known* TelegramRecordWriter::Find(
    const Telegram& t) const {
  if (!t.group || _by_address.empty()) return nullptr;
  const std::uint32_t at = _by_address[t.destination];
  return at == 0 ? nullptr : &_known[at - 1];
}

void TelegramRecordWriter::AppendDestination(const Telegram& t,
                                             const Known* known,
                                             std::string& out) const {
  if (known != nullptr) {
    out += known->address;
  } else if (t.group) {
    out += FormatGroupAddress(t.destination, _map.style);
  } else {
    AppendIndividual(t.destination, out);
  }
}

void TelegramRecordWriter::Write(const TelegramRecord& record,
                                 std::string& out) const {
  const std::size_t start = out.size();
  try {
    AppendTelegram(record, out);
  } catch (...) {
    out.resize(start);
    throw;
  }
}

void TelegramRecordWriter::AppendTelegram(const TelegramRecord& record,
                                          std::string& out) const {
  const Frame& frame = record.frame;
  const bool telegram = frame.kind == Frame::Kind::kTelegram;
  const Telegram& t = frame.telegram;
  const char* service = telegram                          ? ServiceName(t.service)
                        : frame.kind == Frame::Kind::kPoll ? "poll"
                                                           : frame.what;
  const Known* known = telegram ? Find(t) : nullptr;
  const bool carries_value = telegram &&
                             (t.service == Telegram::Service::kWrite ||
                              t.service == Telegram::Service::kResponse);
  const DatapointType* type =
      carries_value && known != nullptr ? known->type : nullptr;
  if (type != nullptr) CheckValueSize(t, *type);
  if (_json) {
    Value value;
    if (type != nullptr) {
      value = _payloads.Decode(*type, t.data.data(), t.data.size());
    }
    out += "{\"time\":";
    out += record.time.empty() ? std::string("null") : JsonString(record.time);
    out += ",\"source\":";
    if (telegram) {
      out += '"';
      AppendIndividual(t.source, out);
      out += '"';
    } else {
      out += "null";
    }
    out += ",\"destination\":";
    if (telegram) {
      out += '"';  // addresses need no JSON escapes
      AppendDestination(t, known, out);
      out += '"';
    } else {
      out += "null";
    }
    out += ",\"service\":\"";
    out += service;
    out += "\",\"dpt\":";
    if (type != nullptr) {
      out += JsonString(type->id);
      out += ",\"value\":";
      AppendValueJson(*type, value, &out);
      out += ",\"text\":";
      _text.clear();
      AppendValueText(*type, value, &_text);
      out += JsonString(_text);
    } else {
      out += "null,\"value\":null,\"text\":null";
    }
    out += ",\"name\":";
    out += known ? known->name : std::string("null");
    out += ",\"bytes\":";
    if (telegram) {
      out += '"';
      AppendHex(t.data.data(), t.data.size(), &out);
      out += '"';
    } else {
      out += "null";
    }
    out += ",\"record\":";
    out += std::to_string(record.number);
    out += "}\n";
    return;
  }
  if (!record.time.empty()) {
    AppendEscaped(record.time, &out);
    out += '\t';
  }
  if (!telegram) {
    out += "-\t-\t";
    out += service;
    out += '\n';
    return;
  }
  // Source, destination and service put together in one buffer (each is
  // a few characters), then appended at once.
  const std::string_view service_text(service);
  if (known != nullptr && known->address.size() + service_text.size() < 48) {
    char head[80];
    char* at = WriteIndividual(t.source, head);
    *at++ = '\t';
    at = WriteField(known->address, at);
    at = WriteField(service_text, at);
    out.append(head, static_cast<std::size_t>(at - head));
  } else {
    AppendIndividual(t.source, out);
    out += '\t';
    AppendDestination(t, known, out);
    out += '\t';
    out += service;
    out += '\t';
  }
  if (type != nullptr) {
    AppendValue(*known, t, out);
  } else {
    AppendHex(t.data.data(), t.data.size(), &out);
  }
  if (known != nullptr) {
    out += known->ending;
  } else {
    out += "\t\n";
  }
}

}  // namespace morvane_value
