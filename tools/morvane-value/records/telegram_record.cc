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
    // Bits above the type's width must be zero: for a one-bit type 0x01 >> 1 is 0 and passes, 0x02
    // >> 1 is 1 and is refused.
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
  // Needed besides the size test: a value in the APCI also stands in data as a byte, so size alone
  // would accept it for an 8-bit type, where expected is (8 + 7) / 8 = 1.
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
  _entries.reserve(entries.size());
  if (!entries.empty())
    _by_address = ZeroedTable<std::uint32_t>(std::size_t{1} << 16);
  std::unordered_map<const DatapointType*, std::uint32_t> word_types;
  for (const Telegram::Service service :
       {Telegram::Service::kRead, Telegram::Service::kResponse,
        Telegram::Service::kWrite, Telegram::Service::kOther}) {
    _service_names[static_cast<std::size_t>(service)] = ServiceName(service);
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const GroupAddressEntry& e = entries[i];
    Entry entry = {};
    entry.name = e.name;
    entry.address = FormatGroupAddress(e.raw, map.style);
    entry.type = e.dpt.empty() ? nullptr : FindDatapointType(e.dpt);
    entry.dpt_source = DptSourceName(e.dpt_source);
    entry.bits = entry.type != nullptr ? PayloadBits(*entry.type) : 0;
    if (entry.bits != 0 && entry.bits <= 8) {
      for (const auto& known : _byte_types) {
        if (known->type == entry.type) entry.byte_values = known.get();
      }
      if (entry.byte_values == nullptr) {
        _byte_types.push_back(std::make_unique<ByteValues>());
        entry.byte_values = _byte_types.back().get();
        entry.byte_values->type = entry.type;
      }
    }
    if (entry.bits == 16) {
      entry.word_type =
          word_types.emplace(entry.type, word_types.size() + 1).first->second;
    }
    entry.float_text = entry.type != nullptr &&
                       entry.type->format == Format::kFloat32 &&
                       Float32TextRoom(*entry.type) <= sizeof _float_text;
    _entries.push_back(std::move(entry));
    // The map holds one entry per address.
    _by_address[e.raw] = static_cast<std::uint32_t>(i + 1);
  }
}

void TelegramDecoder::Decode(const TelegramRecord& record,
                             TelegramFields* fields) {
  const Frame& frame = record.frame;
  const Telegram& t = frame.telegram;
  // Each path below sets all fields, so a caller can reuse one TelegramFields without anything
  // left from the record before.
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
  // Addresses with the same low byte share a slot: 0x1105 and 0x1205 both use slot 5 and replace
  // each other, so raw is compared in full before the text is used again.
  SourceText& source = _sources[t.source & 0xFFu];
  if (source.raw != t.source) {
    source.size = static_cast<std::uint8_t>(
        WriteIndividualAddress(t.source, source.text).size());
    source.raw = t.source;
  }
  fields->source = std::string_view(source.text, source.size);
  // Only group destinations are looked up, as an individual address can have the same 16 bits. The
  // first entry is found as 1; 0 means none.
  const std::uint32_t at =
      t.group && !_by_address.empty() ? _by_address[t.destination] : 0;
  if (at != 0) {
    const Entry& entry = _entries[at - 1];
    fields->entry = at - 1;
    fields->name = entry.name;
    fields->type = entry.type;
    fields->destination = entry.address;
    if (entry.type != nullptr) fields->dpt_source = entry.dpt_source;
  } else if (t.group) {
    // Kept in a member because destination is only a view; a local string would be gone when
    // Decode returns.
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

// Inside Decode, its one caller: a call of its own cost every record about
// 20 instructions (log of frame hex).
[[gnu::always_inline]] inline void TelegramDecoder::DecodeValue(
    const Telegram& t, std::size_t entry, TelegramFields* fields) {
  if (fields->type == nullptr) {
    fields->why = TelegramFields::Why::kNoType;
    return;
  }
  const DatapointType& type = *fields->type;
  try {
    const Entry& e = _entries[entry];
    CheckValueSize(t, type, e.bits);
    ByteValues* values = e.byte_values;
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
    } else if (e.word_type != 0) {
      const std::uint32_t word =
          static_cast<std::uint32_t>(t.data[0] << 8 | t.data[1]);
      const std::uint32_t key = e.word_type << 16 | word;
      if (_word_values == nullptr)
        _word_values = std::make_unique<WordValues>();
      // The type's number mixed in, so that two types' words share no slot
      // as a rule.
      const std::size_t slot = (word ^ e.word_type * 0x9E5u) & (kWordSlots - 1);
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
    } else if (e.float_text) {
      // Straight into a buffer of its own: a meter's or a sensor's value
      // differs from one telegram to the next. The text first, from the
      // float in a register: the value is stored aside.
      const float x = Float32Of(t.data.data());
      const char* const end = WriteFloat32Text(type, x, _float_text);
      _value = Float32Value{x};
      fields->value = &_value;
      fields->text = std::string_view(
          _float_text, static_cast<std::size_t>(end - _float_text));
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
  // Returns before SecureMarkText is reached, whose null for kNone could not be appended.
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
