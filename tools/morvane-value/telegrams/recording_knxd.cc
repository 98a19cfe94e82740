// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// knxd's bus monitor text (knxtool vbusmonitor1, busmonitor1 and their
// *time variants): "[TIME ]L_Busmon: BC 00 04 0A 04 E1 00 81 29 :L_Data
// ..." with the TP1 frame in hex. The *time variants print the date
// first, on a line of its own, which is no record.

#include <string_view>

#include "telegrams/recording_format.h"
#include "text/words.h"

namespace morvane_value {
namespace {

constexpr std::string_view kBusmonMark = "L_Busmon:";

// The line "2026-12-23 12:10:45.027" knxtool's *time monitors print first.
bool IsDateLine(std::string_view line) {
  if (line.size() < 19 || line[4] != '-' || line[7] != '-' || line[10] != ' ' ||
      line[13] != ':' || line[16] != ':') {
    return false;
  }
  return line.find_first_not_of("0123456789-:. ") == std::string_view::npos;
}

LineRead ReadKnxdLine(std::string_view line, RawRecord& record) {
  const std::size_t mark = line.find(kBusmonMark);
  if (mark == std::string_view::npos) {
    return IsDateLine(line) ? LineRead::kNoRecord : LineRead::kNotMine;
  }
  record.time.assign(TrimBlanks(line.substr(0, mark)));
  std::string_view hex = line.substr(mark + kBusmonMark.size());
  // Trimmed, the hex takes ParseHexPayload's fast path.
  ParseRecordHex(TrimBlanks(hex.substr(0, hex.find(':'))), record);
  return LineRead::kRecord;
}

}  // namespace

const LineFormat kKnxdBusMonitorLine = {"knxd bus monitor", ReadKnxdLine};

}  // namespace morvane_value
