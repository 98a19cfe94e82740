// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// knxd's bus monitor text (knxtool vbusmonitor1, busmonitor1 and their
// *time variants): "[TIME ]L_Busmon: BC 00 04 0A 04 E1 00 81 29 :L_Data
// ..." with the TP1 frame in hex. The *time variants print the local date
// and time first, on a line of its own, which is no record, and then the
// local time of day of each frame: a record's time is that day's (the next
// day's once the time of day runs back), with the local time zone's
// offset.

#include <algorithm>
#include <iterator>
#include <string_view>

#include "telegrams/recording_format.h"
#include "text/hex.h"

namespace morvane_value {
namespace {

constexpr std::string_view kBusmonMark = "L_Busmon:";

bool Earlier(const WallTime& a, const WallTime& b) {
  const int x[] = {a.hour, a.minute, a.second, a.millisecond};
  const int y[] = {b.hour, b.minute, b.second, b.millisecond};
  return std::lexicographical_compare(std::begin(x), std::end(x), std::begin(y),
                                      std::end(y));
}

// The record time of a frame's time text: a local date and time, or a time
// of day on the date of the recording; as it stands if it is neither.
void ReadTime(std::string_view text, LineContext* context, std::string* out) {
  out->clear();
  if (text.empty()) return;
  WallTime time = context->last;
  if (ParseWallDateTime(text, &time)) {
    context->dated = true;
  } else if (context->dated && ParseWallTimeOfDay(text, &time)) {
    if (Earlier(time, context->last)) time = NextDay(time);
  } else {
    out->assign(text);
    return;
  }
  context->last = time;
  AppendLocalWallTime(time, out);
}

// Blanks off both ends, inline: a line has a few around its hex.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

LineRead ReadKnxdLine(std::string_view line, LineContext* context,
                      RawRecord* record) {
  // Most lines start with the mark: no time, nothing to search.
  const std::size_t mark = line.substr(0, kBusmonMark.size()) == kBusmonMark
                               ? 0
                               : line.find(kBusmonMark);
  if (mark == std::string_view::npos) {
    // The line "2026-12-23 12:10:45.027" the *time monitors print first.
    WallTime date;
    if (!ParseWallDateTime(line, &date)) return LineRead::kNotMine;
    context->dated = true;
    context->last = date;
    return LineRead::kNoRecord;
  }
  if (mark != 0)
    ReadTime(Trimmed(line.substr(0, mark)), context, &record->time);
  std::string_view hex = line.substr(mark + kBusmonMark.size());
  // The hex is what stands before the next ':'. Read straight, it is the
  // pairs at its start when only blanks follow them up to there.
  const std::string_view start = Trimmed(hex);
  std::size_t size = 0;
  const std::size_t read =
      ReadHexPairs(start, record->bytes.data(), kMaxFrameBytes, &size);
  if (read != 0) {
    const std::string_view after = Trimmed(start.substr(read));
    if (after.empty() || after[0] == ':') {
      record->bytes.resize(size);
      return LineRead::kRecord;
    }
  }
  ParseRecordHex(Trimmed(hex.substr(0, hex.find(':'))), record);
  return LineRead::kRecord;
}

}  // namespace

const LineFormat kKnxdBusMonitorLine = {
    "knxd bus monitor text (knxtool busmonitor1, vbusmonitor1)", ReadKnxdLine};

}  // namespace morvane_value
