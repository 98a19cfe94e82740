// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// A telegram record's fields: the address map gives the type and the name,
// the payload decoder the value.

#include "records/telegram_record.h"

#include <cstdint>
#include <unordered_map>

#include "catalogue/catalogue.h"
#include "formats/payload.h"
#include "text/errors.h"
#include "text/hex.h"
#include "text/message_words.h"

namespace morvane_value {
namespace {

// Throws DataError when the telegram's value cannot be one of type.
void CheckValueSize(const Telegram& t, const DatapointType& type,
                    unsigned int bits) {
  if (bits <= 6) {
    if (!t.value_in_apci) {
      throw DataError("value of " + ByteCount(t.data.size()) +
                      " after the APCI; " + type.id + " takes " +
                      std::to_string(bits) + (bits == 1 ? " bit" : " bits") +
                      " in the APCI");
    }
    if (t.data[0] >> bits != 0) {
      std::string hex;
      AppendHex(t.data.data(), t.data.size(), &hex);
      throw DataError("value " + hex + " in the APCI does not fit " + type.id +
                      " (" + std::to_string(bits) +
                      (bits == 1 ? " bit)" : " bits)"));
    }
    return;
  }
  const std::size_t expected = (bits + 7) / 8;
  if (t.value_in_apci) {
    throw DataError(std::string("value in the APCI; ") + type.id + " takes " +
                    ByteCount(expected));
  }
  if (t.data.size() != expected) {
    throw DataError("value of " + ByteCount(t.data.size()) + "; " + type.id +
                    " takes " + ByteCount(expected));
  }
}

}  // namespace

TelegramDecoder::TelegramDecoder(const AddressMap& map) : _map(map) {
  const std::vector<GroupAddressEntry>& entries = map.Entries();
  _types.reserve(entries.size());
  _dpt_sources.reserve(entries.size());
  _addresses.reserve(entries.size());
  _byte_values.reserve(entries.size());
  _bits.reserve(entries.size());
  _word_types.reserve(entries.size());
  if (!entries.empty()) _by_address.assign(std::size_t{1} << 16, 0);
  std::unordered_map<const DatapointType*, std::uint32_t> word_types;
  for (const Telegram::Service service :
       {Telegram::Service::kRead, Telegram::Service::kResponse,
        Telegram::Service::kWrite, Telegram::Service::kOther}) {
    _service_names[static_cast<std::size_t>(service)] = ServiceName(service);
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const GroupAddressEntry& e = entries[i];
    const DatapointType* type =
        e.dpt.empty() ? nullptr : FindDatapointType(e.dpt);
    _types.push_back(type);
    _dpt_sources.push_back(DptSourceName(e.dpt_source));
    _addresses.push_back(FormatGroupAddress(e.raw, map.style));
    ByteValues* values = nullptr;
    if (type != nullptr && PayloadBits(*type) != 0 && PayloadBits(*type) <= 8) {
      for (const auto& known : _byte_types) {
        if (known->type == type) values = known.get();
      }
      if (values == nullptr) {
        _byte_types.push_back(std::make_unique<ByteValues>());
        values = _byte_types.back().get();
        values->type = type;
      }
    }
    _byte_values.push_back(values);
    std::uint32_t word_type = 0;
    if (type != nullptr && PayloadBits(*type) == 16) {
      word_type = word_types.emplace(type, word_types.size() + 1).first->second;
    }
    _word_types.push_back(word_type);
    _bits.push_back(type != nullptr ? PayloadBits(*type) : 0);
    // The map holds one entry per address.
    _by_address[e.raw] = static_cast<std::uint32_t>(i + 1);
  }
}

void TelegramDecoder::Decode(const TelegramRecord& record,
                             TelegramFields* fields) {
  const Frame& frame = record.frame;
  const Telegram& t = frame.telegram;
  fields->number = record.number;
  fields->time = record.time;
  fields->telegram = frame.kind == Frame::Kind::kTelegram;
  fields->control = frame.control.known ? &frame.control : nullptr;
  fields->dpt_source = nullptr;
  fields->count = 0;
  fields->secure = record.secure;
  fields->sequence = record.sequence;
  fields->entry = TelegramFields::kNoEntry;
  fields->name = {};
  fields->type = nullptr;
  fields->why = TelegramFields::Why::kNoValue;
  fields->value = nullptr;
  fields->text = {};
  if (!fields->telegram) {
    fields->source = {};
    fields->destination = {};
    fields->service = frame.kind == Frame::Kind::kPoll ? "poll" : frame.what;
    fields->bytes = nullptr;
    fields->size = 0;
    return;
  }
  fields->service = _service_names[static_cast<std::size_t>(t.service)];
  fields->bytes = t.data.data();
  fields->size = t.data.size();
  SourceText& source = _sources[t.source & 0xFFu];
  if (source.raw != t.source) {
    source.size = static_cast<std::uint8_t>(
        WriteIndividualAddress(t.source, source.text).size());
    source.raw = t.source;
  }
  fields->source = std::string_view(source.text, source.size);
  const std::uint32_t at =
      t.group && !_by_address.empty() ? _by_address[t.destination] : 0;
  if (at != 0) {
    fields->entry = at - 1;
    fields->name = _map.Entries()[at - 1].name;
    fields->type = _types[at - 1];
    fields->destination = _addresses[at - 1];
    if (fields->type != nullptr) {
      fields->dpt_source = _dpt_sources[at - 1];
    }
  } else if (t.group) {
    _group = FormatGroupAddress(t.destination, _map.style);
    fields->destination = _group;
  } else {
    fields->destination = WriteIndividualAddress(t.destination, _individual);
  }
  if (t.service == Telegram::Service::kWrite ||
      t.service == Telegram::Service::kResponse) {
    DecodeValue(t, fields->entry, fields);
  }
}

void TelegramDecoder::DecodeValue(const Telegram& t, std::size_t entry,
                                  TelegramFields* fields) {
  if (fields->type == nullptr) {
    fields->why = TelegramFields::Why::kNoType;
    return;
  }
  const DatapointType& type = *fields->type;
  try {
    CheckValueSize(t, type, _bits[entry]);
    ByteValues* values = _byte_values[entry];
    if (values != nullptr && t.data.size() == 1) {
      const unsigned char byte = t.data[0];
      if (!values->decoded[byte]) {
        values->value[byte] = _payloads.Decode(type, &byte, 1);
        values->text[byte].clear();
        AppendValueText(type, values->value[byte], &values->text[byte]);
        values->decoded.set(byte);
      }
      fields->value = &values->value[byte];
      fields->text = values->text[byte];
    } else if (_word_types[entry] != 0) {
      const std::uint32_t word =
          static_cast<std::uint32_t>(t.data[0] << 8 | t.data[1]);
      const std::uint32_t key = _word_types[entry] << 16 | word;
      if (_word_values == nullptr)
        _word_values = std::make_unique<WordValues>();
      // The type's number mixed in, so that two types' words share no slot
      // as a rule.
      const std::size_t slot =
          (word ^ _word_types[entry] * 0x9E5u) & (kWordSlots - 1);
      WordValues& known = *_word_values;
      if (known.key[slot] != key) {
        known.key[slot] = 0;  // until it holds the word's value
        known.value[slot] = _payloads.Decode(type, t.data.data(), 2);
        known.text[slot].clear();
        AppendValueText(type, known.value[slot], &known.text[slot]);
        known.key[slot] = key;
      }
      fields->value = &known.value[slot];
      fields->text = known.text[slot];
    } else {
      _value = _payloads.Decode(type, t.data.data(), t.data.size());
      _text.clear();
      AppendValueText(type, _value, &_text);
      fields->value = &_value;
      fields->text = _text;
    }
    fields->why = TelegramFields::Why::kDecoded;
  } catch (const DataError& e) {
    _text = e.what();
    fields->text = _text;
    fields->why = TelegramFields::Why::kDoesNotDecode;
  }
}

const char* SecureMarkText(SecureMark mark) {
  switch (mark) {
    case SecureMark::kNone:
      break;
    case SecureMark::kDecrypted:
      return "decrypted";
    case SecureMark::kReplay:
      return "replay";
    case SecureMark::kNoKey:
      return "no key";
    case SecureMark::kMacFailed:
      return "MAC check failed";
    case SecureMark::kAuthenticatedOnly:
      return "authenticated only, not verified";
  }
  return nullptr;
}

void AppendServiceColumn(const TelegramFields& f, std::string* out) {
  out->append(f.service);
  if (f.secure == SecureMark::kNone) return;
  out->append(" (secure");
  // Decrypted is what secure means; the other marks say more.
  if (f.secure != SecureMark::kDecrypted) {
    out->append(", ");
    out->append(SecureMarkText(f.secure));
  }
  out->push_back(')');
}

void AppendValueColumn(const TelegramFields& f, std::string* out) {
  if (f.why == TelegramFields::Why::kDecoded) {
    out->append(f.text);
    return;
  }
  AppendHex(f.bytes, f.size, out);
  if (f.why == TelegramFields::Why::kDoesNotDecode) {
    if (f.size != 0) out->push_back(' ');
    out->append("(does not fit ");
    out->append(f.type->id);
    out->append(": ");
    out->append(f.text);
    out->push_back(')');
  }
}

}  // namespace morvane_value
