// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// One telegram as one line, as `log`, `monitor` and `read` print it. Each
// record is decoded once into its fields (TelegramFields: time, source,
// destination, service, type, the value or why there is none, the
// address's name, the bytes, the record's number, the frame's control
// fields); each form of output is a small writer of those fields:
// tab-separated text (records/telegram_text.h), one JSON object
// (records/telegram_json.h) or a CSV row (records/telegram_csv.h).
// records/telegram_output.h puts decoder and writer together.

#ifndef MORVANE_VALUE_RECORDS_TELEGRAM_RECORD_H_
#define MORVANE_VALUE_RECORDS_TELEGRAM_RECORD_H_

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/codec.h"
#include "formats/value.h"
#include "projects/address_map.h"
#include "telegrams/address.h"
#include "telegrams/frame.h"
#include "text/output_buffer.h"
#include "text/zeroed_table.h"

namespace morvane_value {

struct DatapointType;

// What opening a secure group telegram (APCI 0x3F1) with a keyring came
// to; kNone for a telegram that is no secure one, or read without keyring.
enum class SecureMark {
  kNone,
  kDecrypted,          // MAC checked, telegram holds the plain APDU
  kReplay,             // decrypted, but its sequence number is not above
                       // the sender's last valid one
  kNoKey,              // no key for its destination: telegram holds the
                       // secure APDU's bytes
  kMacFailed,          // the MAC does not match: the bytes, not decoded
  kAuthenticatedOnly,  // algorithm 0: the APDU in clear, its MAC unchecked
};

// "decrypted", "replay", "no key", "MAC check failed", "authenticated
// only, not verified"; null for kNone.
const char* SecureMarkText(SecureMark mark);

struct TelegramRecord {
  unsigned long number = 0;  // the record's number in the input
  std::string time;          // as the recording writes it; "" for none
  Frame frame;
  SecureMark secure = SecureMark::kNone;
  std::uint64_t sequence = 0;  // the secure APDU's sequence number
};

// What the line of one record shows, decoded once for every format. The
// text fields view the record, the map and the decoder that filled them:
// valid until the decoder's next record, while the record is unchanged.
struct TelegramFields {
  static constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);

  // Why there is no value, if there is none.
  enum class Why {
    kDecoded,        // value and text hold it
    kNoValue,        // no telegram, or a service without one (read)
    kNoType,         // the destination has no type the catalogue knows
    kDoesNotDecode,  // the bytes are no value of type; text says why
  };

  unsigned long number = 0;  // the record's number in the input
  std::string_view time;     // the record's; "" for none
  // False for a frame that is no telegram (a poll, an acknowledge): it has
  // a service alone, no addresses and no bytes.
  bool telegram = false;
  std::string_view source;       // area.line.device
  std::string_view destination;  // a group address in the map's style, or
                                 // area.line.device
  const char* service = "";      // "write", "read", "response", "other"; for
                                 // other frames "poll", "ack", "nak", "busy"...
  // The destination's entry: its index in the map's Entries(), or kNoEntry.
  std::size_t entry = kNoEntry;
  std::string_view name;  // the entry's, UTF-8 as the map holds it; or ""
  const DatapointType* type = nullptr;  // the entry's, when it has one
  Why why = Why::kNoValue;
  const Value* value = nullptr;  // kDecoded
  std::string_view text;  // kDecoded: the value as `decode` prints it, unit
                          // included; kDoesNotDecode: what is wrong
  // The telegram's data: the bytes after the APCI, or the value in it.
  const unsigned char* bytes = nullptr;
  std::size_t size = 0;
  // Where the entry's type came from ("ga", "linked", "map"); null for
  // none.
  const char* dpt_source = nullptr;
  // The frame's control fields; null where the telegram came without them.
  const Frame::Control* control = nullptr;
  // In a table of last values: the telegrams seen to the address; else 0.
  unsigned long count = 0;
  // A secure telegram: what opening it came to, and its sequence number.
  SecureMark secure = SecureMark::kNone;
  std::uint64_t sequence = 0;
};

// Appends the service column of text and CSV: the service, and for a
// secure telegram its mark: "write (secure)", "write (secure, replay)",
// "other (secure, no key)".
void AppendServiceColumn(const TelegramFields& fields, std::string* out);

