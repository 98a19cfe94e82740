// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// What knxtool groupsocketlisten prints of each group telegram knxd's group
// socket hands it: "Write from 1.1.1 to 1/2/3: 0C 1A ", "Read from 1.1.1 to
// 1/2/3", "Response from 1.1.1 to 1/2/4: 01". No frame, no time: the record
// holds the telegram itself. A value in the APCI is printed as one pair of
// hex digits with nothing after it, data bytes each with a blank after it
// ("80 "); where an editor took the blanks off the line's end, one byte up
// to 3F counts as a value in the APCI.

#include <algorithm>
#include <string_view>

#include "telegrams/address.h"
#include "telegrams/recording_format.h"
#include "text/message_words.h"
#include "text/numbers.h"
#include "text/words.h"

namespace morvane_value {
namespace {

constexpr struct {
  std::string_view word;
  Telegram::Service service;
} kServices[] = {
    {"Write", Telegram::Service::kWrite},
    {"Read", Telegram::Service::kRead},
    {"Response", Telegram::Service::kResponse},
};

// Takes prefix off *text; false (text as it was) when it does not start
// with it.
bool Take(std::string_view* text, std::string_view prefix) {
  if (text->substr(0, prefix.size()) != prefix) return false;
  text->remove_prefix(prefix.size());
  return true;
}

// "from A.L.D to M/S/S" off *text, the addresses in *source and
// *destination (knxd prints three levels); false for anything else.
bool TakeAddresses(std::string_view* text, std::uint16_t* source,
                   std::uint16_t* destination) {
  if (!Take(text, " from ")) return false;
  const std::size_t to = text->find(" to ");
  if (to == std::string_view::npos ||
      !ParseIndividualAddress(text->substr(0, to), source)) {
    return false;
  }
  text->remove_prefix(to + 4);
  const std::size_t end = std::min(text->find_first_of(": "), text->size());
  AddressStyle style;
  if (!ParseGroupAddress(text->substr(0, end), destination, &style) ||
      style != AddressStyle::kThreeLevel) {
    return false;
  }
  text->remove_prefix(end);
  return true;
}

LineRead ReadGroupListenLine(std::string_view line, LineContext* context,
                             RawRecord* record) {
  Telegram& t = record->telegram;
  std::string_view rest = line;
  bool known = false;
  for (const auto& s : kServices) {
    if (Take(&rest, s.word)) {
      t.service = s.service;
      known = true;
      break;
    }
  }
  if (!known || !TakeAddresses(&rest, &t.source, &t.destination)) {
    return LineRead::kNotMine;
  }
  t.group = true;
  t.value_in_apci = false;
  t.data.clear();
  record->whole_telegram = true;
  if (rest.empty()) {
    if (t.service != Telegram::Service::kRead) {
      record->error = "no value after the group address";
    }
    return LineRead::kRecord;
  }
  if (!Take(&rest, ":")) {
    record->error = "no ':' after the group address";
    return LineRead::kRecord;
  }
  if (t.service == Telegram::Service::kRead) {
    record->error = "a read with a value";
    return LineRead::kRecord;
  }
  ParseRecordHex(TrimBlanks(rest), record);
  if (!record->error.empty()) return LineRead::kRecord;
  if (record->bytes.size() > t.data.kCapacity - 1) {
    // After the TPCI and the APCI.
    record->error = ByteCount(record->bytes.size()) +
                    " are more than a group telegram holds (" +
                    ByteCount(t.data.kCapacity - 1) + ")";
    record->bytes.clear();
    return LineRead::kRecord;
  }
  t.data.assign(record->bytes.data(), record->bytes.size());
  record->bytes.clear();
  t.value_in_apci =
      t.data.size() == 1 && t.data[0] <= 0x3F && !context->blank_after_line;
  return LineRead::kRecord;
}

}  // namespace

const LineFormat kGroupListenLine = {"knxtool groupsocketlisten",
                                     ReadGroupListenLine};

}  // namespace morvane_value
