// Copyright (c) libmorvaneapi developers.
// SPDX-License-Identifier: MIT
//
// Lines of cEMI or TP1 frame hex ("2900BCE01118092F010081", "BC 11 01 0A
// 05 E3 00 80 0C 1A 39"), told apart by the frame's first byte when the
// record is parsed. Any line is taken: the last row of kLineFormats.

#include <string_view>

#include "telegrams/recording_format.h"

namespace morvane_value {
namespace {

LineRead ReadFrameHexLine(std::string_view line, LineContext* context,
                          RawRecord* record) {
  context->no_hex = !ParseRecordHex(line, record);
  return LineRead::kRecord;
}

}  // namespace

const LineFormat kFrameHexLine = {"lines of cEMI or TP1 frame hex",
                                  ReadFrameHexLine};

}  // namespace morvane_value