// Appends the value column of text and CSV: the value as `decode` prints
// it; the bytes where there is no type; the bytes and why where they do not
// fit the type ("C0 00 (does not fit 9.001: ...)"); nothing where there is
// neither value nor byte (a read).
void AppendValueColumn(const TelegramFields& fields, std::string* out);

// Decodes records with the types and names of a map. Single-threaded: the
// payload decoder's buffers and the values seen are kept from one record to
// the next.
class TelegramDecoder {
 public:
  // map must outlive the decoder, which looks each type up once; changes to
  // the map are not seen.
  explicit TelegramDecoder(const AddressMap& map);

  // Fills fields from record.
  void Decode(const TelegramRecord& record, TelegramFields* fields);

 private:
  // The values of a one-byte type, each decoded when first seen: a
  // recording repeats the few values of its switches and percentages.
  struct ByteValues {
    const DatapointType* type;
    std::array<Value, 256> value;
    std::array<std::string, 256> text;
    std::bitset<256> decoded;  // a value that does not decode is not kept
  };

  // The last values of two-byte types, each slot keyed by its type and
  // word: a recording repeats the temperatures and counts it carries. A
  // fixed number of slots, so memory does not grow with the recording. The
  // keys, the texts and the values apart: a line of text reads a key and a
  // text, not the larger value.
  static constexpr std::size_t kWordSlots = 4096;
  struct WordValues {
    // (1 + the type's number) << 16 | word; 0 for a free slot.
    std::vector<std::uint32_t> key = std::vector<std::uint32_t>(kWordSlots);
    std::vector<std::string> text = std::vector<std::string>(kWordSlots);
    std::vector<Value> value = std::vector<Value>(kWordSlots);
  };

  void DecodeValue(const Telegram& t, std::size_t entry,
                   TelegramFields* fields);

  const AddressMap& _map;
  // What a record to an entry takes of it, one piece per entry of the map.
  struct Entry {
    std::string_view name;      // the map's
    std::string address;        // in the map's style
    const DatapointType* type;  // null for none, or one not in the catalogue
    const char* dpt_source;     // DptSourceName
    ByteValues* byte_values;    // of a one-byte type (shared by its entries)
    unsigned int bits;          // PayloadBits of the type
    // 1 + the number of a two-byte type among those of the map; 0 for
    // other types.
    std::uint32_t word_type;
    // A 14.x type whose text fits _float_text: written there.
    bool float_text;
  };
  std::vector<Entry> _entries;
  std::vector<std::unique_ptr<ByteValues>> _byte_types;
  std::unique_ptr<WordValues> _word_values;  // once one is decoded
  // By raw group address: 1 + the index of its entry, 0 for none; empty
  // for an empty map. A lookup costs less than AddressMap::Find's search
  // in a map of many addresses.
  ZeroedTable<std::uint32_t> _by_address;
  PayloadReader _payloads;
  const char* _service_names[4] = {};  // ServiceName, by Telegram::Service
  // The text of the sources seen last, a slot for each low byte of an
  // address: a recording's telegrams come from a few devices.
  struct SourceText {
    std::uint32_t raw = 0x10000;  // no address: the slot is free
    std::uint8_t size = 0;
    char text[kIndividualAddressChars];
  };
  std::array<SourceText, 256> _sources;
  // What fields views of the record last decoded.
  char _individual[kIndividualAddressChars];  // an individual destination
  std::string _group;                         // a group address not in the map
  Value _value;
  std::string _text;
  char _float_text[64];  // a 14.x value's text, unit included
};

// The line of one record in one form of output.
class TelegramLineWriter {
 public:
  virtual ~TelegramLineWriter() = default;

  // Appends what stands before the first line (a CSV header row).
  virtual void Begin(OutputBuffer* /*out*/) const {}

  // Appends the line of fields, with its newline.
  virtual void Append(const TelegramFields& fields,
                      OutputBuffer* out) const = 0;
};

}  // namespace morvane_value

#endif  // MORVANE_VALUE_RECORDS_TELEGRAM_RECORD_H_
