// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// The line of one telegram: the address map gives the type and the name,
// the payload decoder the value.

#include "commands/telegram_record.h"

#include <charconv>
#include <cstdint>

#include "catalogue/catalogue.h"
#include "errors.h"
#include "formats/codec.h"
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
  // The payload width of the type decides where the value must sit: up to six bits travel inside
  // the APCI itself, anything wider follows it as whole bytes. Both mismatches are refused, so a
  // type from the map that disagrees with the telegram gives an error and not a wrong value.
  const unsigned int bits = PayloadBits(type);
  if (bits <= 6) {
    if (!t.value_in_apci) {
      throw DataError("value of " + SizeText(t.data.size()) +
                      " after the APCI; " + type.id + " takes " +
                      std::to_string(bits) + (bits == 1 ? " bit" : " bits") +
                      " in the APCI");
    }
    // Bits above the type's width must be zero. For a 1-bit type 0x01 >> 1 is 0 and passes, while
    // 0x02 >> 1 is 1 and throws. This reads data[0], so a telegram with value_in_apci set must
    // hold at least one byte.
    if (t.data[0] >> bits != 0) {
      throw DataError("value " + HexBytes(t.data) + " in the APCI does not fit " +
                      type.id + " (" + std::to_string(bits) +
                      (bits == 1 ? " bit)" : " bits)"));
    }
    return;
  }
  // Rounds up to whole bytes: 7 bits take 1 byte, 24 bits take 3.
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

// The buffer holds eight digits and the result of to_chars is not checked for overflow, so n must
// stay below 100000000. The callers here pass at most 255.
void AppendNumber(unsigned int n, std::string& out) {
  char digits[8];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, end);
}

// Splits 16 bits into 4, 4 and 8: 0x110A becomes 1.1.10.
void AppendIndividual(std::uint16_t raw, std::string& out) {
  AppendNumber(raw >> 12u, out);
  out += '.';
  AppendNumber((raw >> 8u) & 15u, out);
  out += '.';
  AppendNumber(raw & 0xFFu, out);
}

}  // namespace

// Address and name are formatted once per map entry here, so that writing a record merely appends
// them. One Known is pushed for each entry, in the order of Entries(), because Find uses an
// entry's position as the index into _known.
TelegramRecordWriter::TelegramRecordWriter(const AddressMap& map, bool json)
    : _map(map), _json(json) {
  _known.reserve(map.Entries().size());
  for (const GroupAddressEntry& e : map.Entries()) {
    Known known;
    // A null type, here for an entry without a datapoint type, makes AppendTelegram write the raw
    // bytes in text and null for dpt, value and text in JSON.
    known.type = e.dpt.empty() ? nullptr : FindDatapointType(e.dpt);
    known.address = FormatGroupAddress(e.raw, map.style);
    // For JSON the stored name is a finished token, quotes or null included, and is later appended
    // without further escaping.
    if (json) {
      known.name = e.name.empty() ? "null" : JsonString(e.name);
    } else {
      known.name = EscapeForTerminal(e.name);
    }
    _known.push_back(std::move(known));
  }
}

const TelegramRecordWriter::Known* TelegramRecordWriter::Find(
    const Telegram& t) const {
  // An individual address is also 16 bits and could equal a group address of the map, so it is not
  // looked up.
  if (!t.group) return nullptr;
  const GroupAddressEntry* entry = _map.Find(t.destination);
  // The pointer difference is the entry's index. It holds as long as the map's entries are neither
  // reordered nor resized after construction.
  return entry == nullptr ? nullptr
                          : &_known[static_cast<std::size_t>(
                                entry - _map.Entries().data())];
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
  // A text line can fail in the value decoder after its time and addresses are already appended.
  // Cutting out back to its old length keeps the earlier lines intact and leaves no half line
  // behind.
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
  // Other services, such as a read, have no value to decode even when the address has a type, so
  // type stays null for them.
  const bool carries_value = telegram &&
                             (t.service == Telegram::Service::kWrite ||
                              t.service == Telegram::Service::kResponse);
  const DatapointType* type =
      carries_value && known != nullptr ? known->type : nullptr;
  // Has to come before both decoding paths below, which hand the type and the raw bytes to the
  // decoder.
  if (type != nullptr) CheckValueSize(t, *type);
  if (_json) {
    DecodedPayload value;
    if (type != nullptr) value = DecodePayload(*type, t.data.data(), t.data.size());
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
    out += type ? JsonString(type->id) : std::string("null");
    out += ",\"value\":";
    // value.json is already JSON and goes in unquoted, whereas value.text is plain text and has to
    // be made a string literal.
    out += type ? value.json : std::string("null");
    out += ",\"text\":";
    out += type ? JsonString(value.text) : std::string("null");
    out += ",\"name\":";
    out += known ? known->name : std::string("null");
    out += ",\"bytes\":";
    if (telegram) {
      out += '"';
      AppendHexBytes(t.data, out);
      out += '"';
    } else {
      out += "null";
    }
    out += ",\"record\":";
    out += std::to_string(record.number);
    out += "}\n";
    return;
  }
  // Without a time the whole column is missing, not empty, so the source is then the first field.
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
  AppendIndividual(t.source, out);
  out += '\t';
  AppendDestination(t, known, out);
  out += '\t';
  out += service;
  out += '\t';
  if (type != nullptr) {
    // Decoded in place: the text line needs no JSON and no copy.
    AppendValueText(*type, DecodeValue(*type, t.data.data(), t.data.size()),
                    &out);
  } else {
    AppendHexBytes(t.data, out);
  }
  // The tab is written even when no name follows, so a telegram line keeps the same number of
  // fields for known and unknown addresses.
  out += '\t';
  if (known != nullptr) out += known->name;
  out += '\n';
}

}  // namespace morvane_value
