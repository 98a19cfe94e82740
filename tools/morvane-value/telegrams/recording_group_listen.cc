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

#include <string_view>

#include "telegrams/recording_format.h"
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

// Takes prefix off text; false (text as it was) when text does not start
// with it.
bool Take(std::string_view& text, std::string_view prefix) {
  if (text.substr(0, prefix.size()) != prefix) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// The decimal digits text starts with, taken off it, as a number up to max.
bool TakeNumber(std::string_view& text, unsigned long long max,
                unsigned long long& n) {
  std::size_t end = 0;
  while (end < text.size() && end < 4 && text[end] >= '0' && text[end] <= '9') {
    ++end;
  }
  if (ParseUnsigned(text.substr(0, end), max, &n) != NumberStatus::kOk) {
    return false;
  }
  text.remove_prefix(end);
  return true;
}

// "A.L.D".
bool TakeIndividual(std::string_view& text, std::uint16_t& raw) {
  unsigned long long area = 0, line = 0, device = 0;
  if (!TakeNumber(text, 15, area) || !Take(text, ".") ||
      !TakeNumber(text, 15, line) || !Take(text, ".") ||
      !TakeNumber(text, 255, device)) {
    return false;
  }
  raw = static_cast<std::uint16_t>(area << 12 | line << 8 | device);
  return true;
}

// "M/S/S": knxd prints three levels.
bool TakeGroup(std::string_view& text, std::uint16_t& raw) {
  unsigned long long main = 0, middle = 0, sub = 0;
  if (!TakeNumber(text, 31, main) || !Take(text, "/") ||
      !TakeNumber(text, 7, middle) || !Take(text, "/") ||
      !TakeNumber(text, 255, sub)) {
    return false;
  }
  raw = static_cast<std::uint16_t>(main << 11 | middle << 8 | sub);
  return true;
}

LineRead ReadGroupListenLine(std::string_view line, LineContext& context,
                             RawRecord& record) {
  Telegram& t = record.telegram;
  std::string_view rest = line;
  bool known = false;
  for (const auto& s : kServices) {
    if (Take(rest, s.word)) {
      t.service = s.service;
      known = true;
      break;
    }
  }
  if (!known || !Take(rest, " from ") || !TakeIndividual(rest, t.source) ||
      !Take(rest, " to ") || !TakeGroup(rest, t.destination)) {
    return LineRead::kNotMine;
  }
  t.group = true;
  t.value_in_apci = false;
  t.data.clear();
  record.whole_telegram = true;
  if (rest.empty()) {
    if (t.service != Telegram::Service::kRead) {
      record.error = "no value after the group address";
    }
    return LineRead::kRecord;
  }
  if (!Take(rest, ":")) {
    record.error = "no ':' after the group address";
    return LineRead::kRecord;
  }
  if (t.service == Telegram::Service::kRead) {
    record.error = "a read with a value";
    return LineRead::kRecord;
  }
  ParseRecordHex(TrimBlanks(rest), record);
  if (!record.error.empty()) return LineRead::kRecord;
  t.data.swap(record.bytes);
  record.bytes.clear();
  t.value_in_apci = t.data.size() == 1 && t.data[0] <= 0x3F &&
                    !context.blank_after_line;
  return LineRead::kRecord;
}

}  // namespace

const LineFormat kGroupListenLine = {"knxtool groupsocketlisten",
                                     ReadGroupListenLine};

}  // namespace morvane_value
